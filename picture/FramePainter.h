// Common ground of the file painters: they keep the frame themselves and draw in
// picture coordinates (pixels at the given scale, y downwards, origin top left).
#pragma once

#include <vector>

#include "view/Affine.h"
#include "view/Painter.h"

// The picture the window shows: 250 x 174 world units at 4.6 x 5 pixels each.
inline constexpr int PictureWidth = 1150;
inline constexpr int PictureHeight = 870;

class FramePainter : public Painter {
public:
    explicit FramePainter(double scale) : pixelScale(scale) {
        state.frame = Affine{4.6 * scale, 0, 0, -5.0 * scale, 0, PictureHeight * scale};
    }

    void save() override { saved.push_back(state); }
    void restore() override {
        if (saved.empty()) return;
        state = saved.back();
        saved.pop_back();
    }
    void translate(double dx, double dy) override { state.frame.translate(dx, dy); }
    void scale(double sx, double sy) override { state.frame.scale(sx, sy); }
    void rotate(double degrees) override { state.frame.rotate(degrees); }
    void setLineWidth(double pixels) override { state.lineWidth = pixels; }
    void smoothPolygons() override {}  // every edge is smooth already

protected:
    PaintVertex map(const PaintVertex& p) const {
        return {state.frame.mapX(p.x, p.y), state.frame.mapY(p.x, p.y), p.colour};
    }
    const Affine& frame() const { return state.frame; }
    double lineWidth() const { return state.lineWidth * pixelScale; }
    double fontSize() const { return LabelFontPixels * textScale() * pixelScale; }
    double pixelScale;

private:
    struct State {
        Affine frame;
        double lineWidth = 1;
    };
    State state;
    std::vector<State> saved;
};
