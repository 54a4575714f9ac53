// Everything the datapath drawing asks a painter for, one primitive a line, against
// tests/golden/drawing: every wire's points, colour and width, so a single wire drawn in
// the wrong colour or weight fails where a picture comparison could let it pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "Golden.h"
#include "settings/Settings.h"
#include "sim/CaptionDrawing.h"
#include "sim/Simulator.h"
#include "sim_support.h"
#include "view/RecordingPainter.h"

namespace {

struct DrawingCase {
    const char* example;
    LayoutKind layout;
    int steps;
    std::optional<uint64_t> select;  // the instruction followed; none draws every one in its colour
};

// Steps where the stages hold every kind of instruction between them: loads, stores,
// R-type, ADDI and a taken branch, with and without a followed instruction.
const DrawingCase cases[] = {
    {"every-instruction", LayoutKind::Simple, 6, {}},       // LW, every pass done
    {"every-instruction", LayoutKind::Simple, 34, {}},      // ADD
    {"every-instruction", LayoutKind::Simple, 76, {}},      // ADDI
    {"every-instruction", LayoutKind::Simple, 81, {}},      // BEQ, taken
    {"every-instruction", LayoutKind::Simple, 89, {}},      // SW
    {"every-instruction", LayoutKind::Pipelined, 5, {}},    // SUB ADD NOP NOP LW
    {"every-instruction", LayoutKind::Pipelined, 13, {}},   // ADDI NOP BEQ ADDI SLT
    {"every-instruction", LayoutKind::Pipelined, 14, {}},   // SW ADDI NOP BEQ ADDI
    {"every-instruction", LayoutKind::Pipelined, 14, 44},   // the same, following the BEQ
    {"branch-flush", LayoutKind::Pipelined, 7, {}},         // the flush of a taken branch
    {"every-instruction", LayoutKind::Forwarding, 5, {}},   // SUB ADD NOP NOP LW
    {"every-instruction", LayoutKind::Forwarding, 10, 40},  // following the ADDI into IF
    {"every-instruction", LayoutKind::Forwarding, 12, {}},  // NOP BEQ ADDI SLT SLT
    {"data-hazard", LayoutKind::Forwarding, 5, {}},         // both operands forwarded
    {"load-use", LayoutKind::Forwarding, 4, {}},
    {"load-use", LayoutKind::Hazard, 3, {}},      // the stall: PC and IF/ID held, a bubble into EX
    {"load-use", LayoutKind::Hazard, 4, 4},       // following the held ADD into EX
    {"branch-flush", LayoutKind::Hazard, 5, {}},  // the branch in MEM, three behind it flushed
    {"every-instruction", LayoutKind::Hazard, 12, {}},
};

std::string caseName(const DrawingCase& c) {
    std::string name = std::string(c.example) + "-" + simtest::layoutName(c.layout) + "-" + std::to_string(c.steps);
    if (c.select) name += "-select" + std::to_string(*c.select);
    return name;
}

// Fixed decimals, and no "-0.000" for a value that rounds to zero either way.
std::string number(double v, int decimals = 3) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, std::abs(v) < 0.5 * std::pow(10, -decimals) ? 0.0 : v);
    return text;
}

std::string colour(const Colour& c) {
    auto byte = [](float f) { return unsigned(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return text;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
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

const char* kindName(RecordedShape::Kind kind) {
    switch (kind) {
    case RecordedShape::Kind::LineStrip: return "strip";
    case RecordedShape::Kind::LineLoop: return "loop";
    case RecordedShape::Kind::TriangleStrip: return "tristrip";
    case RecordedShape::Kind::Triangles: return "triangles";
    case RecordedShape::Kind::Disc: return "disc";
    case RecordedShape::Kind::Text: return "text";
    }
    return "?";
}

void PrintTo(const DrawingCase& c, std::ostream* out) { *out << caseName(c); }

// One line a primitive; a point's colour is written only where it changes along the shape.
std::string describe(const RecordedShape& s) {
    std::string line = kindName(s.kind);
    auto add = [&line](const std::string& word) {
        line += ' ';
        line += word;
    };
    auto point = [](const PaintVertex& p) { return number(p.x) + "," + number(p.y); };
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

class GoldenDrawings : public testing::TestWithParam<DrawingCase> {};

TEST_P(GoldenDrawings, EveryPrimitiveAsRecorded) {
    const DrawingCase& c = GetParam();
    Simulator sim;
    sim.SetLayout(c.layout);
    ASSERT_EQ(sim.LoadProgramFile(std::string(CORVANE_SOURCE_DIR) + "/examples/" + c.example + ".def"),
              Simulator::Load::Ready)
        << sim.ErrorMessage(0);
    simtest::steps(sim, c.steps);

    // The built-in colours and options, as a first start shows them.
    const ViewState defaults = ViewState::FromSettings(Settings("/nonexistent-folder/corvane.conf"));
    sim.view().colours = defaults.colours;
    sim.view().options = defaults.options;
    if (!c.select) sim.view().options.highlightSingleInstruction = false;
    sim.SelectInstruction(c.select.value_or(0), c.select.has_value());
    sim.RefreshColours();

    RecordingPainter painter;
    sim.Draw(painter);
    DrawStageCaptions(sim, painter);
    ASSERT_EQ(painter.openSaves(), 0u);
    std::string text;
    for (const RecordedShape& s : painter.shapes) text += describe(s) + "\n";
    golden::Check(std::filesystem::path("drawing") / (caseName(c) + ".txt"), text);
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenDrawings, testing::ValuesIn(cases), [](const auto& info) {
    std::string name = caseName(info.param);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// With Layout > Show Values: every primitive as above, then the values on the bold wires.
const DrawingCase valueCases[] = {
    {"every-instruction", LayoutKind::Simple, 34, {}},
    {"every-instruction", LayoutKind::Forwarding, 5, {}},
    {"load-use", LayoutKind::Hazard, 4, 4},
};

class GoldenValueDrawings : public testing::TestWithParam<DrawingCase> {};

TEST_P(GoldenValueDrawings, EveryPrimitiveAsRecorded) {
    const DrawingCase& c = GetParam();
    Simulator sim;
    sim.SetLayout(c.layout);
    ASSERT_EQ(sim.LoadProgramFile(std::string(CORVANE_SOURCE_DIR) + "/examples/" + c.example + ".def"),
              Simulator::Load::Ready);
    simtest::steps(sim, c.steps);
    const ViewState defaults = ViewState::FromSettings(Settings("/nonexistent-folder/corvane.conf"));
    sim.view().colours = defaults.colours;
    sim.view().options = defaults.options;
    sim.view().showValues = true;
    if (!c.select) sim.view().options.highlightSingleInstruction = false;
    sim.SelectInstruction(c.select.value_or(0), c.select.has_value());
    sim.RefreshColours();

    RecordingPainter painter;
    sim.Draw(painter);
    DrawStageCaptions(sim, painter);
    ASSERT_EQ(painter.openSaves(), 0u);
    std::string text;
    for (const RecordedShape& s : painter.shapes) text += describe(s) + "\n";
    golden::Check(std::filesystem::path("drawing") / ("values-" + caseName(c) + ".txt"), text);
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenValueDrawings, testing::ValuesIn(valueCases), [](const auto& info) {
    std::string name = caseName(info.param);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

}  // namespace
