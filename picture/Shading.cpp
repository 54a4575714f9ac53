/*
 * Reduces triangles with a colour at each corner to fills that a vector format can express: one
 * flat colour or one linear gradient. splitTriangles makes the list of separate triangles and
 * shadeTriangles looks for a single blend that suits them all. Failing that, it returns a flat
 * fill in the mean colour followed by one fill per triangle, and these must be painted in that
 * order.
 */
#include "picture/Shading.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// Slightly more than half a step of an 8-bit channel.
constexpr double ColourTolerance = 0.6 / 255;

double channel(const Colour& c, int k) { return k == 0 ? c.r : k == 1 ? c.g : c.b; }

bool sameColour(const Colour& a, const Colour& b) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(channel(a, k) - channel(b, k)) > ColourTolerance) return false;
    return std::abs(a.a - b.a) <= ColourTolerance;
}

Colour along(const Colour& base, const Colour& direction, double s) {
    return Colour{float(base.r + direction.r * s), float(base.g + direction.g * s), float(base.b + direction.b * s),
                  base.a, true};
}

// A colour that changes along one direction only: c(p) = base + (g . (p - origin)) * direction.
struct LinearBlend {
    PaintVertex origin;
    Colour direction;
    double gx = 0, gy = 0;

    Colour at(double x, double y) const {
        return along(origin.colour, direction, gx * (x - origin.x) + gy * (y - origin.y));
    }
};

// Finds the blend through three corners by solving for the gradient g that gives s1 at p1 and s2
// at p2, with s = 0 at p0. For corners (0,0), (10,0), (0,10) with red 0, 1, 0 it yields s1 = 1, s2
// = 0 and g = (0.1, 0), so red is 0.5 at x = 5. Corners on one line have no solution.
std::optional<LinearBlend> blendOf(const PaintVertex& p0, const PaintVertex& p1, const PaintVertex& p2) {
    const double ux = p1.x - p0.x, uy = p1.y - p0.y, vx = p2.x - p0.x, vy = p2.y - p0.y;
    const double det = ux * vy - uy * vx;
    if (std::abs(det) < 1e-12) return std::nullopt;
    Colour d1{p1.colour.r - p0.colour.r, p1.colour.g - p0.colour.g, p1.colour.b - p0.colour.b, 0, true};
    Colour d2{p2.colour.r - p0.colour.r, p2.colour.g - p0.colour.g, p2.colour.b - p0.colour.b, 0, true};
    auto dot = [](const Colour& a, const Colour& b) {
        return double(a.r) * b.r + double(a.g) * b.g + double(a.b) * b.b;
    };
    // The larger colour difference sets the direction and the other is projected onto it, so
    // length is zero only when the corners share one colour. Any part of the smaller difference
    // off that direction is lost.
    const bool first = dot(d1, d1) >= dot(d2, d2);
    const Colour& direction = first ? d1 : d2;
    const double length = dot(direction, direction);
    if (length == 0) return LinearBlend{p0, direction, 0, 0};
    const double s1 = first ? 1 : dot(d1, direction) / length;
    const double s2 = first ? dot(d2, direction) / length : 1;
    return LinearBlend{p0, direction, (s1 * vy - s2 * uy) / det, (s2 * ux - s1 * vx) / det};
}

bool fits(const LinearBlend& blend, std::span<const PaintVertex> points) {
    return std::all_of(points.begin(), points.end(),
                       [&](const PaintVertex& p) { return sameColour(blend.at(p.x, p.y), p.colour); });
}

ShadedFill fillWith(const LinearBlend& blend, std::span<const PaintVertex> points) {
    ShadedFill fill;
    fill.triangles.assign(points.begin(), points.end());
    const double g2 = blend.gx * blend.gx + blend.gy * blend.gy;
    // A flat fill needs no axis, and the divisions by g2 below would fail.
    if (g2 == 0) {
        fill.from = blend.origin.colour;
        return fill;
    }
    // Zero is the value at the blend's origin, which is itself one of the points.
    double low = 0, high = 0;
    for (const PaintVertex& p : points) {
        const double s = blend.gx * (p.x - blend.origin.x) + blend.gy * (p.y - blend.origin.y);
        low = std::min(low, s);
        high = std::max(high, s);
    }
    fill.gradient = true;
    // Moving by g * s / g2 from the origin changes the blend value by exactly s: with g = (0.1, 0)
    // and high = 1 the axis ends 10 units to the right.
    fill.x1 = blend.origin.x + blend.gx * low / g2;
    fill.y1 = blend.origin.y + blend.gy * low / g2;
    fill.x2 = blend.origin.x + blend.gx * high / g2;
    fill.y2 = blend.origin.y + blend.gy * high / g2;
    fill.from = along(blend.origin.colour, blend.direction, low);
    fill.to = along(blend.origin.colour, blend.direction, high);
    return fill;
}
}  // namespace

std::vector<PaintVertex> splitTriangles(PaintShape kind, std::span<const PaintVertex> points) {
    std::vector<PaintVertex> out;
    auto add = [&](const PaintVertex& a, const PaintVertex& b, const PaintVertex& c) {
        // Twice the signed area, tested with the same limit as det in blendOf, so each triangle
        // kept here has a blend.
        const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-12) return;
        out.insert(out.end(), {a, b, c});
    };
    if (kind == PaintShape::TriangleStrip) {
        // Four points give the triangles 0 1 2 and 1 2 3; fewer than three give none.
        for (size_t i = 2; i < points.size(); ++i) add(points[i - 2], points[i - 1], points[i]);
    } else if (kind == PaintShape::Triangles) {
        for (size_t i = 2; i < points.size(); i += 3) add(points[i - 2], points[i - 1], points[i]);
    }
    return out;
}

std::vector<ShadedFill> shadeTriangles(const std::vector<PaintVertex>& triangles) {
    std::vector<ShadedFill> fills;
    if (triangles.empty()) return fills;
    // The list must hold whole triangles, three vertices each. The first one proposes the blend,
    // and fits then checks it against the corners of all the others.
    const std::optional<LinearBlend> whole = blendOf(triangles[0], triangles[1], triangles[2]);
    if (whole && fits(*whole, triangles)) {
        fills.push_back(fillWith(*whole, triangles));
        return fills;
    }
    // This layer lies under the single triangles, so the thin gaps between their smoothed edges
    // show the mean colour instead of the background.
    ShadedFill under;
    under.triangles = triangles;
    double r = 0, g = 0, b = 0;
    for (const PaintVertex& p : triangles) {
        r += p.colour.r;
        g += p.colour.g;
        b += p.colour.b;
    }
    const double n = double(triangles.size());
    under.from = Colour{float(r / n), float(g / n), float(b / n), triangles[0].colour.a, true};
    fills.push_back(std::move(under));
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const std::span<const PaintVertex> one(triangles.data() + i, 3);
        if (auto blend = blendOf(one[0], one[1], one[2])) fills.push_back(fillWith(*blend, one));
    }
    return fills;
}
