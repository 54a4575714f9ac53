#include "sim/CaptionDrawing.h"

#include <array>

#include "sim/Simulator.h"
#include "sim/StageCaptions.h"
#include "view/Painter.h"

namespace {

void drawCaption(Painter& painter, const ColourTable& colours, const Caption& c, double scale) {
    if (c.length == 0) return;
    // The instruction's hue, dark enough to read: the table's green and cyan are faint on white.
    const Colour colour = readableOn(colours[c.colour], colours[ColourKey::Background]);
    painter.text(c.x, c.y, c.text(), colour);
    if (!c.struck) return;
    // Through the middle of the instruction text, two pixels thick at the normal text size.
    const float from = c.x + float(c.textStart) / CaptionPixelsPerUnitX;
    const float to = c.x + float(c.width) / CaptionPixelsPerUnitX;
    const float middle = c.y + float(3.5 * scale) / CaptionPixelsPerUnitY;
    SavedPainterState saved(painter);
    painter.setLineWidth(2 * scale);
    const std::array<PaintVertex, 2> line{{{from, middle, colour}, {to, middle, colour}}};
    painter.shape(PaintShape::LineStrip, line);
}

}  // namespace

void DrawStageCaptions(const Simulator& simulator, Painter& painter) {
    StageCaptions captions;
    ComputeStageCaptions(simulator, captions);
    const ColourTable& colours = simulator.view().colours;
    const double scale = simulator.view().textScale;
    painter.setTextScale(scale);
    SavedPainterState saved(painter);
    for (int i = 0; i < captions.count; ++i) drawCaption(painter, colours, captions.stages[size_t(i)], scale);
    drawCaption(painter, colours, captions.cycle, scale);
}
