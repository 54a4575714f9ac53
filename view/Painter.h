// What the datapath is drawn on: the screen, a picture file or a test's record.
// Coordinates are the drawing's world units, changed by the transform calls; line
// widths and the text size are in picture pixels (one world unit is 4.6 x 5 of them).
#pragma once

#include <span>
#include <string_view>

#include "view/Colour.h"

struct PaintVertex {
    double x = 0, y = 0;
    Colour colour;
};

enum class PaintShape {
    LineStrip,      // lines through the points in order
    LineLoop,       // the same, closed back to the first point
    TriangleStrip,  // every three consecutive points make a triangle
    Triangles,      // every three points make a triangle
};

// Labels: one font, 10 pixels, close to Helvetica in its metrics.
inline constexpr double LabelFontPixels = 10;

class Painter {
public:
    virtual ~Painter() = default;

    // Saves and restores the transform and the line width.
    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void translate(double dx, double dy) = 0;
    virtual void scale(double sx, double sy) = 0;
    virtual void rotate(double degrees) = 0;
    virtual void setLineWidth(double pixels) = 0;
    // Triangles drawn with smoothed edges from here until the next restore (the arrowheads).
    virtual void smoothPolygons() = 0;

    // Colours blend across the points of a triangle; lines take the colour of their points.
    virtual void shape(PaintShape kind, std::span<const PaintVertex> points) = 0;
    // A filled circle in the current frame (an ellipse when the frame is scaled unevenly).
    virtual void disc(double cx, double cy, double radius, const Colour& colour) = 0;
    // One line of text whose baseline starts at (x, y); its size is LabelFontPixels times the
    // text scale, whatever the frame.
    virtual void text(double x, double y, std::string_view text, const Colour& colour) = 0;

    // The view's text size, set by whoever draws; 1 unless set.
    void setTextScale(double scale) { textScaleFactor = scale; }
    double textScale() const { return textScaleFactor; }

private:
    double textScaleFactor = 1;
};

// Restores a painter's transform and line width at the end of a scope.
class SavedPainterState {
public:
    explicit SavedPainterState(Painter& painter) : painter(painter) { painter.save(); }
    ~SavedPainterState() { painter.restore(); }
    SavedPainterState(const SavedPainterState&) = delete;
    SavedPainterState& operator=(const SavedPainterState&) = delete;

private:
    Painter& painter;
};
