/*
 * Places the ports of a notched arithmetic unit and paints its body. The constructor gives port
 * positions as fractions of the box and draw works in the same unit frame, so the corners of the
 * shape and the port positions have to change together. The calculation itself is the compute
 * template in the header.
 */
#include "model/ALU.h"

#include <array>

#include "model/DrawContext.h"

ALU::ALU(double x, double y, double width, double height, std::string name, bool isPcPath)
    : Part(x, y, width, height, std::move(name), ComponentKind::ALU, false, isPcPath, 0.51, 0.48) {
    createInputPort(Input1, 0, 0.8, PortSide::Left, "Input1", false, false, false, 0, 0);
    createInputPort(Input2, 0, 0.2, PortSide::Left, "Input2", false, false, false, 0, 0);
    // Halfway along, the lower edge that rises from 0 to 0.33 is about 0.167 high, so this port
    // touches the slope.
    createInputPort(Control, 0.5, 0.167, PortSide::Bottom, "Control", false, false, false, 0, 0);
    createOutputPort(Result, 1, 0.5, PortSide::Right, "Result", false, false, false, 0, 0);
    createOutputPort(Zero, 1, 0.4, PortSide::Right, "Zero", true, false, false, 0, 0);
}

void ALU::draw(const DrawContext& dc) {
    Painter& painter = dc.painter;
    SavedPainterState saved(painter);
    enterLocalFrame(painter);
    const Colour& fadeColour = dc.view.colours[ColourKey::ComponentFade];
    const Colour third = colourLerp(colour(), fadeColour, 0.33f);
    const Colour twoThirds = colourLerp(colour(), fadeColour, 0.67f);
    // The five triangles of this strip pass round the notch (0, 0.33), (0.45, 0.5), (0, 0.67) and
    // leave it unpainted, which depends on the vertex order.
    const std::array<PaintVertex, 7> body{{{0, 0, fadeColour},
                                           {0, 0.33, twoThirds},
                                           {1, 0.33, third},
                                           {0.45, 0.5, third},
                                           {1, 0.67, colour()},
                                           {0, 0.67, third},
                                           {0, 1, colour()}}};
    painter.shape(PaintShape::TriangleStrip, body);

    const Colour& border = dc.view.colours[ColourKey::Border];
    // Unlike the strip, the loop needs its corners in order round the edge; it closes itself from
    // (0, 0.33) to (0, 0).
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
