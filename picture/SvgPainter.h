// Writes SVG text directly: Cairo's SVG output turns every label into glyph outlines,
// and a figure for slides should keep its labels as text that can be edited and searched.
#pragma once

#include <string>

#include "picture/FramePainter.h"

class SvgPainter final : public FramePainter {
public:
    explicit SvgPainter(double scale);

    void shape(PaintShape kind, std::span<const PaintVertex> points) override;
    void disc(double cx, double cy, double radius, const Colour& colour) override;
    void text(double x, double y, std::string_view text, const Colour& colour) override;

    // The whole document, closed: PictureWidth x PictureHeight, or a size in pixels at scale 1.
    std::string document() const;
    std::string document(double width, double height) const;

private:
    std::string body;
    int gradients = 0;
};
