// Multiplexers, ALU and AND gate: their results, the invalid-selector report and their activity.
#include <gtest/gtest.h>

#include "Reports.h"
#include "clock_ops.h"
#include "model/ALU.h"
#include "model/AndGate.h"
#include "model/Mux.h"
#include "model/Mux3.h"
#include "model_core_fixtures.h"

namespace {

// One row of the ALU table. The inputs are 64 bits wide so that a row can carry noise above bit
// 31, while the expected result is always the 32-bit outcome.
struct AluCase {
    uint64_t a, b, control;
    uint64_t result, zero;
    const char* why;
};

class AluOperation : public ::testing::TestWithParam<AluCase> {};

// Each row gets a fresh ALU whose ports are written by hand with no wires, so nothing carries over
// from the previous row and no clock pass is needed. The 0x55 must be written before the
// evaluation, or the unknown-operation row could not tell a kept result from a fresh one.
TEST_P(AluOperation, ResultAndZero) {
    const AluCase& c = GetParam();
    ALU alu(0, 0, 10, 20, "ALU", false);
    alu.setPortValue(ALU::Result, 0x55);  // what an unknown operation must keep
    alu.setPortValue(ALU::Input1, c.a);
    alu.setPortValue(ALU::Input2, c.b);
    alu.setPortValue(ALU::Control, c.control);
    clockops::evaluate(alu);
    EXPECT_EQ(alu.port(ALU::Result)->value(), c.result) << c.why;
    EXPECT_EQ(alu.port(ALU::Zero)->value(), c.zero) << c.why;
}

// The codes exercised are 0 and, 1 or, 2 add, 6 subtract, 7 signed less-than, and 3 as an unknown
// one. Results are cut to 32 bits: 8 + 0xFFFFFFFC is 0x100000004, which leaves 4. In the row with
// high noise the low halves give 0xF0 & 0x3C = 0x30, so nothing above bit 31 may leak into the
// result.
INSTANTIATE_TEST_SUITE_P(
    Table, AluOperation,
    ::testing::Values(AluCase{0xFFFFFFFF, 1, 2, 0, 1, "add wraps to 0 and sets Zero"},
                      AluCase{8, 0xFFFFFFFC, 2, 4, 0, "sign-extended -4 added to an address"},
                      AluCase{0, 1, 6, 0xFFFFFFFF, 0, "0 - 1 wraps within 32 bits"},
                      AluCase{7, 7, 6, 0, 1, "equal operands: beq takes the branch"},
                      AluCase{0xFFFFFFFF, 0, 7, 1, 0, "-1 < 0 is signed"},
                      AluCase{0, 0xFFFFFFFF, 7, 0, 1, "0 < -1 is false"}, AluCase{5, 5, 7, 0, 1, "slt of equal values"},
                      AluCase{0x100000000ull, 0, 7, 0, 1, "2^32 reads as 0, not less than 0"},
                      AluCase{0x1F00000000ull | 0xF0, 0xFF00000000ull | 0x3C, 0, 0x30, 0,
                              "inputs present their low 32 bits"},
                      AluCase{0xF0, 0x0F, 1, 0xFF, 0, "or"},
                      AluCase{1, 2, 3, 0x55, 0, "unknown operation keeps the result"},
                      AluCase{1, 2, 0x100000002ull, 3, 0, "the control input presents its low 32 bits: add"}));

// Code 5 selects no operation, so Result stays at its initial 0. Zero was forced to 0 beforehand
// and must still turn to 1, which shows that the flag is derived from Result after the operation
// is chosen, even when nothing was computed.
TEST(AluOperationKeep, ZeroIsRecomputedFromTheKeptResult) {
    ALU alu(0, 0, 10, 20, "ALU", false);
    alu.setPortValue(ALU::Zero, 0);  // stale flag with a zero result
    alu.setPortValue(ALU::Control, 5);
    clockops::evaluate(alu);
    EXPECT_EQ(alu.port(ALU::Result)->value(), 0u);
    EXPECT_EQ(alu.port(ALU::Zero)->value(), 1u);
}

struct MuxCase {
    uint64_t control, expected;
};

class MuxSelect : public ::testing::TestWithParam<MuxCase> {};

// The control input presents its low 32 bits, so 2^32 reads as 0.
TEST_P(MuxSelect, AnyNonzeroControlSelectsInput2) {
    Mux mux(0, 0, 4, 10, "mux", false);
    mux.setPortValue(Mux::Input1, 11);
    mux.setPortValue(Mux::Input2, 22);
    mux.setPortValue(Mux::Control, GetParam().control);
    clockops::evaluate(mux);
    EXPECT_EQ(mux.port(Mux::Output)->value(), GetParam().expected);
}

// Control 2 has its lowest bit clear, so a selector that looked at bit 0 alone would wrongly give
// 11 here. The last row sets bit 32 alone, which the 32-bit input drops, leaving control 0 and
// therefore 11.
INSTANTIATE_TEST_SUITE_P(Controls, MuxSelect,
                         ::testing::Values(MuxCase{0, 11}, MuxCase{1, 22}, MuxCase{2, 22},
                                           MuxCase{0x100000000ull, 11}));

// In the rows with report set, expected is 99, the value placed on the output beforehand: an
// invalid selector must leave it untouched.
struct Mux3Case {
    uint64_t control;
    uint64_t expected;
    bool report;
};

class Mux3Select : public ::testing::TestWithParam<Mux3Case> {};

// The sink has to be attached before the evaluation, because the report is sent while the mux
// evaluates. Standard output is captured around that call so that a stray print fails the test.
TEST_P(Mux3Select, SelectsOrReportsAndKeepsTheOutput) {
    const Mux3Case& c = GetParam();
    Mux3 mux(0, 0, 4, 10, "mux3");
    mux.setPortValue(Mux3::Input1, 11);
    mux.setPortValue(Mux3::Input2, 22);
    mux.setPortValue(Mux3::Input3, 33);
    mux.setPortValue(Mux3::Output, 99);
    mux.setPortValue(Mux3::Control, c.control);
    unittest::Reports reports;
    mux.setDiagnostics(&reports.sink);
    testing::internal::CaptureStdout();
    clockops::evaluate(mux);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "reports go to the sink only";
    EXPECT_EQ(mux.port(Mux3::Output)->value(), c.expected);
    // The id is read from the mux because the test does not choose it, so the expected line cannot
    // be a fixed string.
    EXPECT_EQ(reports.text, c.report ? "Invalid Input: ComponentID: " + std::to_string(mux.id) + "\n" : "");
}

// 3 is the first selector without an input, and 0xFFFFFFFF is -1 when read as a signed 32-bit
// number. 0x100000001 loses bit 32 and reads as 1, so it selects 22 and reports nothing.
INSTANTIATE_TEST_SUITE_P(Controls, Mux3Select,
                         ::testing::Values(Mux3Case{0, 11, false}, Mux3Case{1, 22, false}, Mux3Case{2, 33, false},
                                           Mux3Case{3, 99, true}, Mux3Case{0xFFFFFFFF, 99, true},
                                           Mux3Case{0x100000001ull, 22, false}));

// Mux3 has a looser activation rule than the general one. Input2 and Input3 are unconnected here,
// so the check over all inputs fails, yet the mux activates because Input1 and Control have an
// active driver.
TEST(Mux3Activity, NeedsOnlyInput1AndControl) {
    Probe source;
    source.makeActive();
    Mux3 mux(0, 0, 4, 10, "mux3");
    source.connect(Probe::Out, mux, Mux3::Input1);
    source.connect(Probe::Out, mux, Mux3::Control);
    EXPECT_FALSE(clockops::inputsValid(mux));
    testing::internal::CaptureStdout();
    clockops::evaluate(mux);
    testing::internal::GetCapturedStdout();
    // Evaluation sets only the pending flag; without this commit isActive would still read false.
    mux.commitActivity();
    EXPECT_TRUE(mux.isActive());
}

// Default validity stands in for drivers on the two inputs that count. Selector 7 is invalid, but
// the pending flag must be set all the same, so the report may not cut the evaluation short.
TEST(Mux3Activity, ReportDoesNotStopActivation) {
    Mux3 mux(0, 0, 4, 10, "mux3");
    mux.setDefaultValid(Mux3::Input1, true);
    mux.setDefaultValid(Mux3::Control, true);
    mux.setPortValue(Mux3::Control, 7);
    testing::internal::CaptureStdout();
    clockops::evaluate(mux);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(mux.isPendingActive());
}

TEST(AndGateOutput, BitwiseAndOfBothInputs) {
    AndGate gate(0, 0, 6, 6, "", false);
    // The last row separates a bitwise from a logical and: 1100 & 1010 is 1000, while a logical
    // and would give 1. The gate is reused across rows, so each evaluation must overwrite the
    // previous output.
    const uint64_t cases[][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0b1100, 0b1010, 0b1000}};
    for (const auto& c : cases) {
        gate.setPortValue(AndGate::Input1, c[0]);
        gate.setPortValue(AndGate::Input2, c[1]);
        clockops::evaluate(gate);
        EXPECT_EQ(gate.port(AndGate::Output)->value(), c[2]);
    }
    EXPECT_TRUE(gate.isControl());
    EXPECT_TRUE(gate.port(AndGate::Output)->isControl());
}

