// The drawing operations every component shares: wires, arrowheads, body and labels.
#include <algorithm>
#include <array>
#include <string_view>

#include "model/Component.h"
#include "model/DrawContext.h"
#include "model/WireRules.h"

namespace {
// One arrowhead at the current origin, pointing into the component across the given side.
void drawArrowhead(Painter& painter, PortSide side, bool bold, const Colour& colour) {
    // The tip is modelled pointing along +x, so a port on the left needs no turn, and one at the
    // top turns 270 degrees to point down into the box.
    double angle = 0;
    switch (side) {
    case PortSide::Top: angle = 270; break;
    case PortSide::Bottom: angle = 90; break;
    case PortSide::Left: angle = 0; break;
    case PortSide::Right: angle = 180; break;
    }
    const double h = bold ? 1.0 : 0.5;
    SavedPainterState saved(painter);
    painter.rotate(angle);
    const std::array<PaintVertex, 3> tip{{{0, 0, colour}, {-3, -h, colour}, {-3, h, colour}}};
    painter.shape(PaintShape::Triangles, tip);
}
}  // namespace

void Component::drawInputArrows(const DrawContext& dc) {
    if (kind == ComponentKind::Node) return;
    Painter& painter = dc.painter;
    SavedPainterState saved(painter);
    painter.smoothPolygons();
    for (const auto& link : ports) {
        if (!link || link->isOutput()) continue;
        const auto& target = static_cast<const InputLink&>(*link);
        const OutputLink* source = target.source();
        if (!source) continue;
        const Component& from = *source->owner();
        const Colour colour = wireColour(dc.view, dc.ring, source, from, dc.stageKinds, dc.singleCycle);
        const bool bold = isBoldWire(dc.view, dc.ring, *source, from, *this, dc.singleCycle);
        // Either the source port or the component it belongs to can mark the wire as control, so
        // both are tested; the PC path works alike.
        const bool controlShown = dc.showControl || (!source->isControl() && !from.isControl());
        const bool pcShown = dc.showPcLines || (!source->isPcPath() && !from.isPcPath());
        if (!controlShown || !pcShown) continue;
        // Saved for each arrow, so that the next translation starts again from the frame the
        // method was called in.
        SavedPainterState atAnchor(painter);
        painter.translate(target.anchorX(), target.anchorY());
        drawArrowhead(painter, target.side(), bold, colour);
    }
}

void Component::drawOutputWires(const DrawContext& dc) const {
    Painter& painter = dc.painter;
    SavedPainterState saved(painter);
    // A route has a handful of points; longer ones are drawn in pieces that share their ends.
    std::array<PaintVertex, 32> route;
    for (const auto& link : ports) {
        if (!link || !link->isOutput()) continue;
        if ((!dc.showControl && link->isControl()) || (!dc.showPcLines && link->isPcPath())) continue;
        const auto& out = static_cast<const OutputLink&>(*link);
        for (const InputLink* target : out.targets()) {
            const Component& to = *target->owner();
            const Colour colour = wireColour(dc.view, dc.ring, &out, *this, dc.stageKinds, dc.singleCycle);
            painter.setLineWidth((isBoldWire(dc.view, dc.ring, out, *this, to, dc.singleCycle) ? 2 : 1) *
                                 dc.view.wireScale);
            // The test above looks at this port, this one at the component the wire leads to, so
            // one output can have some wires shown and others hidden.
            if ((!dc.showControl && to.isControl()) || (!dc.showPcLines && to.isPcPath())) continue;
            size_t n = 0;
            route[n++] = {double(out.anchorX()), double(out.anchorY()), colour};
            for (const Point& p : target->waypoints()) {
                // With 40 waypoints the first piece is the output anchor and 31 waypoints; the
                // next starts again at waypoint 31 and ends with 11 points, so the pieces join
                // without a gap.
                if (n == route.size()) {
                    painter.shape(PaintShape::LineStrip, route);
                    route[0] = route[n - 1];
                    n = 1;
                }
                route[n++] = {p.x, p.y, colour};
            }
            // Exactly 31 waypoints leave the array full, and the input anchor would be written
            // past its end.
            if (n == route.size()) {
                painter.shape(PaintShape::LineStrip, route);
                route[0] = route[n - 1];
                n = 1;
            }
            route[n++] = {double(target->anchorX()), double(target->anchorY()), colour};
            painter.shape(PaintShape::LineStrip, std::span(route.data(), n));
        }
    }
}

// Maps the unit square to the component's box. The state is not saved here, so the caller holds a
// SavedPainterState first; scaling before translating would multiply the position by the size.
void Component::enterLocalFrame(Painter& painter) const {
    painter.translate(x, y);
    painter.scale(width, height);
}

void Component::fillBody(const DrawContext& dc) const {
    const Colour& fadeColour = dc.view.colours[ColourKey::ComponentFade];
    const Colour middle = colourLerp(bodyColour, fadeColour, 0.5f);
    // Strip order zigzags across the square; the shade runs from the fade colour at the bottom
    // left to the full body colour at the top right.
    const std::array<PaintVertex, 4> body{{{0, 0, fadeColour}, {1, 0, middle}, {0, 1, middle}, {1, 1, bodyColour}}};
    dc.painter.shape(PaintShape::TriangleStrip, body);
}

void Component::drawOutline(const DrawContext& dc) const {
    const Colour& border = dc.view.colours[ColourKey::Border];
    const std::array<PaintVertex, 4> square{{{0, 0, border}, {1, 0, border}, {1, 1, border}, {0, 1, border}}};
    dc.painter.shape(PaintShape::LineLoop, square);
}

void Component::drawLabels(const DrawContext& dc) const {
    const Colour& textColour = dc.view.colours[ColourKey::Text];
    // Lines are drawn whole; each line break restarts at the label's x, one line lower. Larger
    // text spaces the lines further apart, the block staying centred where it was.
    const double scale = dc.painter.textScale();
    // Measured in box heights: at text scale 1 a box 30 high steps 0.1 a line. A height that
    // truncates to 0 gives no step, which avoids dividing by zero.
    const double lineStep = boxHeight() != 0 ? 3.0 * scale / boxHeight() : 0.0;
    const auto breaks = std::count(name.begin(), name.end(), '\n');
    // Half of the extra height goes above the label. Two breaks at scale 2 in a box 30 high give a
    // step of 0.2 and raise the top by 0.1, so the lines lie at +0.1, -0.1 and -0.3 from labelY,
    // with the same middle as 0, -0.1 and -0.2 at scale 1.
    const double top = labelY + double(breaks) * lineStep * (scale - 1) / scale / 2;
    std::string_view rest(name);
    for (int line = 0;; ++line) {
        const size_t end = rest.find('\n');
        dc.painter.text(labelX, top - lineStep * line, rest.substr(0, end), textColour);
        // Tested after drawing, so the last piece still gets its line.
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    for (const auto& link : ports) {
        if (!link || !link->showsLabel()) continue;
        if ((!dc.showControl && link->isControl()) || (!dc.showPcLines && link->isPcPath())) continue;
        dc.painter.text(link->labelDx(), link->labelDy(), link->displayName(), textColour);
    }
}

// The three drawing steps use unit box coordinates, so they come after enterLocalFrame, and the
// outline follows the fill so that the fill does not cover it.
void Component::drawPlainBody(const DrawContext& dc) const {
    SavedPainterState saved(dc.painter);
    enterLocalFrame(dc.painter);
    fillBody(dc);
    drawOutline(dc);
    drawLabels(dc);
}
