#include "sim/CaptionDrawing.h"

#include <algorithm>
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

// A faint tint of the text colour over the background, whatever the colour scheme;
// the wires it crosses still show through, and the two it runs between edge it.
void drawBand(Painter& painter, const ColourTable& colours, const Caption& line, const Caption& next, double scale) {
    CaptionBand band = HintBand(line, scale);
    // One band behind both lines when the text takes two.
    if (next.length > 0) {
        const CaptionBand more = HintBand(next, scale);
        band = {std::min(band.left, more.left), more.bottom, std::max(band.right, more.right), band.top};
    }
    Colour fill = colourLerp(colours[ColourKey::Background], colours[ColourKey::Text], 0.1f);
    fill.a = 0.85f;
    const std::array<PaintVertex, 4> area{{{band.left, band.bottom, fill},
                                           {band.right, band.bottom, fill},
                                           {band.left, band.top, fill},
                                           {band.right, band.top, fill}}};
    painter.shape(PaintShape::TriangleStrip, area);
}

}  // namespace

void DrawStageCaptions(const Simulator& simulator, Painter& painter, CaptionPlacement placement) {
    const double shift = placement.shift;
    const bool withMarks = placement.withMarks;
    StageCaptions captions;
    ComputeStageCaptions(simulator, captions);
    const ColourTable& colours = simulator.view().colours;
    const double scale = simulator.view().textScale;
    painter.setTextScale(scale);
    SavedPainterState saved(painter);
    if (shift != 0) painter.translate(0, shift);
    for (int i = 0; i < captions.count; ++i) drawCaption(painter, colours, captions.stages[size_t(i)], scale);
    // The counter stays in the drawing's lower-left corner, where no wire runs.
    if (shift != 0) painter.translate(0, -shift);
    drawCaption(painter, colours, captions.cycle, scale);
    if (shift != 0) painter.translate(0, shift);
    // At the normal size the line stands between the two highest wires, as the hint does; it
    // has no band, which is the hint's alone.
    if (withMarks) {
        drawCaption(painter, colours, captions.wrong, scale);
        drawCaption(painter, colours, captions.wrongMore, scale);
    }
    if (captions.hint.length == 0) return;
    drawBand(painter, colours, captions.hint, captions.hintMore, scale);
    drawCaption(painter, colours, captions.hint, scale);
    drawCaption(painter, colours, captions.hintMore, scale);
}
