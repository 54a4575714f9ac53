/*
 * Sets out the ALU's ports and paints its notched body. Positions are fractions of the part's box,
 * with y = 0 at the bottom. The ports and both vertex lists describe one outline, so a changed
 * corner means changing all three.
 */
#include "model/ALU.h"

#include <array>

#include "model/DrawContext.h"

ALU::ALU(double x, double y, double width, double height, std::string name, bool isPcPath)
    : Part(x, y, width, height, std::move(name), ComponentKind::ALU, false, isPcPath, 0.51, 0.48) {
    createInputPort(Input1, {.fx = 0, .fy = 0.8, .side = PortSide::Left, .name = "Input1"});
    createInputPort(Input2, {.fx = 0, .fy = 0.2, .side = PortSide::Left, .name = "Input2"});
    // Sits on the sloping lower edge: halfway along, its height is about 0.33 / 2.
    createInputPort(Control, {.fx = 0.5, .fy = 0.167, .side = PortSide::Bottom, .name = "Control"});
    createOutputPort(Result, {.fx = 1, .fy = 0.5, .side = PortSide::Right, .name = "Result"});
    createOutputPort(Zero, {.fx = 1, .fy = 0.4, .side = PortSide::Right, .name = "Zero", .isControl = true});
}

void ALU::draw(const DrawContext& dc) {
    Painter& painter = dc.painter;
    // Puts the painter back when draw returns, undoing the local frame.
    SavedPainterState saved(painter);
    enterLocalFrame(painter);
    const Colour& fadeColour = dc.view.colours[ColourKey::ComponentFade];
    const Colour third = colourLerp(colour(), fadeColour, 0.33f);
    const Colour twoThirds = colourLerp(colour(), fadeColour, 0.67f);
    // Seven strip vertices make five triangles, each sharing two corners with the one before. This
    // order leaves the notch between (0, 0.33), (0.45, 0.5) and (0, 0.67) unfilled.
    const std::array<PaintVertex, 7> body{{{0, 0, fadeColour},
                                           {0, 0.33, twoThirds},
                                           {1, 0.33, third},
                                           {0.45, 0.5, third},
                                           {1, 0.67, colour()},
                                           {0, 0.67, third},
                                           {0, 1, colour()}}};
    painter.shape(PaintShape::TriangleStrip, body);

    const Colour& border = dc.view.colours[ColourKey::Border];
    // The same corners in perimeter order; the loop closes itself.
    const std::array<PaintVertex, 7> outline{{{0, 0, border},
                                              {1, 0.33, border},
                                              {1, 0.67, border},
                                              {0, 1, border},
                                              {0, 0.67, border},
                                              {0.45, 0.5, border},
                                              {0, 0.33, border}}};
    painter.shape(PaintShape::LineLoop, outline);

    drawLabels(dc);
}
