/*
 * Draws the multiplexer body as a filled box whose corners are then covered in the background
 * colour, leaving rounded ends. The order matters: the border follows the corner patches, which
 * would otherwise cover part of it, and the labels come last.
 */
#include "model/MuxBase.h"

#include <array>
#include <cmath>

#include "model/DrawContext.h"

namespace {
// The rounded ends: half-ellipses over the bottom and top eighths of the box.
Point lowerArc(int k) {
    // k runs from 0 to 20 in steps of 9 degrees, left to right: (0, 0.125), then (0.5, 0) at k =
    // 10, then (1, 0.125).
    const double t = k * M_PI / 20;
    return {0.5 - std::cos(t) / 2, 0.125 - std::sin(t) / 8};
}

Point upperArc(int k) {
    const double t = k * M_PI / 20;
    return {0.5 + std::cos(t) / 2, 0.875 + std::sin(t) / 8};
}
}  // namespace

MuxBase::MuxBase(double x, double y, double width, double height, std::string name, ComponentKind kind, bool isPcPath,
                 bool isControl)
    : Component(x, y, width, height, std::move(name), kind, isControl, isPcPath, 0.3, 0.75) {}

void MuxBase::draw(const DrawContext& dc) {
    Painter& painter = dc.painter;
    SavedPainterState saved(painter);
    enterLocalFrame(painter);
    fillBody(dc);

    // The corners outside the rounded ends are painted over with the background.
    const Colour& background = dc.view.colours[ColourKey::Background];
    std::array<PaintVertex, 42> corners;
    for (int k = 0; k <= 20; ++k) {
        const Point p = lowerArc(k);
        // Each pair joins a box corner to an arc point. The corner switches sides at k = 10, where
        // the arc touches the edge, so the triangles crossing over are almost flat.
        corners[size_t(2 * k)] = {k < 10 ? 0.0 : 1.0, 0, background};
        corners[size_t(2 * k + 1)] = {p.x, p.y, background};
    }
    painter.shape(PaintShape::TriangleStrip, corners);
    for (int k = 0; k <= 20; ++k) {
        const Point p = upperArc(k);
        corners[size_t(2 * k)] = {k < 10 ? 1.0 : 0.0, 1, background};
        corners[size_t(2 * k + 1)] = {p.x, p.y, background};
    }
    painter.shape(PaintShape::TriangleStrip, corners);

    const Colour& border = dc.view.colours[ColourKey::Border];
    std::array<PaintVertex, 42> outline;
    for (int k = 0; k <= 20; ++k) {
        const Point p = lowerArc(k);
        outline[size_t(k)] = {p.x, p.y, border};
        const Point q = upperArc(k);
        // The upper arc runs right to left, so the loop goes once round and its two joining lines
        // form the straight sides.
        outline[size_t(21 + k)] = {q.x, q.y, border};
    }
    painter.shape(PaintShape::LineLoop, outline);

    drawLabels(dc);
}
