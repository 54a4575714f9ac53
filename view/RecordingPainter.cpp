/*
 * Records each drawing call as a shape in the order it was made. Points go through the frame in
 * force at that moment, so later transforms leave earlier shapes alone. save and restore keep
 * whole states on a stack: frame, line width and smoothing.
 */
#include "view/RecordingPainter.h"

#include <cmath>

void RecordingPainter::save() { saved.push_back(state); }

void RecordingPainter::restore() {
    // A restore without a matching save leaves the state as it is.
    if (saved.empty()) return;
    state = saved.back();
    saved.pop_back();
}

void RecordingPainter::shape(PaintShape kind, std::span<const PaintVertex> points) {
    RecordedShape s;
    switch (kind) {
    case PaintShape::LineStrip: s.kind = RecordedShape::Kind::LineStrip; break;
    case PaintShape::LineLoop: s.kind = RecordedShape::Kind::LineLoop; break;
    case PaintShape::TriangleStrip: s.kind = RecordedShape::Kind::TriangleStrip; break;
    case PaintShape::Triangles: s.kind = RecordedShape::Kind::Triangles; break;
    }
    for (const PaintVertex& p : points)
        s.points.push_back({state.frame.mapX(p.x, p.y), state.frame.mapY(p.x, p.y), p.colour});
    // The width is copied as set; the frame's scale does not apply to it.
    s.lineWidth = state.lineWidth;
    s.smooth = state.smooth;
    shapes.push_back(std::move(s));
}

void RecordingPainter::disc(double cx, double cy, double radius, const Colour& colour) {
    RecordedShape s;
    s.kind = RecordedShape::Kind::Disc;
    s.points.push_back({state.frame.mapX(cx, cy), state.frame.mapY(cx, cy), colour});
    // The radii are the lengths of the frame's two axis vectors, so rotation leaves them
    // unchanged. After scale(2, 3) on a fresh frame, radius 5 gives 10 and 15.
    s.radiusX = radius * std::hypot(state.frame.a, state.frame.b);
    s.radiusY = radius * std::hypot(state.frame.c, state.frame.d);
    s.colour = colour;
    shapes.push_back(std::move(s));
}

void RecordingPainter::text(double x, double y, std::string_view text, const Colour& colour) {
    RecordedShape s;
    s.kind = RecordedShape::Kind::Text;
    s.points.push_back({state.frame.mapX(x, y), state.frame.mapY(x, y), colour});
    s.text = text;
    s.textScale = textScale();
    s.colour = colour;
    shapes.push_back(std::move(s));
}
