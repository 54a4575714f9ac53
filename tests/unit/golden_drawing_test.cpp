// Everything the datapath drawing asks a painter for, one primitive a line, against
// tests/golden/drawing: every wire's points, colour and width, so a single wire drawn in
// the wrong colour or weight fails where a picture comparison could let it pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "Golden.h"
#include "ShapeText.h"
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

void PrintTo(const DrawingCase& c, std::ostream* out) { *out << caseName(c); }

// Every primitive the example draws after its steps, with the built-in colours and options as a
// first start shows them, the values on the bold wires too with Show Values.
std::string recordedDrawing(const DrawingCase& c, bool showValues) {
    Simulator sim;
    sim.SetLayout(c.layout);
    EXPECT_EQ(sim.LoadProgramFile(std::string(CORVANE_SOURCE_DIR) + "/examples/" + c.example + ".def"),
              Simulator::Load::Ready)
        << sim.ErrorMessage(0);
    simtest::steps(sim, c.steps);
    const ViewState defaults = ViewState::FromSettings(Settings("/nonexistent-folder/corvane.conf"));
    sim.view().colours = defaults.colours;
    sim.view().options = defaults.options;
    sim.view().showValues = showValues;
    if (!c.select) sim.view().options.highlightSingleInstruction = false;
    sim.SelectInstruction(c.select.value_or(0), c.select.has_value());
    sim.RefreshColours();

    RecordingPainter painter;
    sim.Draw(painter);
    DrawStageCaptions(sim, painter);
    EXPECT_EQ(painter.openSaves(), 0u);
    std::string text;
    for (const RecordedShape& s : painter.shapes) text += shapetext::describe(s) + "\n";
    return text;
}

class GoldenDrawings : public testing::TestWithParam<DrawingCase> {};

TEST_P(GoldenDrawings, EveryPrimitiveAsRecorded) {
    const DrawingCase& c = GetParam();
    golden::Check(std::filesystem::path("drawing") / (caseName(c) + ".txt"), recordedDrawing(c, false));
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
    golden::Check(std::filesystem::path("drawing") / ("values-" + caseName(c) + ".txt"), recordedDrawing(c, true));
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenValueDrawings, testing::ValuesIn(valueCases), [](const auto& info) {
    std::string name = caseName(info.param);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

}  // namespace
