// Pop-up texts, areas and hits for points of the drawing, in every layout and number format.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "model/ALU.h"
#include "model/IDEXReg.h"
#include "model/InstructionMemory.h"
#include "model/Registers.h"
#include "sim/Popup.h"
#include "sim_support.h"

using namespace simtest;

namespace {

// Values written out here by the C library, not by FormatValue.
std::string Shown(int64_t v, NumberFormat format, int width = 32) {
    switch (format) {
    case NumberFormat::Decimal: return std::to_string(v);
    case NumberFormat::Hexadecimal: {
        char text[24];
        // Writes a sign and the magnitude, not two's complement: -42 becomes "-2A".
        std::snprintf(text, sizeof text, "%s%llX", v < 0 ? "-" : "", static_cast<unsigned long long>(v < 0 ? -v : v));
        return text;
    }
    case NumberFormat::Binary: {
        // Binary, unlike hexadecimal, shows two's complement, cut to the lowest width bits: -3
        // with width 16 is fourteen ones, then "01".
        std::string bits = std::bitset<32>(uint64_t(v)).to_string().substr(size_t(32 - width));
        // Strips leading zeros, so 12 becomes "1100". For zero, find returns npos and the minimum
        // with size() - 1 leaves a single "0".
        bits.erase(0, std::min(bits.find('1'), bits.size() - 1));
        return bits;
    }
    }
    return "?";
}

// "addi $5, $6, -3" written out by its fields.
constexpr uint32_t AddiWord = (8u << 26) | (6u << 21) | (5u << 16) | 0xFFFDu;

// The order is that of the word's bits: operation, rs, rt, immediate, in decimal "8, 6, 5, -3".
// Only the immediate needs a width, since it is negative and has 16 bits; the others are positive
// and lose their leading zeros anyway.
std::string AddiFields(NumberFormat f) {
    return Shown(8, f) + ", " + Shown(6, f) + ", " + Shown(5, f) + ", " + Shown(-3, f, 16);
}

// One half of a pipeline register, top to bottom; of ports at one height the higher index.
std::string RegisterHalf(const Component& reg, bool inputs, NumberFormat f) {
    // Sorted from the greatest height down. Assigning through the key lets a later port replace an
    // earlier one at the same height, which is how the higher index wins.
    std::map<double, const Link*, std::greater<>> byHeight;
    for (int i = 0; i < reg.portCount(); ++i)
        if (const Link* p = reg.port(i); p && p->isOutput() != inputs) byHeight[p->fy()] = p;
    std::string text = inputs ? "Inputs" : "Outputs";
    for (const auto& [fy, p] : byHeight) {
        text += '\n';
        // Takes the low 32 bits as a signed number, so a stored 0xFFFFFFFF is expected as -1.
        text += Shown(int32_t(uint32_t(p->value())), f);
    }
    return text;
}

// A point on the port's wire end outside every box, where a pop-up is the port's.
std::optional<std::pair<int, int>> FreePointOn(const Simulator& sim, const Link& port) {
    // Bounds 1 and 0 are the lower and upper y, 2 and 3 the lower and upper x, all inclusive.
    // PortAt is asked as well because the wire ends of two ports may overlap, and then the point
    // could belong to the other one.
    for (int y = port.hitBound(1); y <= port.hitBound(0); ++y)
        for (int x = port.hitBound(2); x <= port.hitBound(3); ++x)
            if (!sim.ComponentAt(x, y) && sim.PortAt(x, y) == &port) return std::pair{x, y};
    return std::nullopt;
}

// For ports that must have a free point. Without one the test is marked as failed but goes on with
// (0, 0), so the missing optional is never dereferenced.
std::pair<int, int> PointOn(const Simulator& sim, const Link& port) {
    const auto point = FreePointOn(sim, port);
    if (!point) ADD_FAILURE() << "no free point on " << port.displayName();
    return point.value_or(std::pair{0, 0});
}

std::pair<int, int> Middle(const Component& c) { return {int(c.x) + c.boxWidth() / 2, int(c.y) + c.boxHeight() / 2}; }

// Each test runs once for each pair of layout and number format. It starts with the addi just
// fetched, changes ports or options by hand, and asks through At, which reads both afresh at each
// call.
class Popups : public ::testing::TestWithParam<std::tuple<LayoutKind, NumberFormat>> {
protected:
    void SetUp() override {
        loadProgram(sim, layout(), "nop\naddi $5, $6, -3\n");
        auto& memory = static_cast<InstructionMemory&>(named(sim, "instructionMemory"));
        // The layouts need different numbers of steps until the second instruction, at address 4,
        // is fetched, so the loop watches the memory rather than counting. The bound of 20 turns a
        // fetch that never comes into a failure instead of a hang.
        for (int i = 0; i < 20 && memory.lastAddressSeen() != 4; ++i) sim.Step();
        ASSERT_EQ(memory.lastAddressSeen(), 4u);
        options.numberFormat = format();
    }
    LayoutKind layout() const { return std::get<0>(GetParam()); }
    NumberFormat format() const { return std::get<1>(GetParam()); }
    std::optional<Popup> At(std::pair<int, int> point) const {
        return PopupAt(sim, point.first, point.second, options);
    }

