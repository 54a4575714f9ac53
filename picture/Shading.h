// Colour blended across triangles, turned into what vector formats know: flat fills
// and linear gradients. Points are in picture coordinates.
#pragma once

#include <span>
#include <vector>

#include "view/Painter.h"

struct ShadedFill {
    std::vector<PaintVertex> triangles;  // three points per triangle, filled together
    bool gradient = false;
    Colour from, to;                        // flat fills use `from`
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the gradient runs from (x1, y1) in `from` to (x2, y2) in `to`
};

// Triangles from a strip or a list, as three points each; degenerate ones are left out.
std::vector<PaintVertex> splitTriangles(PaintShape kind, std::span<const PaintVertex> points);

// The fills that paint the triangles: one when a single flat colour or linear gradient
// matches every point (a body's diagonal blend, the oval's), otherwise a flat fill of the
// whole in the mean colour under one gradient per triangle, so no seam shows between them.
std::vector<ShadedFill> shadeTriangles(const std::vector<PaintVertex>& triangles);
