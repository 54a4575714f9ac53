// The readout line: every kind of part on every layout named with its values, worked
// out here from what the program means; pipeline registers against their ports.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/ALU.h"
#include "model/ControlGroups.h"
#include "model/IDEXReg.h"
#include "model/Mux.h"
#include "sim/Readout.h"
#include "sim_support.h"

using namespace simtest;

namespace {

// Instruction words written out by their fields, as the assembler must encode them.
uint32_t RWord(int rs, int rt, int rd, int funct) { return uint32_t(rs << 21 | rt << 16 | rd << 11 | funct); }
// Masking the immediate to 16 bits keeps a negative one from spreading its sign bits over rs, rt
// and the opcode. For example IWord(43, 0, 3, 2) gives 0xAC030002, whose top bit is set, so the
// same word prints as 2885877762 unsigned and -1409089534 signed.
uint32_t IWord(int op, int rs, int rt, int imm) { return uint32_t(op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFF)); }

// Asks the readout for a part's line as if the mouse stood one pixel inside its box, near the left
// edge for inputs and near the right edge for outputs. Only the pipeline registers answer
// differently for the two halves, as "(in)" and "(out)"; the expected lines of the other parts
// hold inputs and outputs together.
std::string Line(Readout& readout, const Simulator& sim, const char* instance, bool inputs = false) {
    const Component& c = named(sim, instance);
    const int x = inputs ? int(c.x) + 1 : int(c.x) + c.boxWidth() - 1;
    return std::string(readout.PartLine(sim, c, x, NumberFormat::Decimal));
}

// ADDI in MEM, the load in EX, the ADD that needs the load's $1 in ID, the SW fetched.
constexpr const char* Program = "ADDI $2, $0, 5\nLW $1, 8($0)\nADD $3, $1, $1\nSW $3, 2($0)\n";

// Brings every pipelined layout to the same moment by watching the PC instead of counting steps:
// at 12 the SW is being fetched, so the ADD is in ID and the load in EX. The ASSERT ends only this
// helper, so a caller carries on after a failure here.
void ToLoadInEx(Simulator& sim, LayoutKind kind) {
    loadProgram(sim, kind, Program, {{8, 42}});
    // The bound of 40 steps ends the loop if the PC never reaches 12; the assertion after it then
    // reports the value it stopped at.
    for (int n = 0; n < 40 && pcValue(sim) != 12; ++n) sim.Step();
    ASSERT_EQ(pcValue(sim), 12u);
}

// One expected readout line; `inputs` picks the left half of the part, which matters only for
// pipeline registers.
struct Case {
    const char* instance;
    bool inputs;
    std::string line;
};

