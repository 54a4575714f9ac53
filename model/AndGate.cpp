/*
 * Places the gate's ports and draws its D by filling the whole box, masking the corners with the
 * background colour and tracing the outline; mask and outline share one curve helper, so their
 * edges coincide.
 */
#include "model/AndGate.h"

#include <array>
#include <cmath>

#include "model/DrawContext.h"

namespace {
// The D's right half-circle, from (1, 1) round to (1, 0), in the narrowed frame.
Point arc(int k) {
    // k from 0 to 20 turns t from 0 to pi; k = 10 gives the rightmost point, (1.5, 0.5).
    const double t = k * M_PI / 20;
    return {1 + std::sin(t) / 2, 0.5 + std::cos(t) / 2};
}
}  // namespace

AndGate::AndGate(double x, double y, double width, double height, std::string name, bool isPcPath)
    : Part(x, y, width, height, std::move(name), ComponentKind::AndGate, true, isPcPath, 0, 1) {
    createInputPort(Input1, {.fx = 0, .fy = 0.8, .side = PortSide::Left, .name = "Input1"});
    createInputPort(Input2, {.fx = 0, .fy = 0.2, .side = PortSide::Left, .name = "Input2"});
    createOutputPort(Output, {.fx = 1, .fy = 0.5, .side = PortSide::Right, .name = "Output", .isControl = true});
}

void AndGate::draw(const DrawContext& dc) {
    Painter& painter = dc.painter;
    SavedPainterState saved(painter);
    enterLocalFrame(painter);
    fillBody(dc);
    // The D is 1.5 wide in this frame, and 1.5 * 0.67 = 1.005 brings it back to the width of the
    // box.
    painter.scale(0.67, 1);

    // The body square is painted over with the background outside the D.
    const Colour& background = dc.view.colours[ColourKey::Background];
    std::array<PaintVertex, 42> outside;
    for (int k = 0; k <= 20; ++k) {
        const Point p = arc(k);
        // The outer vertex stays at the top right corner up to k = 9 and at the bottom right one
        // from k = 10, where the curve touches x = 1.5, so one strip covers both corners.
        outside[size_t(2 * k)] = {1.5, k < 10 ? 1.0 : 0.0, background};
        outside[size_t(2 * k + 1)] = {p.x, p.y, background};
    }
    painter.shape(PaintShape::TriangleStrip, outside);

    const Colour& border = dc.view.colours[ColourKey::Border];
    std::array<PaintVertex, 25> outline;
    outline[0] = {0, 0, border};
    outline[1] = {0, 1, border};
    outline[2] = {1, 1, border};
    for (int k = 0; k <= 20; ++k) {
        const Point p = arc(k);
        outline[size_t(3 + k)] = {p.x, p.y, border};
    }
    outline[24] = {1, 0, border};
    painter.shape(PaintShape::LineLoop, outline);

    drawLabels(dc);
}
