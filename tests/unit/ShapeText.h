// One recorded primitive as one line of text, as the drawing goldens store them
// (tests/golden/README.md).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "view/RecordingPainter.h"

namespace shapetext {

// Fixed decimals, and no "-0.000" for a value that rounds to zero either way.
inline std::string number(double v, int decimals = 3) {
    // A value too long for the buffer is cut short by snprintf, never written past its end.
    char text[48];
    // The threshold is half a unit of the last decimal: with three decimals, -0.0004 lies under
    // 0.0005 and is written as 0.000.
    std::snprintf(text, sizeof text, "%.*f", decimals, std::abs(v) < 0.5 * std::pow(10, -decimals) ? 0.0 : v);
    return text;
}

inline std::string colour(const Colour& c) {
    // Clamping before scaling keeps each channel within 0 to 255, so it always fits two hex
    // digits; 0.5 becomes 127.5, rounds to 128 and reads 80.
    auto byte = [](float f) { return unsigned(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return text;
}

inline std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        // A raw newline would break the rule of one line per primitive.
        if (ch == '\n') {
            out += "\\n";
            continue;
        }
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    out += '"';
    return out;
}

inline const char* kindName(RecordedShape::Kind kind) {
    switch (kind) {
    case RecordedShape::Kind::LineStrip: return "strip";
    case RecordedShape::Kind::LineLoop: return "loop";
    case RecordedShape::Kind::TriangleStrip: return "tristrip";
    case RecordedShape::Kind::Triangles: return "triangles";
    case RecordedShape::Kind::Disc: return "disc";
    case RecordedShape::Kind::Text: return "text";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// One line a primitive; a point's colour is written only where it changes along the shape.
inline std::string describe(const RecordedShape& s) {
    std::string line = kindName(s.kind);
    auto add = [&line](const std::string& word) {
        line += ' ';
        line += word;
    };
    auto point = [](const PaintVertex& p) { return number(p.x) + "," + number(p.y); };
    // A disc or a text is placed by its first point alone, so points must not be empty here.
    if (s.kind == RecordedShape::Kind::Disc) {
        add(colour(s.colour));
        add(point(s.points[0]));
        add("r=" + number(s.radiusX) + "," + number(s.radiusY));
        return line;
    }
    if (s.kind == RecordedShape::Kind::Text) {
        add(colour(s.colour));
        add(point(s.points[0]));
        add("size=" + number(s.textScale));
        add(quoted(s.text));
        return line;
    }
    add("w=" + number(s.lineWidth));
    if (s.smooth) add("smooth");
    // Colours are compared as written, so a difference lost in rounding adds no word. No colour
    // text is empty, so the first point always states its own: red, red, blue gives colour, point,
    // point, colour, point.
    std::string last;
    for (const PaintVertex& p : s.points) {
        if (std::string c = colour(p.colour); c != last) {
            add(c);
            last = c;
        }
        add(point(p));
    }
    return line;
}

}  // namespace shapetext