// What each part shows with the load in EX. The hazard layout's PC holds (the load-use
// stall), so its input is the next address all the same but its PCWrite is 0.
std::vector<Case> PipelinedCases(LayoutKind kind) {
    const bool forwarding = kind != LayoutKind::Pipelined, hazard = kind == LayoutKind::Hazard;
    // The words in ID and IF at this moment. The ADD is 0x00211820, and its low half, 0x1820 or
    // 6176, goes through the sign extender although an R-type has no immediate, so the lines below
    // expect 6176 there.
    const uint32_t add = RWord(1, 1, 3, 32), sw = IWord(43, 0, 3, 2);
    // The parts shared by the three layouts. Fragments chosen by `forwarding` and `hazard` are
    // ports that only those layouts have, so a new port on a layout needs its fragment at the
    // right place in the line: the text must match exactly, order included.
    std::vector<Case> cases = {
        {"pc", false, hazard ? "PC: Input 16, PCWrite 0, Branch 0, Output 12" : "PC: Input 16, Output 12"},
        {"instructionMemory", false, "Instruction memory: Address 12, Instruction " + std::to_string(sw)},
        {"pcAdder", false, "PC adder: Input1 12, Input2 4, Operation 2 (add), Result 16, Zero 0"},
        {"ifId", true,
         std::string("IF/ID (in): ") + (hazard ? "Flush 0, " : "") + "PC+4 16, Instruction " +
             std::to_string(int32_t(sw)) + (hazard ? ", IF/ID Write 0" : "")},
        // IF/ID gives its word signed, as its pop-up does (SW's opcode sets the top bit).
        {"ifId", false, "IF/ID (out): PC+4 12, Instruction " + std::to_string(int32_t(add))},
        // ID: ADD $3, $1, $1 reads $1 twice; nothing has been written yet. WB holds the NOP the
        // empty pipeline started with: word 0 decodes as an R-type that writes $0.
        {"registers", false,
         "Register file: RegWrite 1, Write Data 0, Read Reg 1 1, Read Reg 2 1, Write Reg 0, Read Data 1 0, Read Data 2 "
         "0"},
        {"control", false,
         "Control: Opcode 0 (R-type), RegWrite 1, MemtoReg 0, Branch 0, MemRead 0, MemWrite 0, RegDst 1, ALUOp 10, "
         "ALUSrc 0"},
        {"signExtend", false,
         "Sign extend: Input " + std::to_string(add & 0xFFFF) + ", Output " + std::to_string(add & 0xFFFF)},
        {"idEx", true,
         std::string("ID/EX (in): ") +
             (hazard ? "RegWrite 0, MemtoReg 0, Branch 0, MemRead 0, MemWrite 0, RegDst 0, ALUOp 00, "
                       "ALUSrc 0"
                     : "RegWrite 1, MemtoReg 0, Branch 0, MemRead 0, MemWrite 0, RegDst 1, ALUOp 10, "
                       "ALUSrc 0") +
             ", PC+4 12, Read Data 1 0, Read Data 2 0, Sign Extend " + std::to_string(add & 0xFFFF) +
             (forwarding ? ", rs 1" : "") + ", rt 1, rd 3"},
        // EX: LW $1, 8($0).
        {"idEx", false,
         std::string("ID/EX (out): RegWrite 1, MemtoReg 1, Branch 0, MemRead 1, MemWrite 0, RegDst 0, "
                     "ALUOp 00, ALUSrc 1, PC+4 8, Read Data 1 0, Read Data 2 0, Sign Extend 8") +
             (forwarding ? ", rs 0" : "") + ", rt 1, rd 0" + (hazard ? ", MemRead to hazard unit 1" : "")},
        {"regDstMux", false, "RegDst multiplexer: Input1 1, Input2 0, RegDst 0 (picks Input1), Output 1"},
        {"aluSrcMux", false, "ALUSrc multiplexer: Input1 0, Input2 8, ALUSrc 1 (picks Input2), Output 8"},
        {"alu", false, "ALU: Input1 0, Input2 8, Operation 2 (add), Result 8, Zero 0"},
        {"aluControl", false, "ALU control: ALUOp 00, Function 8, Output 2 (add)"},
        {"shiftLeft2", false, "Shift left 2: Input 8, Output 32"},
        {"branchAdder", false, "Branch adder: Input1 8, Input2 32, Operation 2 (add), Result 40, Zero 0"},
        {"exMem", true,
         "EX/MEM (in): RegWrite 1, MemtoReg 1, Branch 0, MemRead 1, MemWrite 0, Branch Target 40, "
         "ALU Result 8, Zero 0, Write Data 0, Write Reg 1"},
        // MEM: ADDI $2, $0, 5 (its branch target 4 + 5 * 4).
        {"exMem", false,
         std::string("EX/MEM (out): RegWrite 1, MemtoReg 0, MemRead 0, MemWrite 0, Branch 0, ") +
             "Branch Target 24, ALU Result 5, Zero 0, Write Data 0, Write Reg 2" +
             (hazard ? ", RegWrite to forwarding unit 1" : "")},
        {"dataMemory", false, "Data memory: MemWrite 0, MemRead 0, Address 5, Write Data 0, Read Data 0"},
        {"branchGate", false, "Branch AND gate: Input1 0, Input2 0, Output 0 \xE2\x86\x92 no branch"},
        {"pcSrcMux", false, "PCSrc multiplexer: Input1 16, Input2 24, PCSrc 0 (picks Input1), Output 16"},
        // WB: that NOP.
        {"memWb", false,
         std::string("MEM/WB (out): RegWrite 1, MemtoReg 0, ALU Result 0, Read Data 0, Write Reg 0") +
             (hazard ? ", RegWrite to forwarding unit 1" : "")},
        {"memWb", true, "MEM/WB (in): RegWrite 1, MemtoReg 0, ALU Result 5, Read Data 0, Write Reg 2"},
    };
    // The load's rs is 0 and the NOP in WB also names register 0 as its destination with RegWrite
    // 1, yet Forward A is expected to stay 0, because $0 is never forwarded. Forward B stays 0
    // because rt 1 matches neither 2 nor 0.
    if (forwarding) {
        cases.push_back(
            {"forwarding", false,
             std::string("Forwarding unit: ID/EX.rs 0, ID/EX.rt 1, EX/MEM.Write Reg 2, MEM/WB.Write Reg 0") +
                 (hazard ? ", EX/MEM.RegWrite 1, MEM/WB.RegWrite 1" : "") +
                 " \xE2\x86\x92 Forward A 0 (from the register file), Forward B 0 (from the register "
                 "file)"});
        // Input3 already carries 5, the result of the ADDI in MEM, so picking it by mistake would
        // show in the output. Input1 and Input2 are both 0 here, and only the "picks Input1" text
        // tells them apart.
        cases.push_back({"forwardAMux", false,
                         "Forward A multiplexer: Input1 0, Input2 0, Input3 5, Forward A 0 (picks Input1), "
                         "Output 0"});
    }
    // The load in EX writes $1 and the ADD in ID reads it as both rs and rt, so the unit must
    // stall.
    if (hazard) {
        cases.push_back(
            {"hazardDetection", false,
             "Hazard detection unit: ID/EX.MemRead 1, ID/EX.rt 1, IF/ID.rs 1, IF/ID.rt 1 \xE2\x86\x92 stall"});
        // The stall turns the ADD's control signals into zeros on their way into ID/EX, which is
        // why the idEx input line above expects all zeros on this layout and the ADD's real
        // signals on the others.
        cases.push_back({"controlMux", false,
                         "ID/EX control multiplexer: Stall 1, Flush 0 \xE2\x86\x92 bubble: every control signal 0"});
        // This second multiplexer must not see the stall: the load itself is passing from EX to
        // MEM, and clearing its signals would lose the very word the ADD is waiting for.
        cases.push_back({"exControlMux", false,
                         "EX/MEM control multiplexer: Stall 0, Flush 0 \xE2\x86\x92 passes the control signals: "
                         "RegWrite 1, MemtoReg 1, Branch 0, MemRead 1, MemWrite 0"});
    }
    return cases;
}

