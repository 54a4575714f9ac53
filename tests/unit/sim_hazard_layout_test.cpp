// The pipelined layout with hazard detection: every program ends as on the
// single-cycle layout, with the stalls and flushes a teacher would count by hand,
// and the captions and the diagram show the held stages, the bubble and the flush.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "clock_ops.h"
#include "model/Forwarding.h"
#include "model/HazardDetection.h"
#include "sim/Hazards.h"
#include "sim/PipelineDiagram.h"
#include "sim/Simulator.h"
#include "sim/StageCaptions.h"
#include "sim_support.h"

namespace {

using simtest::loadProgram;

// What two layouts must agree on once a program has ended. The PC and the cycle count are left
// out, as they differ between layouts even when the results are the same.
struct EndState {
    std::vector<uint32_t> registers;
    std::map<uint64_t, uint32_t> data;
    // Compares both members; EXPECT_EQ on two end states needs it.
    bool operator==(const EndState&) const = default;
};

EndState endState(const Simulator& sim) {
    EndState s;
    // Memory 1 is read as the register file and memory 2, below, as the data memory. The casts
    // keep the low 32 bits, so the upper half of a 64-bit value cannot make equal words differ.
    for (uint64_t r = 0; r < 32; ++r) s.registers.push_back(uint32_t(sim.MemoryAt(1)->Read(r)));
    // A store at address 64 or beyond would not be compared. The random programs below stay at 28
    // or less.
    for (uint64_t a = 0; a < 64; ++a) s.data[a] = uint32_t(sim.MemoryAt(2)->Read(a));
    return s;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EndState; a mismatch then prints values instead of raw bytes.
void PrintTo(const EndState& s, std::ostream* out) {
    *out << "registers";
    // Printed as signed, so FFFFFFFF appears as -1.
    for (uint32_t v : s.registers) *out << ' ' << int32_t(v);
    *out << "; data";
    // Zero words are skipped to keep the message short; an address that is not printed holds 0.
    for (const auto& [a, v] : s.data)
        if (v != 0) *out << ' ' << a << '=' << int32_t(v);
}

// Long enough for every program here to run off its end and drain.
EndState runSingleCycle(const std::string& text, const std::map<uint64_t, int64_t>& data) {
    Simulator sim;
    loadProgram(sim, LayoutKind::Simple, text, data);
    // Seven passes for each of 60 instructions. The loop in the table runs 1 + 5 + 5 + 4 + 4 = 19
    // of them, which takes 133 steps.
    for (int i = 0; i < 7 * 60; ++i) sim.Step();
    return endState(sim);
}

struct HazardRun {
    EndState state;
    RunFigures figures;
};

// The default of 70 cycles has to cover stalls, flushes and draining. The loop in the table needs
// about 19 instructions + 3 stalls + 9 discarded + 4 to drain = 35.
HazardRun runHazard(const std::string& text, const std::map<uint64_t, int64_t>& data, int steps = 70) {
    Simulator sim;
    PipelineDiagram diagram;
    loadProgram(sim, LayoutKind::Hazard, text, data);
    // Attached after loading and synchronised before the first step, so that the diagram's first
    // cycle is the loaded state and the figures cover the whole run.
    sim.SetClockObserver(&diagram);
    diagram.Sync(sim);
    for (int i = 0; i < steps; ++i) sim.Step();
    // The diagram is declared after sim and so destroyed before it; detaching keeps sim from
    // holding the address of a dead observer.
    sim.SetClockObserver(nullptr);
    return {endState(sim), diagram.figures()};
}

struct ProgramCase {
    const char* name;
    const char* text;
    // One for each instruction that reads the register loaded directly before it, even if it reads
    // it twice, as add $2, $1, $1 does.
    uint64_t stalls;
    // Three for each taken branch, whatever the target. In "a taken branch after a load" the
    // target, addi $5, is itself the third instruction behind the branch: it is discarded, fetched
    // again, and then runs.
    uint64_t flushed;
};

// Data word 0 holds 5, word 1 holds 8 (byte addresses 0 and 4).
const ProgramCase programs[] = {
    {"load-use on rs", "lw $1, 0($0)\nadd $2, $1, $1\n", 1, 0},
    {"load-use on rt", "lw $1, 0($0)\nsub $2, $3, $1\n", 1, 0},
    {"the loaded register stored", "lw $1, 0($0)\nsw $1, 8($0)\n", 1, 0},
    {"a load into $0 makes nothing wait", "lw $0, 0($0)\nadd $2, $0, $0\n", 0, 0},
    {"back-to-back loads, the second addressed by the first", "lw $1, 4($0)\nlw $2, -4($1)\n", 1, 0},
    {"back-to-back loads into one register", "lw $1, 0($0)\nlw $1, 4($0)\nadd $2, $1, $1\n", 1, 0},
    {"ADDI names its target in rt and waits for nothing there", "lw $1, 0($0)\naddi $1, $2, 3\n", 0, 0},
    {"one instruction between: forwarded, no stall", "lw $1, 0($0)\nnop\nadd $2, $1, $1\n", 0, 0},
    {"a taken branch after a load", "lw $1, 0($0)\nbeq $1, $1, 2\naddi $3, $0, 1\naddi $4, $0, 1\naddi $5, $0, 7\n", 1,
     3},
    {"a branch not taken after a load", "lw $1, 0($0)\nbeq $1, $0, 2\naddi $3, $0, 1\naddi $4, $0, 1\naddi $5, $0, 7\n",
     1, 0},
    // A store and a branch name rt where a write register stands; neither writes it.
    {"a store does not forward", "addi $2, $0, 4\nsw $2, 8($0)\nadd $3, $2, $2\n", 0, 0},
    {"a branch not taken does not forward", "addi $2, $0, 4\nbeq $0, $2, 0\nadd $3, $2, $2\n", 0, 0},
    // Three rounds, a load-use stall in each; the branch back is taken twice and the one out
    // once, and each taken branch discards the three instructions fetched behind it.
    {"a loop",
     "addi $1, $0, 3\nlw $2, 0($0)\nadd $3, $3, $2\naddi $1, $1, -1\nbeq $1, $0, 1\nbeq $0, $0, -5\n"
     "sw $3, 4($0)\nnop\nnop\nnop\n",
     3, 9},
};

// Makes GoogleTest show the row's name where it would otherwise print the bytes of the struct.
void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

// Empty on purpose: it only gives TEST_P its parameter type.
class HazardLayoutPrograms : public testing::TestWithParam<ProgramCase> {};

TEST_P(HazardLayoutPrograms, EndAsOnTheSingleCycleLayoutWithTheExpectedStallsAndFlushes) {
    const ProgramCase& c = GetParam();
    const std::map<uint64_t, int64_t> data{{0, 5}, {1, 8}};
    const HazardRun run = runHazard(c.text, data);
    // The end state is checked apart from the counts: a missing stall can spoil the result, while
    // a needless one changes only the figures.
    EXPECT_EQ(run.state, runSingleCycle(c.text, data));
    EXPECT_EQ(run.figures.stalls, c.stalls);
    EXPECT_EQ(run.figures.flushed, c.flushed);
}

INSTANTIATE_TEST_SUITE_P(Table, HazardLayoutPrograms, testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<ProgramCase>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so
                             // "load-use on rs" becomes load_use_on_rs. Two rows whose names
                             // differ only in punctuation would clash. The cast is needed because
                             // isalnum is undefined for negative char values.
                             for (char ch : std::string_view(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Random programs whose branches only go forward, so every one ends: the layout that
// stalls and flushes computes exactly what the single-cycle one does.
TEST(HazardLayout, RandomProgramsEndAsOnTheSingleCycleLayout) {
    std::mt19937 rng(7071);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Only $0 to $5, so that neighbouring instructions often share a register and hazards are
    // frequent; $0 is included because a load into it must make nothing wait.
    auto reg = [&] {
        std::string name(1, '$');
        name += std::to_string(pick(0, 5));
        return name;
    };
    for (int round = 0; round < 60; ++round) {
        const int n = pick(3, 14);
        std::string text;
        for (int i = 0; i < n; ++i) {
            // Ten equally likely draws: two give a load, to bring about more load-use pairs, and
            // the default stands for 9 alone.
            switch (pick(0, 9)) {
            case 0:
            case 1: text += "lw " + reg() + ", " + std::to_string(4 * pick(0, 7)) + "($0)"; break;
            case 2: text += "sw " + reg() + ", " + std::to_string(4 * pick(0, 7)) + "($0)"; break;
            case 3: text += "addi " + reg() + ", " + reg() + ", " + std::to_string(pick(-5, 20)); break;
            // An offset of 0 to 3 is never negative, which is what rules out loops. Near the end
            // the target may lie past the last instruction, and the program simply ends there.
            case 4: text += "beq " + reg() + ", " + reg() + ", " + std::to_string(pick(0, 3)); break;
            case 5: text += "nop"; break;
            case 6: text += "sub " + reg() + ", " + reg() + ", " + reg(); break;
            case 7: text += "slt " + reg() + ", " + reg() + ", " + reg(); break;
            case 8: text += "and " + reg() + ", " + reg() + ", " + reg(); break;
            default: text += "add " + reg() + ", " + reg() + ", " + reg(); break;
            }
            text += "\n";
        }
        std::map<uint64_t, int64_t> data;
        for (uint64_t w = 0; w < 8; ++w) data[w] = pick(-9, 30);
        SCOPED_TRACE(text);
        // Only the end states are compared, since no stall or flush counts have been worked out by
        // hand for random programs.
        EXPECT_EQ(runHazard(text, data).state, runSingleCycle(text, data));
    }
}

// Calls the decision function directly, without a clock step. The rows pair each register field
// with an instruction that reads it and one that writes it: rt is a source in SW and BEQ but the
// target in ADDI and LW.
TEST(HazardDetectionUnit, WaitsOnlyForARegisterTheInstructionReads) {
    struct Case {
        const char* instruction;
        // The number of the register that the load ahead is about to write; 0 must never cause a
        // wait, even for an instruction that reads $0.
        uint32_t loaded;
        bool waits;
    } cases[] = {
        {"add $2, $1, $3", 1, true},  {"add $2, $3, $1", 1, true},  {"add $1, $2, $3", 1, false},
        {"addi $2, $1, 4", 1, true},  {"addi $1, $2, 4", 1, false}, {"lw $2, 0($1)", 1, true},
        {"lw $1, 0($2)", 1, false},   {"sw $1, 0($2)", 1, true},    {"sw $2, 0($1)", 1, true},
        {"beq $2, $1, 1", 1, true},   {"add $2, $0, $0", 0, false}, {"nop", 0, false},
        {"slt $3, $4, $5", 6, false},
    };
    for (const Case& c : cases) {
        Simulator sim;
        loadProgram(sim, LayoutKind::Hazard, std::string(c.instruction) + "\n");
        // The word comes from the assembler, so the test needs no hand-made encodings; address 0
        // holds the row's only instruction.
        EXPECT_EQ(HazardDetection::mustWait(uint32_t(sim.program().WordAt(0)), c.loaded), c.waits)
            << c.instruction << " after a load into $" << c.loaded;
    }
}

TEST(HazardLayoutForwarding, ForwardsOnlyFromAnInstructionThatWritesARegister) {
    struct Case {
        uint64_t exMemWrites, memWbWrites;
        // 2 selects EX/MEM, 1 selects MEM/WB and 0 the value read from the register file. When
        // both write $5, EX/MEM wins because it holds the newer result.
        uint64_t forwardA;  // reading $5, which both EX/MEM and MEM/WB name
    } cases[] = {{1, 1, 2}, {0, 1, 1}, {1, 0, 2}, {0, 0, 0}};
    for (const Case& c : cases) {
        Forwarding unit(layoutSetup(LayoutKind::Hazard, ComponentKind::Forwarding), 0, 0, 30, 10, "F");
        // All three ports name $5, so the register numbers always match and the two RegWrite bits
        // alone decide the outcome.
        unit.setPortValue(Forwarding::ReadReg1, 5);
        unit.setPortValue(Forwarding::ExMemWriteReg, 5);
        unit.setPortValue(Forwarding::MemWbWriteReg, 5);
        unit.setPortValue(Forwarding::ExMemRegWrite, c.exMemWrites);
        unit.setPortValue(Forwarding::MemWbRegWrite, c.memWbWrites);
        // The output is worked out only here, so all inputs have to be set before it.
        clockops::evaluate(unit);
        EXPECT_EQ(unit.port(Forwarding::ForwardA)->value(), c.forwardA)
            << "EX/MEM RegWrite " << c.exMemWrites << ", MEM/WB RegWrite " << c.memWbWrites;
    }
}

std::string captionText(const StageCaptions& captions, int stage) {
    const Caption& c = captions.stages[size_t(stage)];
    // Copies exactly length characters, so whatever the buffer holds beyond them does not count.
    return std::string(c.buffer.data(), c.length);
}

TEST(HazardLayout, CaptionsAndDiagramShowTheStallTheBubbleAndTheFlush) {
    Simulator sim;
    PipelineDiagram diagram;
    loadProgram(sim, LayoutKind::Hazard, "lw $1, 0($0)\nadd $2, $1, $1\nbeq $0, $0, 1\nnop\nnop\nnop\n", {{0, 7}});
    sim.SetClockObserver(&diagram);
    diagram.Sync(sim);
    StageCaptions captions;
    // Cycle 3: the load in EX, the ADD that needs its value in ID.
    for (int i = 0; i < 2; ++i) sim.Step();
    // The load-use pair is in place in cycle 3, but the step that led there held nothing; the next
    // step is the one that stalls.
    EXPECT_FALSE(sim.stalledInLastStep());
    sim.Step();
    // ASSERT, because the captions below make sense only in the cycle after a stall.
    ASSERT_TRUE(sim.stalledInLastStep());
    ComputeStageCaptions(sim, captions);
    EXPECT_EQ(captionText(captions, 0), "IF: BEQ $0, $0, 1 (stall)");
    EXPECT_EQ(captionText(captions, 1), "ID: ADD $2, $1, $1 (stall)");
    EXPECT_EQ(captionText(captions, 2), "EX: (bubble)");
    EXPECT_EQ(captionText(captions, 3), "MEM: LW $1, 0($0)");
    EXPECT_TRUE(HazardsInEx(sim).count == 0) << "the layout that stalls has no wrong values to mark";
    sim.Step();
    EXPECT_FALSE(sim.stalledInLastStep());
    ComputeStageCaptions(sim, captions);
    EXPECT_EQ(captionText(captions, 2), "EX: ADD $2, $1, $1");
    EXPECT_EQ(captionText(captions, 3), "MEM: (bubble)");
    // The branch decides in MEM, three cycles on; the next step flushes what came behind it.
    for (int i = 0; i < 3; ++i) sim.Step();
    // Seven steps in, BEQ has reached WB and the three NOPs behind it have moved on to ID, EX and
    // MEM, stages 1 to 3, each marked as flushed by this step.
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(sim.slotFlushes()[size_t(sim.slotOfStage(s))], Simulator::Flush::ThisStep) << "stage " << s;
    sim.SetClockObserver(nullptr);

    std::vector<std::string> lines;
    const std::string text = DiagramText(diagram, sim);
    // Splits at each newline; a last piece without one would be dropped.
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "     0  LW $1, 0($0)    IF    ID    EX    MEM   WB");
    // The bubble gets a row of its own under the ADD's address 4. It starts in EX in cycle 4, the
    // cycle in which the ADD repeats ID.
    EXPECT_EQ(lines[2], "     4  (bubble)                          (EX)  (MEM) (WB)");
    EXPECT_EQ(lines[3], "     4  ADD $2, $1, $1        IF    ID    ID    EX    MEM   WB");
    EXPECT_EQ(lines[4], "     8  BEQ $0, $0, 1               IF    IF    ID    EX    MEM   WB");
    // Rows: the load, the bubble, the ADD held in ID, the BEQ held in IF.
    EXPECT_EQ(diagram.CellAt(2, 3).mark, CellMark::None);
    EXPECT_EQ(diagram.CellAt(2, 4).mark, CellMark::Stall);
    EXPECT_EQ(diagram.CellAt(3, 4).mark, CellMark::Stall);
    EXPECT_EQ(diagram.CellAt(3, 4).stage, 0);
    const RunFigures figures = diagram.figures();
    // The ADD and the BEQ are held in the same cycle, which counts as one stall.
    EXPECT_EQ(figures.stalls, 1u);
    EXPECT_EQ(figures.flushed, 3u);
}

}  // namespace
