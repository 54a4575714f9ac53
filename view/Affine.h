// A 2-D affine transform: the painters' current frame.
#pragma once

struct Affine {
    // x' = a x + c y + e, y' = b x + d y + f
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    void translate(double dx, double dy) {
        e += a * dx + c * dy;
        f += b * dx + d * dy;
    }
    void scale(double sx, double sy) {
        a *= sx;
        b *= sx;
        c *= sy;
        d *= sy;
    }
    void rotate(double degrees);
    double mapX(double x, double y) const { return a * x + c * y + e; }
    double mapY(double x, double y) const { return b * x + d * y + f; }
};
