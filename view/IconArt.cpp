/*
 * Draws an icon by asking a design function for the colour at points of a unit square, y
 * downwards, and averaging the answers into pixels. The designs know nothing of the pixel size, so
 * one picture serves every size. Each builds its colour from inside-or-outside tests, later shapes
 * covering earlier ones, and leaves points off the tile transparent.
 */
#include "view/IconArt.h"

#include <algorithm>
#include <cmath>

namespace {

struct Paint {
    double r, g, b, a;
};

// Composites `over` onto `under` (both straight alpha).
Paint Over(Paint under, Paint over) {
    double a = over.a + under.a * (1 - over.a);
    // Two fully transparent paints would otherwise divide by zero in mix.
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](double o, double u) { return (o * over.a + u * under.a * (1 - over.a)) / a; };
    return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), a};
}

bool InRoundedBox(double x, double y, double x0, double y0, double x1, double y1, double radius) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    // The nearest point of the box shrunk by radius: along the sides this leaves a straight edge,
    // at the corners a quarter circle. radius must not exceed half the shorter side, or clamp gets
    // its bounds reversed.
    double cx = std::clamp(x, x0 + radius, x1 - radius);
    double cy = std::clamp(y, y0 + radius, y1 - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

double DistanceToSegment(double x, double y, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    // Clamping to the ends gives wires round caps. The two ends must differ, or this divides by
    // zero.
    double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    double px = ax + t * dx - x, py = ay + t * dy - y;
    return std::sqrt(px * px + py * py);
}

// The ALU outline: a trapezoid with a notch on its left side, in unit coordinates
// (y downwards).
bool InAlu(double x, double y) {
    if (x < 0.30 || x > 0.72) return false;
    double t = (x - 0.30) / 0.42;
    // The height shrinks from 0.12..0.88 at the left edge to 0.34..0.66 at the right.
    double top = 0.12 + 0.22 * t, bottom = 0.88 - 0.22 * t;
    if (y < top || y > bottom) return false;
    // The notch is deepest at y = 0.5, reaching x = 0.44, and closes 0.12 above and below.
    bool notch = x < 0.30 + 0.14 * (1 - std::abs(y - 0.5) / 0.12) && std::abs(y - 0.5) < 0.12;
    return !notch;
}

// Design one: an ALU in the body colour fed by two coloured wires, its result
// leaving in a third colour, on a soft rounded tile.
Paint AluDesign(double x, double y) {
    Paint p{0, 0, 0, 0};
    if (InRoundedBox(x, y, 0.02, 0.02, 0.98, 0.98, 0.18)) p = {0.93, 0.95, 0.98, 1};
    auto wire = [&](double ax, double ay, double bx, double by, Paint c) {
        if (DistanceToSegment(x, y, ax, ay, bx, by) < 0.045) p = Over(p, c);
    };
    wire(0.06, 0.30, 0.32, 0.30, {0.90, 0.10, 0.10, 1});
    wire(0.06, 0.70, 0.32, 0.70, {0.10, 0.65, 0.15, 1});
    wire(0.70, 0.50, 0.94, 0.50, {0.20, 0.30, 0.95, 1});
    // Painted after the wires so that it hides their ends, which run 0.02 into the body.
    if (InAlu(x, y)) {
        double shade = 0.75 + 0.25 * (1 - x);
        p = Over(p, {0.75 * shade, 0.75 * shade, 0.60 * shade, 1});
    }
    return p;
}

// Design two: five pipeline stages as coloured bars between register
// slabs, the simplest shape that still reads at 16 pixels.
Paint PipelineDesign(double x, double y) {
    static const Paint stage[5] = {{0.95, 0.15, 0.15, 1},
                                   {0.15, 0.75, 0.20, 1},
                                   {0.85, 0.20, 0.85, 1},
                                   {0.20, 0.30, 0.95, 1},
                                   {0.10, 0.75, 0.80, 1}};
    Paint p{0, 0, 0, 0};
    if (InRoundedBox(x, y, 0.02, 0.02, 0.98, 0.98, 0.14)) p = {0.20, 0.22, 0.28, 1};
    for (int s = 0; s < 5; ++s) {
        // Bars are 0.12 high every 0.165, so the tile shows through the 0.045 between them.
        double y0 = 0.10 + s * 0.165;
        if (InRoundedBox(x, y, 0.10 + s * 0.07, y0, 0.62 + s * 0.07, y0 + 0.12, 0.04)) p = stage[s];
    }
    return p;
}

}  // namespace

std::vector<uint8_t> IconPixels(int size, IconDesign which) {
    Paint (*design)(double, double) = which == IconDesign::Alu ? AluDesign : PipelineDesign;
    std::vector<uint8_t> out(size_t(size) * size_t(size) * 4);
    constexpr int samples = 4;  // per axis, for smooth edges
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    Paint c = design((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size);
                    // Weighting by alpha keeps transparent samples, which are black, from
                    // darkening the edges. With 8 of 16 samples on a white shape, the pixel stays
                    // white (255) and its alpha becomes 128.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            auto channel = [&](double v) { return uint8_t(std::lround(a > 0 ? 255 * v / a : 0)); };
            uint8_t* pixel = &out[(size_t(py) * size_t(size) + size_t(px)) * 4];
            pixel[0] = channel(r), pixel[1] = channel(g), pixel[2] = channel(b);
            pixel[3] = uint8_t(std::lround(255 * a / (samples * samples)));
        }
    }
    return out;
}
