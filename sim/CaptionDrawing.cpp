#include "sim/CaptionDrawing.h"

#include <array>

#include "sim/Simulator.h"
#include "sim/StageCaptions.h"
#include "view/Painter.h"

namespace {

void drawCaption(Painter& painter, const ColourTable& colours, const Caption& c) {
    if (c.length == 0) return;
    const Colour& colour = colours[c.colour];
    painter.text(c.x, c.y, c.text(), colour);
    if (!c.struck) return;
    // Through the middle of the instruction text, two pixels thick.
    const float from = c.x + float(c.textStart) / CaptionPixelsPerUnitX;
    const float to = c.x + float(c.width) / CaptionPixelsPerUnitX;
    const float middle = c.y + 3.5f / CaptionPixelsPerUnitY;
    SavedPainterState saved(painter);
    painter.setLineWidth(2);
    const std::array<PaintVertex, 2> line{{{from, middle, colour}, {to, middle, colour}}};
    painter.shape(PaintShape::LineStrip, line);
}

// A faint tint of the text colour over the background, whatever the colour scheme;
// the wires it crosses still show through, and the two it runs between edge it.
void drawHintBand(Painter& painter, const ColourTable& colours, const Caption& hint) {
    const CaptionBand band = HintBand(hint);
    Colour fill = colourLerp(colours[ColourKey::Background], colours[ColourKey::Text], 0.1f);
    fill.a = 0.85f;
    const std::array<PaintVertex, 4> area{{{band.left, band.bottom, fill},
                                           {band.right, band.bottom, fill},
                                           {band.left, band.top, fill},
                                           {band.right, band.top, fill}}};
    painter.shape(PaintShape::TriangleStrip, area);
}

}  // namespace

void DrawStageCaptions(const Simulator& simulator, Painter& painter) {
    StageCaptions captions;
    ComputeStageCaptions(simulator, captions);
    const ColourTable& colours = simulator.view().colours;
    SavedPainterState saved(painter);
    for (int i = 0; i < captions.count; ++i) drawCaption(painter, colours, captions.stages[size_t(i)]);
    drawCaption(painter, colours, captions.cycle);
    if (captions.hint.length == 0) return;
    drawHintBand(painter, colours, captions.hint);
    drawCaption(painter, colours, captions.hint);
}
