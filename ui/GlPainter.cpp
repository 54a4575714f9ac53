/*
 * Turns painter calls into fixed-function OpenGL commands for whichever context is current.
 * InitState and the glyph lists prepare a context once; each constructed painter then resets
 * viewport, projection and modelview matrix, and later transforms multiply onto that modelview.
 * Shapes carry a colour per vertex, while labels use the bitmap lists or strokes depending on
 * their final size.
 */
#include "ui/GlPainter.h"

#include <GL/gl.h>
#include <GL/glut.h>

#include <cmath>

#include "ui/StrokeText.h"

namespace {
void setColour(const Colour& c) { glColor4f(c.r, c.g, c.b, c.a); }

GLenum mode(PaintShape kind) {
    switch (kind) {
    case PaintShape::LineStrip: return GL_LINE_STRIP;
    case PaintShape::LineLoop: return GL_LINE_LOOP;
    case PaintShape::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PaintShape::Triangles: break;
    }
    return GL_TRIANGLES;
}
}  // namespace

void GlPainter::InitState() {
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

unsigned GlPainter::MakeGlyphLists() {
    const GLuint base = glGenLists(256);
    for (int c = 0; c < 256; ++c) {
        glNewList(base + GLuint(c), GL_COMPILE);
        // Drawing a glyph also advances the raster position, so lists called one after another lay
        // out a label.
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_10, c);
        glEndList();
    }
    return base;
}

GlPainter::GlPainter(int width, int height, double scale, unsigned glyphLists) : zoom(scale), glyphLists(glyphLists) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (scale == 1.0)
        glScalef(4.6f, 5.0f, 1.0f);
    else
        glScaled(double(4.6f) * scale, 5.0 * scale, 1.0);
    glLineWidth(float(scale));
}

void GlPainter::save() {
    // These bits cover colour, line width and the polygon smoothing that smoothPolygons enables,
    // so restore undoes all three along with the transform.
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    glPushMatrix();
}

void GlPainter::restore() {
    glPopMatrix();
    glPopAttrib();
}

void GlPainter::translate(double dx, double dy) { glTranslated(dx, dy, 0); }
void GlPainter::scale(double sx, double sy) { glScaled(sx, sy, 1); }
void GlPainter::rotate(double degrees) { glRotated(degrees, 0, 0, 1); }
void GlPainter::setLineWidth(double pixels) { glLineWidth(GLfloat(pixels * zoom)); }
void GlPainter::smoothPolygons() { glEnable(GL_POLYGON_SMOOTH); }

void GlPainter::shape(PaintShape kind, std::span<const PaintVertex> points) {
    glBegin(mode(kind));
    for (const PaintVertex& p : points) {
        setColour(p.colour);
        glVertex2d(p.x, p.y);
    }
    glEnd();
}

void GlPainter::disc(double cx, double cy, double radius, const Colour& colour) {
    setColour(colour);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2d(cx, cy);
    // Step 20 returns to the angle of step 0, closing the rim after 20 slices of 18 degrees.
    for (int k = 0; k <= 20; ++k) {
        const double t = k * 2 * M_PI / 20;
        glVertex2d(cx + radius * std::cos(t), cy + radius * std::sin(t));
    }
    glEnd();
}

void GlPainter::text(double x, double y, std::string_view text, const Colour& colour) {
    // The raster position takes the current colour, so the colour goes first.
    setColour(colour);
    glRasterPos2d(x, y);
    if (text.empty()) return;
    // The bitmap font has one size: anything else is drawn with strokes.
    const double size = zoom * textScale();
    // Zoom 2 with text scale 0.5 gives 1 and keeps the bitmap font; zoom 1 with 1.5 goes to
    // strokes.
    if (size != 1.0) {
        drawStrokeText(text, size);
        return;
    }
    // Each byte is an offset from the first list, read unsigned so codes 128 to 255 reach the
    // upper half.
    glListBase(glyphLists);
    glCallLists(GLsizei(text.size()), GL_UNSIGNED_BYTE, text.data());
}