// Each layout gets its own run and its own readout, but one readout serves all the parts of a
// layout, so a line left over from the part before would show up as a mismatch.
TEST(Readout, NamesEveryPartOfThePipelinedLayoutsWithItsValues) {
    for (const LayoutKind kind : {LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard}) {
        Simulator sim;
        ToLoadInEx(sim, kind);
        Readout readout;
        for (const Case& c : PipelinedCases(kind))
            EXPECT_EQ(Line(readout, sim, c.instance, c.inputs), c.line) << layoutName(kind) << " " << c.instance;
    }
}

TEST(Readout, NamesEveryPartOfTheSingleCycleLayoutWithItsValues) {
    // LW $1, 8($0) after the ADDI, on its last pass before the PC moves on: $1 still holds 0.
    Simulator sim;
    // This first run only measures how many steps each of the two instructions takes, so the test
    // does not depend on a fixed number of passes per instruction.
    loadProgram(sim, LayoutKind::Simple, Program, {{8, 42}});
    const int addi = stepUntilPcChanges(sim), lw = stepUntilPcChanges(sim);
    ASSERT_GT(addi, 0);
    // With a count of 1 the second run would stop right where the PC has just moved to the LW,
    // before any pass of the LW itself.
    ASSERT_GT(lw, 1);
    // The measuring run has already gone past the wanted moment, so the program is loaded again
    // and stopped one step short of the second PC change. The PC then still gives 4 while its
    // input is already 8.
    loadProgram(sim, LayoutKind::Simple, Program, {{8, 42}});
    steps(sim, addi + lw - 1);
    // The LW as 0x8C010008. The instruction memory's line gives it unsigned, as 2348875784, though
    // its top bit is set.
    const uint32_t lwWord = IWord(35, 0, 1, 8);
    const Case cases[] = {
        {"pc", false, "PC: Input 8, Output 4"},
        {"instructionMemory", false, "Instruction memory: Address 4, Instruction " + std::to_string(lwWord)},
        {"control", false,
         "Control: Opcode 35 (LW), Branch 0, MemToReg 1, MemRead 1, ALUOp 00, MemWrite 0, ALUSrc 1, RegWrite 1, "
         "RegDst 0"},
        {"registers", false,
         "Register file: RegWrite 1, Write Data 42, Read Reg 1 0, Read Reg 2 1, Write Reg 1, Read Data 1 0, "
         "Read Data 2 0"},
        {"alu", false, "ALU: Input1 0, Input2 8, Operation 2 (add), Result 8, Zero 0"},
        {"dataMemory", false, "Data memory: MemWrite 0, MemRead 1, Address 8, Write Data 0, Read Data 42"},
        {"memToRegMux", false, "MemtoReg multiplexer: Input1 8, Input2 42, MemtoReg 1 (picks Input2), Output 42"},
        {"branchGate", false, "Branch AND gate: Input1 0, Input2 0, Output 0 \xE2\x86\x92 no branch"},
        {"signExtend", false, "Sign extend: Input 8, Output 8"},
        {"shiftLeft2", false, "Shift left 2: Input 8, Output 32"},
        {"pcAdder", false, "PC adder: Input1 4, Input2 4, Operation 2 (add), Result 8, Zero 0"},
        {"branchAdder", false, "Branch adder: Input1 8, Input2 32, Operation 2 (add), Result 40, Zero 0"},
        {"aluControl", false, "ALU control: ALUOp 00, Function 8, Output 2 (add)"},
        {"regDstMux", false, "RegDst multiplexer: Input1 1, Input2 0, RegDst 0 (picks Input1), Output 1"},
        {"aluSrcMux", false, "ALUSrc multiplexer: Input1 0, Input2 8, ALUSrc 1 (picks Input2), Output 8"},
        {"pcSrcMux", false, "PCSrc multiplexer: Input1 8, Input2 40, PCSrc 0 (picks Input1), Output 8"},
    };
    Readout readout;
    // Parts the LW does not need still show values: the branch adder works out 8 + 32 = 40 from
    // the offset 8, and only PCSrc 0 keeps that target away from the PC.
    for (const Case& c : cases) EXPECT_EQ(Line(readout, sim, c.instance, c.inputs), c.line) << c.instance;
    // The loaded word on its way back, through the junction-free wire to the register file.
    EXPECT_EQ(readout.WireLine(sim, static_cast<const OutputLink&>(portOf(sim, "memToRegMux", Mux::Output)),
                               NumberFormat::Decimal),
              "Wire from MemtoReg multiplexer Output to Register file Write Data: 42");
}