    Simulator sim;
    DisplayOptions options;
};

}  // namespace

TEST_P(Popups, PortsShowTheirNameAndValue) {
    Component& registers = named(sim, "registers");
    // Ports hold raw bits; the pop-up must show them as the signed -42, not as 4294967254.
    registers.setPortValue(Registers::ReadData1, uint32_t(-42));
    registers.setPortValue(Registers::ReadReg1, 26u << 21);  // Read Reg 1 reads bits 21..25
    for (auto [index, text] :
         {std::pair{5, "Read Data 1: " + Shown(-42, format())}, std::pair{2, "Read Reg 1: " + Shown(26, format())}}) {
        const Link& port = *registers.port(index);
        const std::optional<Popup> popup = At(PointOn(sim, port));
        ASSERT_TRUE(popup && !popup->empty()) << text;
        EXPECT_EQ(popup->text, text);
        // A pop-up names either the port or the component it belongs to, and the other pointer is
        // null.
        EXPECT_EQ(popup->port, &port);
        EXPECT_EQ(popup->component, nullptr);
        EXPECT_EQ(popup->lineWidth, 100);
        // WorldRect takes left, lower y, right, upper y, hence the mixed order of the bounds.
        EXPECT_EQ(popup->area, (WorldRect{port.hitBound(2), port.hitBound(1), port.hitBound(3), port.hitBound(0)}));
    }
}

TEST_P(Popups, PartsListTheirPortsInTheirBox) {
    Component& alu = named(sim, "alu");
    // The values are written straight to the ports and no step follows, so the text can only come
    // from what the ports hold now, in the order of their indexes.
    alu.setPortValue(ALU::Input1, uint32_t(-7));
    alu.setPortValue(ALU::Input2, 12);
    alu.setPortValue(ALU::Control, 6);
    alu.setPortValue(ALU::Result, uint32_t(-19));
    alu.setPortValue(ALU::Zero, 0);
    const std::optional<Popup> popup = At(Middle(alu));
    ASSERT_TRUE(popup && !popup->empty());
    const NumberFormat f = format();
    EXPECT_EQ(popup->text, "Input1: " + Shown(-7, f) + "\nInput2: " + Shown(12, f) + "\nControl: " + Shown(6, f) +
                               "\nResult: " + Shown(-19, f) + "\nZero: " + Shown(0, f));
    EXPECT_EQ(popup->component, &alu);
    EXPECT_EQ(popup->port, nullptr);
    EXPECT_EQ(popup->lineWidth, 500);
    const int X = int(alu.x), Y = int(alu.y);
    EXPECT_EQ(popup->area, (WorldRect{X, Y, X + alu.boxWidth(), Y + alu.boxHeight()}));
}

TEST_P(Popups, TheInstructionMemoryShowsItsWordWholeOrInFields) {
    const Component& memory = named(sim, "instructionMemory");
    const NumberFormat f = format();
    const std::string whole = Shown(AddiWord, f), fields = AddiFields(f);
    // Makes sure the fetched word is 0x20C5FFFD before its texts are compared; otherwise a wrong
    // fetch would look like a wrong pop-up.
    ASSERT_EQ(memory.port(InstructionMemory::Instruction)->value(), AddiWord);
    // The same option must govern both the memory's own pop-up and that of its Instruction port.
    for (bool split : {true, false}) {
        SCOPED_TRACE(split ? "fields" : "whole words");
        options.showInstructionsInFields = split;
        const std::optional<Popup> part = At(Middle(memory));
        ASSERT_TRUE(part && part->component == &memory);
        EXPECT_EQ(part->text, "Address: " + Shown(4, f) + "\nInstruction: " + (split ? fields : whole));
        const std::optional<Popup> port = At(PointOn(sim, *memory.port(InstructionMemory::Instruction)));
        ASSERT_TRUE(port && port->port == memory.port(InstructionMemory::Instruction));
        EXPECT_EQ(port->text, "Instruction: " + (split ? fields : whole));
    }
}

// The pipelined layouts only: the single-cycle layout has no pipeline registers.
class RegisterPopups : public Popups {};

