// Control units and immediate blocks: decoding tables, ALU control, sign extension and shift.
#include <gtest/gtest.h>

#include <cmath>

#include "Reports.h"
#include "clock_ops.h"
#include "model/ALUControl.h"
#include "model/MainControl.h"
#include "model/MainControlPipelined.h"
#include "model/ShiftLeft2.h"
#include "model/SignExtend.h"
#include "sim/layouts/Netlist.h"

namespace {

// One instruction with the outputs of both control units: the single signals of MainControl, and
// the same signals packed into three groups for MainControlPipelined.
struct DecodeCase {
    uint32_t word;  // a whole instruction word: the input's bit range picks the opcode
    const char* instruction;
    // RegDst Branch MemToReg MemRead ALUOp MemWrite ALUSrc RegWrite
    std::array<uint64_t, 8> signals;
    // The groups pack the signals as bits. WB is RegWrite * 2 + MemToReg; MEM is MemRead * 4 +
    // MemWrite * 2 + Branch; EX is RegDst * 8 + ALUOp * 2 + ALUSrc. For add, EX is 8 + 2 * 2 + 0 =
    // 12; for lw, WB is 2 + 1 = 3 and MEM is 4.
    uint64_t wb, mem, ex;
};

// The opcode is the top six bits: 0x8C410004 >> 26 is 35, lw, and 0x1022FFFE >> 26 is 4, beq. The
// word 0 has opcode 0 like add, so a nop gets the full R-type signals, RegWrite included. An
// unknown opcode clears every signal, so it neither writes nor branches.
const DecodeCase decodeCases[] = {
    {0x00430820, "add $1, $2, $3", {1, 0, 0, 0, 2, 0, 0, 1}, 2, 0, 12},
    {0x00000000, "nop (the word 0)", {1, 0, 0, 0, 2, 0, 0, 1}, 2, 0, 12},
    {0x1022FFFE, "beq $1, $2, -2", {0, 1, 0, 0, 1, 0, 0, 0}, 0, 1, 2},
    {0x20410005, "addi $1, $2, 5", {0, 0, 0, 0, 0, 0, 1, 1}, 2, 0, 1},
    {0x8C410004, "lw $1, 4($2)", {0, 0, 1, 1, 0, 0, 1, 1}, 3, 4, 1},
    {0xAC410004, "sw $1, 4($2)", {0, 0, 0, 0, 0, 1, 1, 0}, 0, 2, 1},
    {0xFC000000, "unknown opcode 63", {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0},
    {0x08000000, "unknown opcode 2", {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0},
};

class MainControlDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(MainControlDecode, SingleCycleSignals) {
    const DecodeCase& c = GetParam();
    MainControl control(0, 0, 16, 34, "Control");
    // Ports 1 to 8 are the outputs and port 0 is the input. No signal ever has the value 77, so an
    // output the decoder skips shows up as a failure.
    for (int i = 1; i <= 8; ++i) control.setPortValue(i, 77);  // stale values must all be overwritten
    control.setPortValue(MainControl::Input, c.word);
    clockops::evaluate(control);
    // Translates the column order of the table into port indexes. The two differ: RegDst is the
    // first column but the last port.
    const int order[8] = {MainControl::RegDst, MainControl::Branch,   MainControl::MemToReg, MainControl::MemRead,
                          MainControl::ALUOp,  MainControl::MemWrite, MainControl::ALUSrc,   MainControl::RegWrite};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(control.port(order[i])->value(), c.signals[size_t(i)])
            << c.instruction << ": " << control.port(order[i])->displayName();
    }
}

// The whole instruction word is stored on the input, and the narrowed port presents only bits 26
// to 31 to the decoder. The range has to be set here, whereas MainControl's input already has it
// after construction.
TEST_P(MainControlDecode, PipelinedGroups) {
    const DecodeCase& c = GetParam();
    MainControlPipelined control(0, 0, 16, 34, "Control");
    control.setBitRange(MainControlPipelined::Input, 26, 6);  // as the pipelined layouts narrow it
    control.setPortValue(MainControlPipelined::Input, c.word);
    clockops::evaluate(control);
    EXPECT_EQ(control.port(MainControlPipelined::WB)->value(), c.wb) << c.instruction;
    EXPECT_EQ(control.port(MainControlPipelined::MEM)->value(), c.mem) << c.instruction;
    EXPECT_EQ(control.port(MainControlPipelined::EX)->value(), c.ex) << c.instruction;
}

// Both decoding tests draw on this table, so a new row must give the single signals and the packed
// groups in agreement.
INSTANTIATE_TEST_SUITE_P(Opcodes, MainControlDecode, ::testing::ValuesIn(decodeCases));

// The fatal count check comes first, because the lines after it dereference ports up to index 8.
TEST(MainControlPorts, RegDstIsIndexEightAndOutputsSitOnTheOval) {
    MainControl control(0, 0, 16, 34, "Control");
    ASSERT_EQ(control.portCount(), 9);
    EXPECT_EQ(control.port(MainControl::RegDst)->displayName(), "RegDst");
    EXPECT_EQ(control.port(MainControl::RegDst)->side(), PortSide::Bottom);
    const char* names[] = {"Input", "Branch", "MemToReg", "MemRead", "ALUOp", "MemWrite", "ALUSrc", "RegWrite"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(control.port(i)->displayName(), names[i]);
    // Positions are fractions of the box. A point on the inscribed oval satisfies (fx - 0.5)^2 +
    // (fy - 0.5)^2 = 0.25; the tolerance absorbs floating-point rounding. RegDst, index 8, is left
    // out of this loop.
    for (int i = 1; i <= 7; ++i) {
        const Link& p = *control.port(i);
        EXPECT_NEAR(std::pow(p.fx() - 0.5, 2) + std::pow(p.fy() - 0.5, 2), 0.25, 1e-12) << p.displayName();
        EXPECT_TRUE(p.isControl() && p.showsLabel()) << p.displayName();
        EXPECT_EQ(p.isPcPath(), i == MainControl::Branch) << p.displayName();
    }
    EXPECT_DOUBLE_EQ(control.port(MainControl::Branch)->labelDy(), 0.895);
    // The bit field is read through InputLink, so the port is cast down; this holds because index
    // 0 is an input.
    const auto& in = static_cast<const InputLink&>(*control.port(MainControl::Input));
    EXPECT_EQ(in.lowBit(), 26);
    EXPECT_EQ(in.bitCount(), 6);
    EXPECT_TRUE(control.isControl());
    EXPECT_EQ(control.typeCode(), 2);
}

// One row of the ALU control table; expected is the operation code that the ALU takes on its
// Control input, such as 2 for add and 6 for subtract.
struct AluControlCase {
    uint64_t aluOp, function, expected;
    bool report;
    const char* why;
};

class AluControlDecode : public ::testing::TestWithParam<AluControlCase> {};

// The output starts at 9, a code no row expects, so even the code 0 must really be written. That
// includes the reported rows: unlike Mux3, this unit replaces its output when the input is
// invalid.
TEST_P(AluControlDecode, OperationCode) {
    const AluControlCase& c = GetParam();
    ALUControl control(0, 0, 10, 8, "   ALU\nControl");
    control.setPortValue(ALUControl::Output, 9);
    control.setPortValue(ALUControl::ALUOp, c.aluOp);
    control.setPortValue(ALUControl::Function, c.function);
    unittest::Reports reports;
    control.setDiagnostics(&reports.sink);
    testing::internal::CaptureStdout();
    clockops::evaluate(control);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "reports go to the sink only";
    EXPECT_EQ(control.port(ALUControl::Output)->value(), c.expected) << c.why;
    EXPECT_EQ(reports.text, c.report ? "Invalid Input: ComponentID: " + std::to_string(control.id) + "\n" : "")
        << c.why;
}

// The function field matters only when ALUOp is 2: with ALUOp 0, function 42 still gives 2 and not
// the 7 of slt. An unknown function quietly gives 0, while an unknown ALUOp gives 0 and a report.
// 0x100000001 is cut to 1 and so subtracts.
INSTANTIATE_TEST_SUITE_P(
    Table, AluControlDecode,
    ::testing::Values(AluControlCase{0, 42, 2, false, "lw/sw/addi add whatever the function field"},
                      AluControlCase{1, 32, 6, false, "beq subtracts"}, AluControlCase{2, 32, 2, false, "add"},
                      AluControlCase{2, 34, 6, false, "sub"}, AluControlCase{2, 36, 0, false, "and"},
                      AluControlCase{2, 37, 1, false, "or"}, AluControlCase{2, 42, 7, false, "slt"},
                      AluControlCase{2, 0, 0, false, "nop's function 0 gives and"},
                      AluControlCase{2, 33, 0, false, "unknown function: and, no report"},
                      AluControlCase{3, 32, 0, true, "ALUOp 3 is reported and gives and"},
                      AluControlCase{0xFFFFFFFF, 32, 0, true, "ALUOp -1 is reported"},
                      AluControlCase{0x100000001ull, 32, 6, false, "only the low 32 bits of ALUOp count"}));

// Reports are not merged: the second evaluation sees the same bad input and must send its line
// again.
TEST(AluControlReport, OneLinePerEvaluation) {
    ALUControl control(0, 0, 10, 8, "");
    control.setPortValue(ALUControl::ALUOp, 3);
    unittest::Reports reports;
    control.setDiagnostics(&reports.sink);
    clockops::evaluate(control);
    clockops::evaluate(control);
    const std::string line = "Invalid Input: ComponentID: " + std::to_string(control.id) + "\n";
    EXPECT_EQ(reports.text, line + line);
}

// The extended value has two roles: it is the expected output of the first block and the input of
// the second.
struct ImmediateCase {
    uint64_t in, extended, shifted;
};

class Immediate : public ::testing::TestWithParam<ImmediateCase> {};

// The two blocks are not wired together. The shifter is fed the expected value from the table, so
// a fault in the extension cannot also fail the shift check.
TEST_P(Immediate, SignExtendAndShiftLeft2) {
    const ImmediateCase& c = GetParam();
    SignExtend ext(0, 0, 6, 10, "  Sign\nExtend");
    ext.setPortValue(SignExtend::Input, c.in);
    clockops::evaluate(ext);
    EXPECT_EQ(ext.port(SignExtend::Output)->value(), c.extended) << std::hex << c.in;

    ShiftLeft2 shift(0, 0, 9, 15, "Shift\n Left\n  2", false);
    shift.setPortValue(ShiftLeft2::Input, c.extended);
    clockops::evaluate(shift);
    EXPECT_EQ(shift.port(ShiftLeft2::Output)->value(), c.shifted) << std::hex << c.extended;
}

// For 0x8000 bit 15 is set, so the upper half fills with ones; 0xFFFF8000 shifted by 2 is
// 0x3FFFE0000, of which the low 32 bits are 0xFFFE0000. The last row has bit 15 clear but higher
// bits set: those pass through the extension unchanged, and the shift pushes the top two out,
// leaving 4.
INSTANTIATE_TEST_SUITE_P(Values, Immediate,
                         ::testing::Values(ImmediateCase{0x8000, 0xFFFF8000, 0xFFFE0000},
                                           ImmediateCase{0x7FFF, 0x7FFF, 0x1FFFC},
                                           ImmediateCase{0xFFFF, 0xFFFFFFFF, 0xFFFFFFFC}, ImmediateCase{0, 0, 0},
                                           ImmediateCase{0xC0000001, 0xC0000001, 4}));

// The 16-bit mark on the input is what makes a negative immediate print as negative before it is
// extended. The names 16 and 32 are drawn as labels.
TEST(ImmediatePorts, SignExtendInputIsShownAsSigned16) {
    SignExtend ext(0, 0, 6, 10, "");
    EXPECT_TRUE(ext.port(SignExtend::Input)->isSigned16());
    EXPECT_EQ(ext.port(SignExtend::Input)->displayName(), "16");
    EXPECT_EQ(ext.port(SignExtend::Output)->displayName(), "32");
    EXPECT_TRUE(ext.port(SignExtend::Input)->showsLabel());
    EXPECT_FALSE(ext.isControl());
    ShiftLeft2 shift(0, 0, 9, 15, "", true);
    EXPECT_TRUE(shift.isPcPath());
    EXPECT_EQ(shift.typeCode(), 5);
}

}  // namespace
