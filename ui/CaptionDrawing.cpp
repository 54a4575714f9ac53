/*
 * Computes the captions afresh from the simulator on each call, then draws the stages' texts and
 * last the cycle counter, with a line through those marked struck.
 */
#include "ui/CaptionDrawing.h"

#include <GL/gl.h>

#include "sim/Drawing.h"
#include "sim/Simulator.h"
#include "sim/StageCaptions.h"

namespace {

void drawCaption(const Caption& c) {
    if (c.length == 0) return;
    setGlColour(tableColour(c.colour));
    glRasterPos2f(c.x, c.y);
    drawBitmapText(c.text());
    if (!c.struck) return;
    // Through the middle of the instruction text, two pixels thick.
    const float from = c.x + float(c.textStart) / CaptionPixelsPerUnitX;
    // width and textStart count pixels, so both are divided by the pixels per world unit before
    // they are added to the caption's world position.
    const float to = c.x + float(c.width) / CaptionPixelsPerUnitX;
    const float middle = c.y + 3.5f / CaptionPixelsPerUnitY;
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    glVertex2f(from, middle);
    glVertex2f(to, middle);
    glEnd();
    glLineWidth(1.0f);
}

}  // namespace

void DrawStageCaptions(const Simulator& simulator) {
    StageCaptions captions;
    ComputeStageCaptions(simulator, captions);
    SavedDrawingState saved;
    for (int i = 0; i < captions.count; ++i) drawCaption(captions.stages[size_t(i)]);
    drawCaption(captions.cycle);
}