TEST_P(RegisterPopups, APipelineRegisterShowsTheHalfUnderTheMouse) {
    Component& idEx = named(sim, "idEx");
    // A different value for each port, negative up to index 10 (-30) and positive from 11 (7), so
    // two ports swapped in the text would show.
    for (int i = 0; i < idEx.portCount(); ++i) idEx.setPortValue(i, uint32_t(i * 37 - 400));
    const int X = int(idEx.x), Y = int(idEx.y), W = idEx.boxWidth(), H = idEx.boxHeight(), middle = X + W / 2;
    // One point just inside each outer edge and one just left of the middle. The first two must
    // give the same half and the same area, which shows that the border lies at the middle.
    for (auto [x, inputs, area] : {std::tuple{X + 1, true, WorldRect{X, Y, middle, Y + H}},
                                   std::tuple{middle - 1, true, WorldRect{X, Y, middle, Y + H}},
                                   std::tuple{X + W - 1, false, WorldRect{middle, Y, X + W, Y + H}}}) {
        SCOPED_TRACE(x);
        const std::optional<Popup> popup = At({x, Y + H / 2});
        ASSERT_TRUE(popup && popup->component == &idEx);
        EXPECT_EQ(popup->text, RegisterHalf(idEx, inputs, format()));
        EXPECT_EQ(popup->area, area);
    }
    // Its ports show the value alone.
    const Link& out = *idEx.port(IDEXReg::RdOut);
    const std::optional<Popup> port = At(PointOn(sim, out));
    ASSERT_TRUE(port && port->port == &out);
    EXPECT_EQ(port->text, Shown(int32_t(uint32_t(out.value())), format()));
}

TEST_P(Popups, HiddenLinesAndPopupsOffShowNothing) {
    const Component& control = named(sim, "control");
    const Component& pcAdder = named(sim, "pcAdder");
    // A control line's end that lies outside every box.
    std::optional<std::pair<int, int>> onControlLine;
    // Takes the first control port that has a free point. Ports on the PC path are passed over
    // because showPcLines is a switch of its own, tested separately below.
    for (const Component* c : sim.components())
        for (int i = 0; i < c->portCount() && !onControlLine; ++i)
            if (const Link* p = c->port(i); p && p->isControl() && !p->isPcPath()) onControlLine = FreePointOn(sim, *p);
    ASSERT_TRUE(onControlLine.has_value());
    const auto onLine = *onControlLine;

    // Both pop-ups must exist first, or their absence after the switch would prove nothing.
    EXPECT_TRUE(At(Middle(control)).has_value());
    EXPECT_TRUE(At(onLine).has_value());
    options.showControlLines = false;
    EXPECT_FALSE(At(Middle(control)).has_value());
    EXPECT_FALSE(At(onLine).has_value()) << "a control line";
    EXPECT_TRUE(At(Middle(named(sim, "alu"))).has_value()) << "the ALU is not a control line";
    // Put back so that the next check depends on the PC switch alone.
    options.showControlLines = true;

    ASSERT_TRUE(pcAdder.isPcPath());
    options.showPcLines = false;
    EXPECT_FALSE(At(Middle(pcAdder)).has_value());
    options.showPcLines = true;

    // Two kinds of nothing: empty space gives a pop-up without content, while a hidden part or
    // pop-ups switched off give no pop-up at all.
    const std::optional<Popup> empty = At({1, 1});
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty()) << "empty space";

    options.showPopups = false;
    for (auto point : {Middle(named(sim, "alu")), onLine, std::pair{1, 1}})
        EXPECT_FALSE(At(point).has_value()) << point.first << ", " << point.second;
}

static std::string CaseName(const ::testing::TestParamInfo<std::tuple<LayoutKind, NumberFormat>>& info) {
    // Indexed by the enumerator's number, so the names must stand in the order in which
    // NumberFormat declares its values. GoogleTest accepts only letters, digits and underscores in
    // these names, and no two may be alike.
    const char* const formats[] = {"Decimal", "Binary", "Hexadecimal"};
    return std::string(layoutName(std::get<0>(info.param))) + "_" + formats[int(std::get<1>(info.param))];
}

// Four layouts by three formats: twelve runs of each Popups test.
INSTANTIATE_TEST_SUITE_P(EveryLayoutAndFormat, Popups,
                         ::testing::Combine(::testing::Values(LayoutKind::Simple, LayoutKind::Pipelined,
                                                              LayoutKind::Forwarding, LayoutKind::Hazard),
                                            ::testing::Values(NumberFormat::Decimal, NumberFormat::Binary,
                                                              NumberFormat::Hexadecimal)),
                         CaseName);
// RegisterPopups is a suite of its own, so it needs its own instantiation; the tests written for
// Popups are not run again here.
INSTANTIATE_TEST_SUITE_P(
    PipelinedLayoutsAndFormats, RegisterPopups,
    ::testing::Combine(::testing::Values(LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard),
                       ::testing::Values(NumberFormat::Decimal, NumberFormat::Binary, NumberFormat::Hexadecimal)),
    CaseName);