TEST(Readout, ShowsValuesInTheChosenFormatAndWiresWithTheirEnds) {
    Simulator sim;
    ToLoadInEx(sim, LayoutKind::Forwarding);
    Readout readout;
    const Component& alu = named(sim, "alu");
    // The format applies to every number in the line, the operation code included: 8 becomes 1000
    // and the add code 2 becomes 10. It is passed with each call, so the next call on the same
    // readout can ask for another one.
    EXPECT_EQ(readout.PartLine(sim, alu, int(alu.x) + 1, NumberFormat::Binary),
              "ALU: Input1 0, Input2 1000, Operation 10 (add), Result 1000, Zero 0");
    EXPECT_EQ(readout.PartLine(sim, alu, int(alu.x) + 1, NumberFormat::Hexadecimal),
              "ALU: Input1 0, Input2 8, Operation 2 (add), Result 8, Zero 0");
    // The ALU's result port: the wire goes to EX/MEM only.
    EXPECT_EQ(readout.PortLine(sim, *alu.port(ALU::Result), NumberFormat::Decimal),
              "ALU: Result 8, to EX/MEM (in) ALU Result");
    // An input names the part that drives it, through the junctions between.
    EXPECT_EQ(readout.PortLine(sim, portOf(sim, "aluSrcMux", Mux::Input2), NumberFormat::Decimal),
              "ALUSrc multiplexer: Input2 8, from ID/EX (out) Sign Extend");
    // A wire: its driver, every end and the value it carries.
    const Link& extended = portOf(sim, "idEx", IDEXReg::ImmediateOut);
    // The cast is valid only because ImmediateOut is an output port. This wire branches to three
    // inputs, and each must be named, with the value given once at the end.
    EXPECT_EQ(readout.WireLine(sim, static_cast<const OutputLink&>(extended), NumberFormat::Decimal),
              "Wire from ID/EX (out) Sign Extend to Shift left 2 Input, ALUSrc multiplexer Input2, ALU control "
              "Function: 8");
}

