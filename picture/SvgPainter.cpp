/*
 * Turns drawing calls into SVG text: each call appends finished elements to one growing string, so
 * later calls paint over earlier ones. Shape and label points go through the current frame before
 * they are written, while discs keep their own coordinates and carry the frame as a transform. The
 * closing step wraps what has been collected in a header and one font group and leaves it
 * unchanged.
 */
#include "picture/SvgPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "picture/Shading.h"

namespace {
// Two decimals with trailing zeros cut: 12.50 gives 12.5, 100.00 gives 100. Values that would
// round to zero become 0.0 first, else a tiny negative one would be written as -0.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::abs(v) < 0.005 ? 0.0 : v);
    std::string s(text);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// Clamping keeps each channel to two hex digits, so the text fits its eight bytes with the closing
// zero. 0.5 gives 127.5, rounded to 128, written 80.
std::string colourText(const Colour& c) {
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

std::string escaped(std::string_view text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += ch;
        }
    }
    return out;
}
}  // namespace

SvgPainter::SvgPainter(double scale) : FramePainter(scale) {}

void SvgPainter::shape(PaintShape kind, std::span<const PaintVertex> points) {
    if (points.empty()) return;
    // The whole line takes its first point's colour. A polygon closes itself, so a loop need not
    // repeat its first point.
    if (kind == PaintShape::LineStrip || kind == PaintShape::LineLoop) {
        body += kind == PaintShape::LineLoop ? "<polygon" : "<polyline";
        body += " fill=\"none\" stroke=\"" + colourText(points[0].colour) + "\" stroke-width=\"" + number(lineWidth()) +
                "\" points=\"";
        for (size_t i = 0; i < points.size(); ++i) {
            const PaintVertex p = map(points[i]);
            if (i) body += ' ';
            body += number(p.x);
            body += ',';
            body += number(p.y);
        }
        body += "\"/>\n";
        return;
    }
    // Mapped before shading, so gradient ends come out in the path's coordinates, as
    // userSpaceOnUse needs.
    std::vector<PaintVertex> mapped;
    mapped.reserve(points.size());
    for (const PaintVertex& p : points) mapped.push_back(map(p));
    for (const ShadedFill& fill : shadeTriangles(splitTriangles(kind, mapped))) {
        std::string paint = colourText(fill.from);
        if (fill.gradient) {
            std::string id = "g";
            // The counter runs on across calls, since an id must be unique in the whole document.
            id += std::to_string(++gradients);
            body += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + number(fill.x1) +
                    "\" y1=\"" + number(fill.y1) + "\" x2=\"" + number(fill.x2) + "\" y2=\"" + number(fill.y2) +
                    "\"><stop offset=\"0\" stop-color=\"" + colourText(fill.from) +
                    "\"/><stop offset=\"1\" stop-color=\"" + colourText(fill.to) + "\"/></linearGradient>\n";
            paint = "url(#" + id + ")";
        }
        body += "<path fill=\"" + paint + "\" d=\"";
        for (size_t i = 0; i + 2 < fill.triangles.size(); i += 3) {
            for (size_t k = 0; k < 3; ++k) {
                const PaintVertex& p = fill.triangles[i + k];
                body += k == 0 ? 'M' : 'L';
                body += number(p.x);
                body += ',';
                body += number(p.y);
            }
            body += "Z";
        }
        body += "\"/>\n";
    }
}

// Through the matrix, a frame that scales x and y differently makes the circle an ellipse.
void SvgPainter::disc(double cx, double cy, double radius, const Colour& colour) {
    const Affine& f = frame();
    body += "<circle cx=\"" + number(cx) + "\" cy=\"" + number(cy) + "\" r=\"" + number(radius) +
            "\" transform=\"matrix(" + number(f.a) + " " + number(f.b) + " " + number(f.c) + " " + number(f.d) + " " +
            number(f.e) + " " + number(f.f) + ")\" fill=\"" + colourText(colour) + "\"/>\n";
}

// Only the anchor is mapped; letter size comes from the group in document(), so a frame that flips
// y does not mirror the letters.
void SvgPainter::text(double x, double y, std::string_view text, const Colour& colour) {
    if (text.empty()) return;
    const Affine& f = frame();
    body += "<text x=\"" + number(f.mapX(x, y)) + "\" y=\"" + number(f.mapY(x, y)) + "\" fill=\"" + colourText(colour) +
            "\">" + escaped(text) + "</text>\n";
}

std::string SvgPainter::document() const { return document(PictureWidth, PictureHeight); }

std::string SvgPainter::document(double width, double height) const {
    // The view box equals the scaled size, so one unit is one pixel: width 1150 at scale 2 gives
    // 2300.
    const std::string w = number(width * pixelScale), h = number(height * pixelScale);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
           "\" xml:space=\"preserve\">\n"
           "<g font-family=\"Liberation Sans, Arimo, Helvetica, Arial, sans-serif\" font-size=\"" +
           number(fontSize()) + "\">\n" + body + "</g>\n</svg>\n";
}
