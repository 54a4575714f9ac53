// The canvas's zoom: which sizes the drawing takes and how a window pixel maps
// to the drawing. Zoom 1 is the fixed scale, one world unit 4.6 x 5 pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <iterator>

struct ViewZoom {
    static constexpr double PixelsWide = 1150, PixelsHigh = 870;  // the whole drawing at zoom 1
    static constexpr double WorldWide = 250, WorldHigh = 174;
    static constexpr double Smallest = 0.25, Largest = 4.0;
    // The steps of Zoom In and Zoom Out.
    static constexpr double Levels[] = {0.25, 0.33, 0.5,  0.67, 0.75, 0.9, 1.0, 1.1,
                                        1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0};

    double zoom = 1.0;
    bool fit = false;
    // No zoom chosen yet: fitted while the pane is larger than the drawing, else 1.
    bool automatic = false;
    // The caption strip above the drawing, in pixels at zoom 1; it grows with the zoom as the
    // drawing does, and no wire is drawn in it.
    double strip = 0;

    // The next step above or below the current zoom.
    double In() const {
        for (double level : Levels)
            if (level > zoom + 1e-9) return level;
        return Largest;
    }
    double Out() const {
        for (int i = int(std::size(Levels)) - 1; i >= 0; --i)
            if (Levels[i] < zoom - 1e-9) return Levels[i];
        return Smallest;
    }
    // The largest zoom at which the whole drawing fits into width x height pixels.
    static double Fitting(int width, int height, double strip = 0) {
        if (width <= 0 || height <= 0) return 1.0;
        const double z = std::min(width / PixelsWide, height / (PixelsHigh + strip));
        return std::clamp(std::floor(z * 1000) / 1000, Smallest, Largest);
    }
    static double Clamped(double z) { return std::clamp(z, Smallest, Largest); }
    // The zoom before the user chooses one: a pane with room to spare is filled, a
    // smaller one keeps the fixed scale and scrolls.
    static double Automatic(int width, int height, double strip = 0) {
        return std::max(1.0, Fitting(width, height, strip));
    }

    // The drawing's size in window pixels, with its caption strip.
    int Width() const { return int(std::ceil(PixelsWide * zoom)); }
    int Height() const { return int(std::ceil((PixelsHigh + strip) * zoom)); }

    // A canvas pixel (x right, y down from the top of a canvas `height` pixels high) in
    // world units, truncated. The zoom is applied last, so at zoom 1 these are exactly
    // the fixed-scale formulas.
    int WorldX(int x) const { return int(double(x) * WorldWide / PixelsWide / zoom); }
    int WorldY(int y, int height) const { return int(double(height - y) * WorldHigh / PixelsHigh / zoom); }
    // A world point in pixels of a canvas whose top left is at (originX, originY).
    int PixelX(int worldX, int originX) const {
        return int(double(worldX * int(PixelsWide)) / WorldWide * zoom + originX);
    }
    int PixelY(int worldY, int height, int originY) const {
        return int(height - double(worldY * int(PixelsHigh)) / WorldHigh * zoom + originY);
    }
};
