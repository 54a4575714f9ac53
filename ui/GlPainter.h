// The canvas's painter: OpenGL immediate mode in the current context, labels in
// GLUT's 10-pixel Helvetica bitmap font (a stroke font when zoomed or at a larger text size, as the bitmap
// font has one size only).
#pragma once

#include "view/Painter.h"

class GlPainter final : public Painter {
public:
    // Once per context: white clear colour, smooth shading, smooth points, alpha blending.
    static void InitState();
    // Once per context: one display list per glyph of the label font, so a label is one call
    // instead of one pixel transfer per character. Returns the first list.
    static unsigned MakeGlyphLists();

    // Viewport and projection over width x height device pixels, one world unit 4.6 x 5 pixels
    // times scale (the zoom times the display's device pixels per pixel). Line widths and
    // text follow the scale; at scale 1 the drawing is the fixed-scale one.
    GlPainter(int width, int height, double scale, unsigned glyphLists);

    void save() override;
    void restore() override;
    void translate(double dx, double dy) override;
    void scale(double sx, double sy) override;
    void rotate(double degrees) override;
    void setLineWidth(double pixels) override;
    void smoothPolygons() override;
    void shape(PaintShape kind, std::span<const PaintVertex> points) override;
    void disc(double cx, double cy, double radius, const Colour& colour) override;
    void text(double x, double y, std::string_view text, const Colour& colour) override;

private:
    double zoom;
    unsigned glyphLists;
};