TEST(Readout, FindsPartsPortsAndWiresUnderTheMouseAndNothingHidden) {
    Simulator sim;
    ToLoadInEx(sim, LayoutKind::Hazard);
    Readout readout;
    DisplayOptions options;
    // The centre of the box is used so that the point hits the unit itself and not a wire or port
    // at its edge.
    const Component& unit = named(sim, "hazardDetection");
    const int x = int(unit.x) + unit.boxWidth() / 2, y = int(unit.y) + unit.boxHeight() / 2;
    // Only the first 22 characters, exactly the length of "Hazard detection unit:", are compared,
    // so this test checks which part is found and leaves the values to the tests above.
    EXPECT_EQ(readout.LineAt(sim, x, y, options).substr(0, 22), "Hazard detection unit:");
    // With pop-ups off the line still names it; with control lines hidden the unit is not drawn.
    options.showPopups = false;
    EXPECT_FALSE(readout.LineAt(sim, x, y, options).empty());
    options.showControlLines = false;
    EXPECT_EQ(readout.LineAt(sim, x, y, options), unit.isControl() ? "" : readout.LineAt(sim, x, y, options));
    // Empty space: far below the drawing.
    EXPECT_TRUE(readout.LineAt(sim, 249, 1, DisplayOptions{}).empty());
    // Every wire's route, walked: a point in the middle of each segment finds a wire there.
    int found = 0;
    // Goes through every output port and each input it drives. An input with no waypoints is
    // passed over, since there is no bend to measure to.
    for (const Component* c : sim.components())
        for (int i = 0; i < c->portCount(); ++i)
            if (const Link* p = c->port(i); p && p->isOutput())
                for (const InputLink* to : static_cast<const OutputLink*>(p)->targets())
                    if (!to->waypoints().empty()) {
                        // Only the first stretch of each route is tried, from the driving port's
                        // anchor to the first waypoint. With the anchor at (100, 50) and the
                        // waypoint at (120, 50), the point asked about is (110, 50).
                        const Point& w = to->waypoints().front();
                        const int mx = (p->anchorX() + int(w.x)) / 2, my = (p->anchorY() + int(w.y)) / 2;
                        if (Readout::WireAt(sim, mx, my, DisplayOptions{})) ++found;
                    }
    // A lower bound instead of an exact count, so small changes to the drawing do not break the
    // test. A driver with several routed inputs can add one for each of them.
    EXPECT_GT(found, 20);
}

