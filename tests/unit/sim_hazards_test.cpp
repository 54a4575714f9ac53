// Wrong register values on the two pipelined layouts: which instruction, which
// register, the value used and the value the program meant, in the diagram and the
// EX caption; and the run's figures.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sim/Hazards.h"
#include "sim/PipelineDiagram.h"
#include "sim/StageCaptions.h"
#include "sim_support.h"

using namespace simtest;

namespace {

struct Mark {
    uint64_t address;
    int reg;
    int32_t used;
    int32_t meant;
    HazardReason reason;
    friend bool operator==(const Mark&, const Mark&) = default;
};

std::ostream& operator<<(std::ostream& out, const Mark& m) {
    return out << "{address " << m.address << ", $" << m.reg << ", used " << m.used << ", meant " << m.meant << ", "
               << HazardReasonKey(m.reason) << "}";
}

// Every marked cell of a run: its row's address, the registers and values, and that
// the mark stands in EX (the cycle two after the fetch) and nowhere else.
std::vector<Mark> marksOf(const std::string& program, LayoutKind kind, const std::map<uint64_t, int64_t>& data,
                          int steps) {
    Simulator sim;
    loadProgram(sim, kind, program, data);
    PipelineDiagram diagram;
    diagram.Sync(sim);
    for (int i = 0; i < steps; ++i) {
        sim.Step();
        diagram.Sync(sim);
    }
    std::vector<Mark> marks;
    for (size_t r = 0; r < diagram.rows().size(); ++r) {
        const DiagramRow& row = diagram.rows()[r];
        for (uint64_t c = row.fetchCycle; c <= diagram.cycle(); ++c) {
            const DiagramCell cell = diagram.CellAt(r, c);
            if (cell.mark != CellMark::Hazard) continue;
            if (cell.stage == 3) {
                // A branch that goes the other way than in the program (Marks.* below).
                EXPECT_NE(row.branch, BranchMark::None) << "row " << row.address;
                EXPECT_EQ(CellText(cell, kind), "MEM!");
                continue;
            }
            EXPECT_EQ(cell.stage, 2) << "marked outside EX, row " << row.address;
            EXPECT_EQ(CellText(cell, kind), "EX!");
            for (uint8_t i = 0; i < row.hazards.count; ++i) {
                const RegisterHazard& h = row.hazards.uses[i];
                marks.push_back({row.address, h.reg, int32_t(h.used), int32_t(h.meant), h.reason});
            }
        }
    }
    return marks;
}

constexpr auto NotWrittenBack = HazardReason::NotWrittenBack;
constexpr auto LoadUse = HazardReason::LoadUse;
constexpr auto NoRegisterWrite = HazardReason::NoRegisterWrite;

}  // namespace

