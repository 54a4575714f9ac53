// A painter that keeps what it is asked to draw, in world units, for the tests.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "view/Affine.h"
#include "view/Painter.h"

struct RecordedShape {
    enum class Kind { LineStrip, LineLoop, TriangleStrip, Triangles, Disc, Text };
    Kind kind = Kind::LineStrip;
    std::vector<PaintVertex> points;  // world units; a disc's centre, a text's baseline start
    double lineWidth = 1;
    bool smooth = false;
    double radiusX = 0, radiusY = 0;  // a disc's radii in world units
    std::string text;
    double textScale = 1;  // a text's size over the label size
    Colour colour;         // a disc's or a text's
};

class RecordingPainter final : public Painter {
public:
    void save() override;
    void restore() override;
    void translate(double dx, double dy) override { state.frame.translate(dx, dy); }
    void scale(double sx, double sy) override { state.frame.scale(sx, sy); }
    void rotate(double degrees) override { state.frame.rotate(degrees); }
    void setLineWidth(double pixels) override { state.lineWidth = pixels; }
    void smoothPolygons() override { state.smooth = true; }
    void shape(PaintShape kind, std::span<const PaintVertex> points) override;
    void disc(double cx, double cy, double radius, const Colour& colour) override;
    void text(double x, double y, std::string_view text, const Colour& colour) override;

    // Saves not yet restored; zero after a balanced drawing.
    size_t openSaves() const { return saved.size(); }

    std::vector<RecordedShape> shapes;

private:
    struct State {
        Affine frame;
        double lineWidth = 1;
        bool smooth = false;
    };
    State state;
    std::vector<State> saved;
};