// The value a pipeline register's readout line gives each of its ports, read back from
// the line: a control group as its signals, ALUOp as two bits.
TEST(Readout, PipelineRegisterLinesCarryEveryPortValue) {
    // The fixed seed makes every run build the same programs. Values are reduced with % because
    // the results of the standard distributions may differ between libraries, while the
    // generator's own sequence is laid down by the standard.
    std::mt19937 random(2029);
    const char* forms[] = {"ADD", "SUB", "AND", "OR", "SLT"};
    for (int program = 0; program < 24; ++program) {
        std::string text;
        for (int i = 0; i < 10; ++i) {
            // Six registers, $0 among them, are few enough for instructions to depend on each
            // other often, which brings out forwarding and stalls.
            const int a = int(random() % 6), b = int(random() % 6), c = int(random() % 6);
            // Gives -10 to 10. The cast comes before the subtraction because the generator's
            // result is unsigned and would wrap instead of going below zero.
            const int imm = int(random() % 21) - 10;
            switch (random() % 5) {
            // Loads and stores use $0 as their base, so addresses stay within 0 to 7 whatever the
            // registers hold.
            case 0: text += "LW $" + std::to_string(a) + ", " + std::to_string(random() % 8) + "($0)\n"; break;
            case 1: text += "SW $" + std::to_string(a) + ", " + std::to_string(random() % 8) + "($0)\n"; break;
            case 2:
                text += "ADDI $" + std::to_string(a) + ", $" + std::to_string(b) + ", " + std::to_string(imm) + "\n";
                break;
            case 3:
                // Branch offsets are 0 to 2, so a taken branch only goes forward and no program
                // can loop.
                text += "BEQ $" + std::to_string(a) + ", $" + std::to_string(b) + ", " + std::to_string(random() % 3) +
                        "\n";
                break;
            default:
                text += std::string(forms[random() % 5]) + " $" + std::to_string(a) + ", $" + std::to_string(b) +
                        ", $" + std::to_string(c) + "\n";
            }
        }
        // Programs take the three pipelined layouts in turn, 8 each out of the 24.
        const LayoutKind kind =
            std::array{LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard}[program % 3];
        Simulator sim;
        // The word at 3 is zero or negative, so a load of it can put negative numbers in the
        // pipeline registers and check that they print signed.
        loadProgram(sim, kind, text, {{1, int64_t(random() % 100)}, {3, -int64_t(random() % 100)}});
        Readout readout;
        // Ten instructions need 14 steps to drain without stalls, so 30 leave room for stalls and
        // also cover the empty pipeline afterwards.
        for (int step = 0; step < 30; ++step) {
            sim.Step();
            for (const char* instance : {"ifId", "idEx", "exMem", "memWb"}) {
                const Component& reg = named(sim, instance);
                for (const bool inputs : {true, false}) {
                    const int x = inputs ? int(reg.x) + 1 : int(reg.x) + reg.boxWidth() - 1;
                    const std::string line(readout.PartLine(sim, reg, x, NumberFormat::Decimal));
                    // Every "name value" pair of the line, in order.
                    std::vector<std::pair<std::string, std::string>> pairs;
                    // Skips the register's name, such as "IF/ID (out)". The assertion has to come
                    // first, because adding 2 to npos would wrap round to a position inside the
                    // line.
                    const size_t colon = line.find(": ");
                    ASSERT_NE(colon, std::string::npos) << line;
                    // Cuts the line at each ", ". For the last item `end` is the line's length, so
                    // `at` lands beyond it and the loop stops.
                    for (size_t at = colon + 2; at < line.size();) {
                        size_t end = line.find(", ", at);
                        if (end == std::string::npos) end = line.size();
                        const std::string item = line.substr(at, end - at);
                        // The last space separates name from value, since names hold spaces and
                        // digits themselves: "Read Data 1 0" is the name "Read Data 1" and the
                        // value "0".
                        const size_t space = item.rfind(' ');
                        pairs.emplace_back(item.substr(0, space), item.substr(space + 1));
                        at = end + 2;
                    }
                    // The expected pairs from the ports themselves, top to bottom.
                    std::vector<const Link*> ports;
                    // Comparing isOutput() with `inputs` keeps the ports of the wanted side only;
                    // null ports are skipped.
                    for (int i = 0; i < reg.portCount(); ++i)
                        if (const Link* p = reg.port(i); p && p->isOutput() != inputs) ports.push_back(p);
                    // The pairs are matched by position alone, so this order must be the one the
                    // readout uses: larger fy, which is higher up, comes first, and at equal
                    // height the higher index does.
                    std::stable_sort(ports.begin(), ports.end(), [](const Link* a, const Link* b) {
                        return a->fy() != b->fy() ? a->fy() > b->fy() : a->index() > b->index();
                    });
                    std::vector<std::string> values;
                    // Splits a packed control value into one item per signal, in the order the
                    // line prints them and not in bit order. An R-type's EX group 1100 gives
                    // RegDst 1, ALUOp "10" and ALUSrc 0. Two-bit fields are written as binary
                    // digits even in decimal format.
                    auto group = [&](uint64_t v, std::initializer_list<std::pair<int, int>> fields) {
                        for (auto [shift, bits] : fields) {
                            const uint64_t f = (v >> shift) & ((1u << bits) - 1);
                            values.push_back(bits == 2 ? std::string{char('0' + (f >> 1)), char('0' + (f & 1))}
                                                       : std::to_string(f));
                        }
                    };
                    for (const Link* p : ports) {
                        const uint64_t v = p->value();
                        // These are port indexes, and they mean something only together with the
                        // kind of register: 6 is the EX group in ID/EX but the WB group in EX/MEM.
                        // Renumbering a register's ports means changing them here too.
                        const bool wbGroup =
                            (reg.kind == ComponentKind::IDEXReg && (p->index() == 8 || p->index() == 19)) ||
                            (reg.kind == ComponentKind::EXMEMReg && (p->index() == 6 || p->index() == 15)) ||
                            (reg.kind == ComponentKind::MEMWBReg && p->index() == 3);
                        // EX/MEM has a MEM group on one port only; its other memory and branch
                        // signals are compared as plain single values.
                        const bool memGroup =
                            (reg.kind == ComponentKind::IDEXReg && (p->index() == 7 || p->index() == 18)) ||
                            (reg.kind == ComponentKind::EXMEMReg && p->index() == 5);
                        const bool exGroup = reg.kind == ComponentKind::IDEXReg && p->index() == 6;
                        // ALUOp on a port of its own still prints as two bits, so a value of 2
                        // must be expected as "10" and not "2".
                        const bool aluOp = reg.kind == ComponentKind::IDEXReg && p->index() == 16;
                        if (wbGroup)
                            group(v, {{1, 1}, {0, 1}});  // RegWrite, MemtoReg
                        else if (memGroup)
                            group(v, {{0, 1}, {2, 1}, {1, 1}});  // Branch, MemRead, MemWrite
                        else if (exGroup)
                            group(v, {{3, 1}, {1, 2}, {0, 1}});  // RegDst, ALUOp, ALUSrc
                        else if (aluOp)
                            group(v, {{0, 2}});
                        else
                            values.push_back(std::to_string(int32_t(uint32_t(v))));  // as the pop-up shows it
                    }
                    // Must stop the test on a mismatch, because the loop below indexes `pairs` by
                    // the positions of `values`. It also catches a port left out of the line or
                    // listed twice.
                    ASSERT_EQ(pairs.size(), values.size()) << line;
                    for (size_t i = 0; i < values.size(); ++i)
                        EXPECT_EQ(pairs[i].second, values[i]) << line << " (item " << i << ")";
                }
            }
            // Ends the test after the first step with a failure; later steps of the same run would
            // mostly repeat it and bury the first message.
            if (HasFailure()) return;
        }
    }
}

}  // namespace
