// Paints into a Cairo context whose user space is picture pixels (PNG, PDF).
#pragma once

#include <cairo.h>

#include "picture/FramePainter.h"

class CairoPainter final : public FramePainter {
public:
    // snapLines: put one-pixel lines on pixel centres, as a bitmap wants them.
    CairoPainter(cairo_t* cr, double scale, bool snapLines);

    void shape(PaintShape kind, std::span<const PaintVertex> points) override;
    void disc(double cx, double cy, double radius, const Colour& colour) override;
    void text(double x, double y, std::string_view text, const Colour& colour) override;

private:
    cairo_t* cr;
    bool snapLines;
};
