#include "ui/StrokeText.h"

#include <GL/gl.h>
#include <GL/glut.h>
#include <GL/glx.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Stroke-font units to pixels of the fixed-scale drawing: the stroke font's
// capitals are 100 units high, the bitmap font's about 7 pixels.
constexpr double UnitsToPixels = 0.07;
// Below this the strokes run together; a little overlap between labels reads better.
constexpr double SmallestScale = 0.8;
constexpr double NarrowSpace = 45;

// One display list per glyph and GL context, as for the bitmap font.
GLuint strokeLists() {
    static std::vector<std::pair<GLXContext, GLuint>> known;
    const GLXContext context = glXGetCurrentContext();
    for (const auto& [ctx, base] : known)
        if (ctx == context && glIsList(base) && glIsList(base + 127)) return base;
    const GLuint base = glGenLists(128);
    for (int c = 0; c < 128; ++c) {
        glNewList(base + GLuint(c), GL_COMPILE);
        glutStrokeCharacter(GLUT_STROKE_ROMAN, c);
        glEndList();
    }
    std::erase_if(known, [context](const auto& entry) { return entry.first == context; });
    known.emplace_back(context, base);
    return base;
}

}  // namespace

void drawStrokeText(std::string_view text, double scale) {
    GLint valid = 0;
    glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (!valid || text.empty()) return;
    GLfloat at[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, at);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLuint base = strokeLists();
    scale = std::max(scale, SmallestScale);

    glPushAttrib(GL_LINE_BIT | GL_ENABLE_BIT | GL_LIST_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(double(at[0]) - viewport[0], double(at[1]) - viewport[1], 0);
    glScaled(UnitsToPixels * scale, UnitsToPixels * scale, 1);
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(float(std::max(1.0, scale)));
    glListBase(base);
    // The stroke font covers ASCII only; anything else would be drawn as nothing anyway.
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        // The stroke font's space is as wide as a capital; the bitmap font's is narrow.
        if (code == ' ')
            glTranslated(NarrowSpace, 0, 0);
        else if (code < 128)
            glCallList(base + code);
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
