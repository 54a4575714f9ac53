/*
 * Turns the painter calls into Cairo paths, with points mapped through the frame kept by
 * FramePainter. Lines are stroked in one colour, while filled shapes are split into triangles and
 * painted as the flat or gradient fills that the shading code returns. Each method leaves an empty
 * path behind, so that nothing leaks into the next call.
 */
#include "picture/CairoPainter.h"

#include <cmath>
#include <string>

#include "picture/Shading.h"

namespace {
void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
}  // namespace

CairoPainter::CairoPainter(cairo_t* cr, double scale, bool snapLines)
    : FramePainter(scale), cr(cr), snapLines(snapLines) {
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void CairoPainter::shape(PaintShape kind, std::span<const PaintVertex> points) {
    if (points.empty()) return;
    if (kind == PaintShape::LineStrip || kind == PaintShape::LineLoop) {
        const double width = lineWidth();
        // A line of odd pixel width is sharp only on pixel centres, an even one only on pixel edges.
        const bool odd = std::fmod(std::round(width), 2.0) == 1.0;
        // At width 1 a coordinate of 10.3 moves to 10.5, at width 2 it moves to 10.
        auto snap = [&](double v) { return snapLines ? (odd ? std::floor(v) + 0.5 : std::round(v)) : v; };
        for (size_t i = 0; i < points.size(); ++i) {
            const PaintVertex p = map(points[i]);
            if (i == 0)
                cairo_move_to(cr, snap(p.x), snap(p.y));
            else
                cairo_line_to(cr, snap(p.x), snap(p.y));
        }
        if (kind == PaintShape::LineLoop) cairo_close_path(cr);
        cairo_set_line_width(cr, width);
        // A line has a single colour, that of its first point; the colours of later points are
        // ignored.
        setColour(cr, points[0].colour);
        cairo_stroke(cr);
        return;
    }
    std::vector<PaintVertex> mapped;
    mapped.reserve(points.size());
    // Mapping comes before shading, so the gradient's end points are already in picture
    // coordinates.
    for (const PaintVertex& p : points) mapped.push_back(map(p));
    for (const ShadedFill& fill : shadeTriangles(splitTriangles(kind, mapped))) {
        // The triangles of one fill share a path and are filled together; filling them singly
        // would let the background show along their smoothed common edges.
        for (size_t i = 0; i + 2 < fill.triangles.size(); i += 3) {
            cairo_move_to(cr, fill.triangles[i].x, fill.triangles[i].y);
            cairo_line_to(cr, fill.triangles[i + 1].x, fill.triangles[i + 1].y);
            cairo_line_to(cr, fill.triangles[i + 2].x, fill.triangles[i + 2].y);
            cairo_close_path(cr);
        }
        cairo_pattern_t* pattern = nullptr;
        if (fill.gradient) {
            pattern = cairo_pattern_create_linear(fill.x1, fill.y1, fill.x2, fill.y2);
            cairo_pattern_add_color_stop_rgba(pattern, 0, fill.from.r, fill.from.g, fill.from.b, fill.from.a);
            cairo_pattern_add_color_stop_rgba(pattern, 1, fill.to.r, fill.to.g, fill.to.b, fill.to.a);
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
            cairo_set_source(cr, pattern);
        } else {
            setColour(cr, fill.from);
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so this gives up just the one from
        // its creation.
        if (pattern) cairo_pattern_destroy(pattern);
    }
}

void CairoPainter::disc(double cx, double cy, double radius, const Colour& colour) {
    const Affine& f = frame();
    cairo_matrix_t m;
    cairo_matrix_init(&m, f.a, f.b, f.c, f.d, f.e, f.f);
    cairo_save(cr);
    // The frame applies while the arc is built, so unequal scales give an ellipse: radius 1
    // becomes 4.6 by 5 pixels in the starting frame at scale 1.
    cairo_transform(cr, &m);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_restore(cr);  // the path stays, in picture coordinates
    setColour(cr, colour);
    cairo_fill(cr);
}

void CairoPainter::text(double x, double y, std::string_view text, const Colour& colour) {
    if (text.empty()) return;
    const Affine& f = frame();
    cairo_set_font_size(cr, fontSize());
    // Only the anchor goes through the frame, so the letters stay upright although the frame flips
    // y.
    cairo_move_to(cr, f.mapX(x, y), f.mapY(x, y));
    setColour(cr, colour);
    cairo_show_text(cr, std::string(text).c_str());
    // Showing text leaves a current point behind it, which must not join the next path.
    cairo_new_path(cr);
}
