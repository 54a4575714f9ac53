/*
 * Decides how wires are coloured and emboldened, and draws the shapes and text that component
 * drawings share. The rules first pick a table key and a fade, which wireColour turns into RGB,
 * and read the highlight stage, rotation and display options afresh on each call.
 * setWorldProjection must run before a surface is drawn, as line widths and text take their scale
 * from the one value it stores.
 */
#include "sim/Drawing.h"

#include <GL/gl.h>
#include <GL/glut.h>
#include <GL/glx.h>

#include <string_view>
#include <utility>
#include <vector>

#include "model/Component.h"
#include "sim/DisplayOptions.h"
#include "sim/StrokeText.h"

namespace {
bool highlightOn(bool singleCycle) {
    return DisplayOptions::highlightSingleInstruction && !singleCycle;
}

bool hasHighlight() {
    return highlightStage >= 0 && highlightStage <= 4;
}
}  // namespace

ColourKey stageColourKey(int stage) {
    // Each step of rotation moves a stage to the neighbouring slot: with rotation 3, stage 2 gives
    // (10 - 3 - 2) % 5 = 0, so Stage1, and with rotation 4 it gives slot 4. The second modulo
    // keeps the slot in 0 to 4 if the difference is negative.
    const int slot = ((10 - int(rotation % 5) - stage) % 5 + 5) % 5;
    return ColourKey(int(ColourKey::Stage1) + slot);
}

Colour stageColour(int stage) {
    return tableColour(stageColourKey(stage));
}

WireColourChoice wireColourKey(const Link* port, const Component& owner, const StageKinds& stageKinds,
                               bool singleCycle) {
    const WireColourChoice inactive{};
    if (!owner.isActive()) return inactive;
    const bool hl = highlightOn(singleCycle);
    const bool hasH = hasHighlight();
    const int i = (hl && hasH) ? highlightStage : owner.stage;
    if (i < 0 || i > 4) return inactive;
    if (!port || !port->isActiveFor(int(stageKinds[size_t(i)]))) return inactive;
    // With the highlight on, only components up to the highlighted stage keep their colour:
    // highlightStage 2 leaves an owner in stage 3 inactive, and without a valid highlight every
    // wire is inactive.
    if (hl && (!hasH || highlightStage < owner.stage)) return inactive;
    return WireColourChoice{stageColourKey(i), owner.fade};
}

Colour wireColour(const Link* port, const Component& owner, const StageKinds& stageKinds, bool singleCycle) {
    const WireColourChoice choice = wireColourKey(port, owner, stageKinds, singleCycle);
    Colour c = tableColour(choice.key);
    if (choice.key != ColourKey::InactiveLink) {
        // The fade darkens towards black; alpha is forced to 1 because blending is on and a lower
        // value would let the background show through.
        c.r *= choice.fade;
        c.g *= choice.fade;
        c.b *= choice.fade;
        c.a = 1.0f;
    }
    return c;
}

bool isBoldSource(const Component& owner, bool singleCycle) {
    const bool hl = highlightOn(singleCycle);
    const bool shown = !hl || (hasHighlight() && highlightStage >= owner.stage);
    return (owner.isActive() && shown) || DisplayOptions::boldDataLines;
}

bool isDataWire(const Link& port, const Component& owner, const Component& destination) {
    return !destination.isControl() && !owner.isControl() && !port.isControl;
}

bool isBoldWire(const Link& port, const Component& owner, const Component& destination, bool singleCycle) {
    return isBoldSource(owner, singleCycle) && isDataWire(port, owner, destination);
}

SavedDrawingState::SavedDrawingState() {
    // Bitmap text moves the raster position, which GL_CURRENT_BIT covers along with the colour.
    // The destructor needs the matrix mode that was current here, since glPopMatrix pops the stack
    // of the current mode.
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    glPushMatrix();
}

SavedDrawingState::~SavedDrawingState() {
    glPopMatrix();
    glPopAttrib();
}

void setGlColour(const Colour& c) {
    glColor4f(c.r, c.g, c.b, c.a);
}

void initDrawingGl() {
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

namespace {
double& currentScale() {
    static double scale = 1.0;
    return scale;
}
}  // namespace

void setWorldProjection(int width, int height, double scale) {
    currentScale() = scale;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // At scale 1 a window 920 pixels wide shows 200 world units. Widening 4.6f, instead of writing
    // 4.6, keeps the zoomed factor a multiple of the fixed one.
    if (scale == 1.0)
        glScalef(4.6f, 5.0f, 1.0f);
    else
        glScaled(double(4.6f) * scale, 5.0 * scale, 1.0);
    glLineWidth(float(scale));
}

double drawingScale() { return currentScale(); }

void setLineWidth(float pixels) { glLineWidth(pixels * float(currentScale())); }

void drawBackground() {
    setGlColour(tableColour(ColourKey::Background));
    glBegin(GL_QUADS);
    glVertex2d(-1000, -1000);
    glVertex2d(2000, -1000);
    glVertex2d(2000, 2000);
    glVertex2d(-1000, 2000);
    glEnd();
}

void drawArrowhead(PortSide side, bool bold) {
    // The tip is at the origin and points along +x, so the caller first moves the origin to the
    // port; Left needs no turn and Top turns it 270 degrees to point down.
    double angle = 0;
    switch (side) {
        case PortSide::Top: angle = 270; break;
        case PortSide::Bottom: angle = 90; break;
        case PortSide::Left: angle = 0; break;
        case PortSide::Right: angle = 180; break;
    }
    const double h = bold ? 1.0 : 0.5;
    glPushMatrix();
    glRotated(angle, 0, 0, 1);
    glBegin(GL_TRIANGLES);
    glVertex2d(0, 0);
    glVertex2d(-3, -h);
    glVertex2d(-3, h);
    glEnd();
    glPopMatrix();
}

namespace {
// One display list per glyph of the bitmap font, per GL context. The glyphs are
// the font's own; the lists only let the driver draw a label in one call instead
// of one pixel transfer per character, which is most of a frame's time otherwise.
GLuint glyphLists() {
    static std::vector<std::pair<GLXContext, GLuint>> known;
    const GLXContext context = glXGetCurrentContext();
    for (const auto& [ctx, base] : known) {
        // A context may reuse the address of a destroyed one: check the lists exist.
        if (ctx == context && glIsList(base) && glIsList(base + 255)) return base;
    }
    const GLuint base = glGenLists(256);
    for (int c = 0; c < 256; ++c) {
        glNewList(base + GLuint(c), GL_COMPILE);
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_10, c);
        glEndList();
    }
    std::erase_if(known, [context](const auto& entry) { return entry.first == context; });
    known.emplace_back(context, base);
    return base;
}
}  // namespace

void drawBitmapText(std::string_view text) {
    if (text.empty()) return;
    if (currentScale() != 1.0) {
        drawStrokeText(text, currentScale());
        return;
    }
    // Characters are read as unsigned bytes, so codes 128 to 255 pick the upper half of the 256
    // lists instead of negative offsets.
    glListBase(glyphLists());
    glCallLists(GLsizei(text.size()), GL_UNSIGNED_BYTE, text.data());
}

void drawBitmapChar(char c) {
    drawBitmapText(std::string_view(&c, 1));
}