// The control flag belongs to the single port as well as to the component: this ALU is not a
// control part, yet its Zero output is a control line and its Result is not.
TEST(PortLayout, FlagsAndTypeCodesOfTheCombinationalParts) {
    ALU alu(0, 0, 10, 20, "Add", true);
    EXPECT_EQ(alu.typeCode(), 9);
    EXPECT_TRUE(alu.isPcPath());
    EXPECT_FALSE(alu.isControl());
    EXPECT_TRUE(alu.port(ALU::Zero)->isControl());
    EXPECT_FALSE(alu.port(ALU::Result)->isControl());
    EXPECT_EQ(alu.port(ALU::Control)->side(), PortSide::Bottom);
    EXPECT_DOUBLE_EQ(alu.port(ALU::Control)->fy(), 0.167);

    Mux3 mux3(0, 0, 4, 10, "");
    EXPECT_EQ(mux3.typeCode(), 1);
    EXPECT_DOUBLE_EQ(mux3.port(Mux3::Input2)->fy(), 0.5);
    EXPECT_TRUE(mux3.port(Mux3::Output)->isOutput());
    EXPECT_EQ(mux3.port(Mux3::Control)->side(), PortSide::Top);

    Mux mux(0, 0, 4, 10, "", true);
    EXPECT_EQ(mux.typeCode(), 0);
    EXPECT_TRUE(mux.isPcPath());
    EXPECT_DOUBLE_EQ(mux.labelX, 0.3);
    EXPECT_DOUBLE_EQ(mux.labelY, 0.75);
}

}  // namespace