// Small programs on both pipelined layouts against the marks a reader works out by hand.
// Without forwarding a value read one or two instructions after its write is stale;
// with it only a load's word needed at once and a value forwarded from SW or BEQ are wrong.
// The meant values follow the program (SUB meant 30 although ADD computed 0), and a wrong
// value written back is marked again where it is read: the SW stores $3 = -10 for 20.
TEST(Hazards, MarksOnBothPipelinedLayouts) {
    const std::map<uint64_t, int64_t> seven{{8, 7}};
    struct Case {
        const char* name;
        const char* program;
        std::vector<Mark> pipelined, forwarding;
    };
    const Case cases[] = {
        {"load-use",
         "LW $1, 8($0)\nADD $2, $1, $1\nLW $3, 8($0)\nNOP\nADD $4, $3, $3\nLW $5, 8($0)\nNOP\nNOP\nADD $6, $5, $5\n",
         {{4, 1, 0, 7, NotWrittenBack}, {16, 3, 0, 7, NotWrittenBack}},
         {{4, 1, 8, 7, LoadUse}}},
        {"chain",
         "ADDI $1, $0, 10\nADDI $2, $0, 20\nADD $3, $1, $2\nSUB $3, $3, $1\nADD $4, $3, $3\nNOP\nNOP\nSW $3, 0($0)\n",
         {{8, 1, 0, 10, NotWrittenBack},
          {8, 2, 0, 20, NotWrittenBack},
          {12, 3, 0, 30, NotWrittenBack},
          {16, 3, 0, 20, NotWrittenBack},
          {28, 3, -10, 20, HazardReason::FollowsWrongValue}},
         {}},
        {"store data and comparison",
         "ADDI $3, $0, 30\nSW $3, 8($0)\nBEQ $3, $0, 1\nADD $4, $3, $3\n",
         {{4, 3, 0, 30, NotWrittenBack}, {8, 3, 0, 30, NotWrittenBack}},
         {{8, 3, 8, 30, NoRegisterWrite}, {12, 3, -8, 30, NoRegisterWrite}}},
        {"register 0 and distance three",
         "ADDI $0, $0, 5\nADD $1, $0, $0\nADDI $2, $0, 4\nNOP\nNOP\nADD $3, $2, $2\n",
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(marksOf(c.program, LayoutKind::Pipelined, seven, 16), c.pipelined) << "pipelined";
        EXPECT_EQ(marksOf(c.program, LayoutKind::Forwarding, seven, 16), c.forwarding) << "forwarding";
        EXPECT_EQ(marksOf(c.program, LayoutKind::Simple, seven, 7 * 10), std::vector<Mark>{}) << "single-cycle";
    }
}

// After a taken branch the discarded instructions write nothing: the target reads the
// value from before them, and the bubbles they leave are never marked.
TEST(Hazards, FlushedInstructionsWriteNothing) {
    const char* program = "ADDI $2, $0, 5\nBEQ $0, $0, 3\nNOP\nADDI $2, $0, 9\nADDI $2, $0, 9\nADD $3, $2, $2\n";
    for (LayoutKind kind : {LayoutKind::Pipelined, LayoutKind::Forwarding}) {
        SCOPED_TRACE(layoutName(kind));
        EXPECT_EQ(marksOf(program, kind, {}, 14), std::vector<Mark>{});
        Simulator sim;
        loadProgram(sim, kind, program);
        for (int i = 0; i < 14; ++i) sim.Step();
        EXPECT_EQ(reg(sim, 3), 10) << "the target computed with 5, not 9";
    }
}

// The caption of EX goes on, on a line of its own under the stage captions, to say
// it in words, while the instruction is in EX and only then.
TEST(Hazards, TheExCaptionNamesTheRegisterAndBothValues) {
    Simulator sim;
    loadProgram(sim, LayoutKind::Forwarding, "LW $1, 8($0)\nADD $2, $1, $1\n", {{8, 7}});
    StageCaptions captions;
    for (int step = 0; step < 5; ++step) {
        ComputeStageCaptions(sim, captions);
        const std::string wrong(captions.wrong.text());
        if (step == 3) {
            EXPECT_EQ(wrong, "ADD $2, $1, $1 uses $1 = 8, but the program meant 7 (load-use hazard)");
            EXPECT_EQ(captions.wrong.colour, captions.stages[2].colour);
            EXPECT_LT(captions.wrong.y, captions.stages[2].y);
            EXPECT_EQ(captions.wrong.address, 4u) << "a click on it selects the ADD";
        } else {
            EXPECT_EQ(wrong, "") << "step " << step;
        }
        sim.Step();
    }
    // The longest such text, two registers with their reasons, at twice the text size: on two
    // lines under the stage captions and the hint, each inside the drawing.
    loadProgram(sim, LayoutKind::Pipelined, "addi $30, $0, -32768\naddi $29, $0, -32768\nslt $31, $29, $30\n");
    for (int i = 0; i < 4; ++i) sim.Step();
    sim.view().textScale = 2;
    sim.view().options.highlightSingleInstruction = true;
    sim.SelectInstruction(400, true);
    ComputeStageCaptions(sim, captions);
    ASSERT_GT(captions.wrongMore.length, 0u) << captions.wrong.text();
    float lowestStage = 1000;
    for (int s = 0; s < 5; ++s) lowestStage = std::min(lowestStage, captions.stages[size_t(s)].y);
    EXPECT_LT(captions.wrong.y, lowestStage);
    EXPECT_LT(captions.wrongMore.y, captions.wrong.y);
    for (const Caption* c : {&captions.wrong, &captions.wrongMore})
        EXPECT_LE(c->x * CaptionPixelsPerUnitX + float(c->width), 1148.f);
    ASSERT_GT(captions.hint.length, 0u);
    EXPECT_LT(captions.wrong.y, (captions.hintMore.length > 0 ? captions.hintMore : captions.hint).y);
    StageHazards two;
    two.count = 2;
    two.uses[0] = {1, 0, 10, HazardReason::NotWrittenBack, Mnemonic::None};
    two.uses[1] = {2, uint32_t(-3), 20, HazardReason::NoRegisterWrite, Mnemonic::BEQ};
    EXPECT_EQ(HazardSentence(two),
              "uses $1 = 0 (data hazard: read before the write-back) and $2 = -3 (forwarded from BEQ, which writes no "
              "register), but the program meant 10 and 20");
}

// Cycles, completed instructions, stalls and flushed instructions, counted over the whole
// run even when the diagram keeps only the last cycles.
TEST(Hazards, RunFigures) {
    struct Case {
        const char* program;
        LayoutKind kind;
        int steps;
        RunFigures expected;
        const char* text;
    };
    const char* flush =
        "ADDI $1, $0, 1\nNOP\nNOP\nBEQ $1, $1, 3\nADDI $2, $0, 2\nADDI $3, $0, 3\nADDI $4, $0, 4\nADDI $5, $0, 5\n";
    const char* forever = "ADDI $1, $1, 1\nBEQ $0, $0, -2\nNOP\nNOP\nNOP\n";
    const Case cases[] = {
        {flush,
         LayoutKind::Forwarding,
         0,
         {1, 0, 0, 0},
         "Cycles: 1   Completed: 0   CPI: \u2014   Stalls: 0   Flushed: 0"},
        {flush,
         LayoutKind::Forwarding,
         12,
         {13, 6, 0, 2},
         "Cycles: 13   Completed: 6   CPI: 2.17   Stalls: 0   Flushed: 2"},
        {flush,
         LayoutKind::Pipelined,
         7,
         {8, 4, 0, 2},
         "Cycles: 8   Completed: 4   CPI: 2.00   Stalls: 0   Flushed: 2"},
        {flush,
         LayoutKind::Simple,
         7 * 3 + 2,
         {4, 3, 0, 0},
         "Cycles: 4   Completed: 3   CPI: 1.33   Stalls: 0   Flushed: 0"},
        {flush,
         LayoutKind::Simple,
         7 * 3 - 1,
         {3, 3, 0, 0},
         "Cycles: 3   Completed: 3   CPI: 1.00   Stalls: 0   Flushed: 0"},
        // A loop of five cycles a turn: ADDI, BEQ and the NOP after it complete, the two after that are discarded.
        {forever, LayoutKind::Pipelined, 504, {505, 301, 0, 201}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(layoutName(c.kind)) + " after " + std::to_string(c.steps));
        Simulator sim;
        loadProgram(sim, c.kind, c.program);
        PipelineDiagram whole, window(10);
        whole.Sync(sim);
        window.Sync(sim);
        for (int i = 0; i < c.steps; ++i) {
            sim.Step();
            whole.Sync(sim);
            window.Sync(sim);
        }
        const RunFigures f = whole.figures();
        EXPECT_EQ(f.cycles, c.expected.cycles);
        EXPECT_EQ(f.completed, c.expected.completed);
        EXPECT_EQ(f.stalls, c.expected.stalls);
        EXPECT_EQ(f.flushed, c.expected.flushed);
        EXPECT_EQ(RunFiguresText(window.figures()), RunFiguresText(f)) << "dropped cycles still count";
        if (c.text) {
            EXPECT_EQ(RunFiguresText(f), c.text);
        }
    }
}
