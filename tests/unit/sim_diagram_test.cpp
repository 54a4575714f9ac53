// The pipeline diagram, the flush marks and the stage captions, checked
// against what the simulator itself does on the example programs.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "sim/PipelineDiagram.h"
#include "sim/StageCaptions.h"
#include "sim_support.h"

using namespace simtest;

namespace {

constexpr LayoutKind AllLayouts[] = {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding};
constexpr const char* DiagramExamples[] = {"branch-flush", "load-use", "data-hazard"};

void loadExample(Simulator& sim, const char* name, LayoutKind kind) {
    sim.SetLayout(kind);
    sim.LoadDefinition(std::string(CORVANE_SOURCE_DIR) + "/examples/" + name + ".def");
    ASSERT_TRUE(sim.AssembleProgram("")) << name;
    sim.ResetLayout();
    for (uint64_t i = 0; i < 512; ++i) sim.MemoryAt(2)->Write(i, uint32_t(sim.InitialData(i)));
}

// Steps the simulator with the diagram following, as the window does.
void run(Simulator& sim, PipelineDiagram& diagram, int n) {
    diagram.Sync(sim);
    for (int i = 0; i < n; ++i) {
        sim.Step();
        diagram.Sync(sim);
    }
}

// The row whose cell in the current cycle is the stage, or -1.
int rowInStage(const PipelineDiagram& diagram, int stage) {
    for (size_t r = 0; r < diagram.rows().size(); ++r)
        if (diagram.CellAt(r, diagram.cycle()).stage == stage) return int(r);
    return -1;
}

std::set<uint64_t> flushedAddresses(const PipelineDiagram& diagram) {
    std::set<uint64_t> out;
    for (const DiagramRow& row : diagram.rows())
        if (row.flushCycle != 0) out.insert(row.address);
    return out;
}

}  // namespace

// In every cycle the diagram's current column agrees with the simulator's own
// record of which instruction is in which stage, and each row keeps the colour
// the drawing gives its instruction.
TEST(PipelineDiagram, CurrentColumnIsTheStageRingOnEveryLayout) {
    for (const char* name : DiagramExamples) {
        for (LayoutKind kind : AllLayouts) {
            SCOPED_TRACE(std::string(name) + " on " + layoutName(kind));
            Simulator sim;
            loadExample(sim, name, kind);
            PipelineDiagram diagram;
            diagram.Sync(sim);
            const int total = kind == LayoutKind::Simple ? 70 : 16;
            for (int step = 0; step <= total; ++step) {
                if (step > 0) {
                    sim.Step();
                    diagram.Sync(sim);
                }
                ASSERT_EQ(diagram.cycle(), CurrentCycle(sim));
                if (kind == LayoutKind::Simple) {
                    // One row per instruction, the one at the program counter, with the passes done.
                    const uint64_t pc = pcValue(sim);
                    const int r = rowInStage(diagram, 0);
                    if (sim.program().KindAt(pc) == Mnemonic::None) continue;
                    ASSERT_GE(r, 0);
                    EXPECT_EQ(diagram.rows()[size_t(r)].address, pc);
                    EXPECT_EQ(diagram.CellAt(size_t(r), diagram.cycle()).passes, step % 7 + 1);
                    continue;
                }
                for (int s = 0; s < 5; ++s) {
                    const int r = rowInStage(diagram, s);
                    const Mnemonic kind = sim.stageKinds()[size_t(s)];
                    if (kind == Mnemonic::None) {
                        EXPECT_EQ(r, -1) << "stage " << s << " holds nothing";
                        continue;
                    }
                    ASSERT_GE(r, 0) << "stage " << s << " at step " << step;
                    const DiagramRow& row = diagram.rows()[size_t(r)];
                    EXPECT_EQ(row.kind, kind);
                    EXPECT_EQ(row.colour, sim.view().stageColourKey(s)) << "stage " << s << " at step " << step;
                }
            }
        }
    }
}

// Rows follow the fetches: on the pipelined layouts every program line once,
// one cycle apart (none of these programs branches back); on the single-cycle
// layout the instructions in the order the program counter visits them.
TEST(PipelineDiagram, RowsFollowTheFetches) {
    struct Case {
        const char* name;
        std::vector<uint64_t> simpleOrder;  // the taken branch skips 16..24
    };
    const Case cases[] = {
        {"branch-flush", {0, 4, 8, 12, 28}},
        {"load-use", {0, 4, 8, 12, 16, 20, 24, 28, 32}},
        {"data-hazard", {0, 4, 8, 12, 16, 20, 24, 28, 32}},
    };
    for (const Case& c : cases) {
        for (LayoutKind kind : AllLayouts) {
            SCOPED_TRACE(std::string(c.name) + " on " + layoutName(kind));
            Simulator sim;
            loadExample(sim, c.name, kind);
            PipelineDiagram diagram;
            run(sim, diagram, kind == LayoutKind::Simple ? 7 * 12 : 20);
            std::vector<uint64_t> addresses;
            for (const DiagramRow& row : diagram.rows()) addresses.push_back(row.address);
            if (kind == LayoutKind::Simple) {
                EXPECT_EQ(addresses, c.simpleOrder);
                for (size_t r = 0; r < diagram.rows().size(); ++r) EXPECT_EQ(diagram.rows()[r].fetchCycle, r + 1);
                continue;
            }
            std::vector<uint64_t> lines;
            for (uint64_t a = 0; sim.program().KindAt(a) != Mnemonic::None; a += 4) lines.push_back(a);
            EXPECT_EQ(addresses, lines);
            for (size_t r = 0; r < diagram.rows().size(); ++r) {
                EXPECT_EQ(diagram.rows()[r].fetchCycle, r + 1);
                EXPECT_EQ(diagram.CellAt(r, r + 1).stage, 0);
                EXPECT_EQ(diagram.CellAt(r, r + 5).stage, 4);
                EXPECT_EQ(diagram.CellAt(r, r + 6).stage, -1);
            }
        }
    }
}

// The taken branch of branch-flush discards exactly the two instructions whose
// results never appear ($3, $4); nothing else, and nothing on the other programs
// or on the single-cycle layout.
TEST(PipelineDiagram, FlushMarksAreTheInstructionsTheBranchDiscards) {
    for (const char* name : DiagramExamples) {
        for (LayoutKind kind : AllLayouts) {
            SCOPED_TRACE(std::string(name) + " on " + layoutName(kind));
            Simulator sim;
            loadExample(sim, name, kind);
            PipelineDiagram diagram;
            run(sim, diagram, kind == LayoutKind::Simple ? 70 : 16);
            const bool discards = std::string(name) == "branch-flush" && kind != LayoutKind::Simple;
            const std::set<uint64_t> expected = discards ? std::set<uint64_t>{20, 24} : std::set<uint64_t>{};
            EXPECT_EQ(flushedAddresses(diagram), expected);
            if (!discards) continue;
            EXPECT_EQ(reg(sim, 3), 0);
            EXPECT_EQ(reg(sim, 4), 0);
            EXPECT_EQ(reg(sim, 2), 2) << "the instruction right behind the branch completes";
            for (size_t r = 0; r < diagram.rows().size(); ++r) {
                const DiagramRow& row = diagram.rows()[r];
                if (row.flushCycle == 0) continue;
                // Discarded in ID, the cycle after its fetch; bubbles to the end of the pipe.
                EXPECT_EQ(row.flushCycle, row.fetchCycle + 1);
                EXPECT_EQ(diagram.CellAt(r, row.fetchCycle).mark, CellMark::None);
                EXPECT_EQ(diagram.CellAt(r, row.flushCycle).mark, CellMark::Flushed);
                for (uint64_t c = row.flushCycle + 1; c <= row.fetchCycle + 4; ++c)
                    EXPECT_EQ(diagram.CellAt(r, c).mark, CellMark::Bubble);
            }
        }
    }
}

// The flush record sits beside the ring: the stage kinds, addresses and colours
// are what they were before it existed (the same as a run that never looks at it).
TEST(PipelineDiagram, FlushTrackingLeavesTheRingAlone) {
    Simulator sim;
    loadExample(sim, "branch-flush", LayoutKind::Pipelined);
    const std::vector<std::array<Mnemonic, 5>> expected = {
        {Mnemonic::ADDI, Mnemonic::ADDI, Mnemonic::BEQ, Mnemonic::NOP, Mnemonic::NOP},    // after step 5
        {Mnemonic::ADDI, Mnemonic::ADDI, Mnemonic::ADDI, Mnemonic::BEQ, Mnemonic::NOP},   // 6: flush
        {Mnemonic::ADDI, Mnemonic::ADDI, Mnemonic::ADDI, Mnemonic::ADDI, Mnemonic::BEQ},  // 7: flush
    };
    steps(sim, 4);
    for (const auto& kinds : expected) {
        sim.Step();
        EXPECT_EQ(std::vector<Mnemonic>(sim.stageKinds().begin(), sim.stageKinds().end()),
                  std::vector<Mnemonic>(kinds.begin(), kinds.end()));
    }
    EXPECT_EQ(sim.slotAddresses()[size_t(sim.ringIndex())], 28u);
}

// A reset, a layout change or a load starts the diagram again; a step the
// diagram missed makes it start from what is in flight.
TEST(PipelineDiagram, StartsAgainAfterResetLayoutChangeAndMissedSteps) {
    Simulator sim;
    loadExample(sim, "data-hazard", LayoutKind::Pipelined);
    PipelineDiagram diagram;
    run(sim, diagram, 6);
    ASSERT_EQ(diagram.cycle(), 7u);
    ASSERT_EQ(diagram.rows().size(), 7u);

    sim.ResetLayout();
    diagram.Sync(sim);
    EXPECT_EQ(diagram.cycle(), 1u);
    ASSERT_EQ(diagram.rows().size(), 1u);
    EXPECT_EQ(diagram.rows()[0].address, 0u);

    sim.SetLayout(LayoutKind::Simple);
    diagram.Sync(sim);
    EXPECT_EQ(diagram.layout(), LayoutKind::Simple);
    EXPECT_EQ(diagram.rows().size(), 1u);

    sim.SetLayout(LayoutKind::Forwarding);
    steps(sim, 3);  // unseen
    diagram.Sync(sim);
    EXPECT_EQ(diagram.cycle(), 4u);
    ASSERT_EQ(diagram.rows().size(), 4u);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(rowInStage(diagram, s), 3 - s);
    sim.Step();
    diagram.Sync(sim);
    EXPECT_EQ(diagram.rows().size(), 5u);
}

TEST(PipelineDiagram, RowsInACycleAreOneRun) {
    Simulator sim;
    loadExample(sim, "load-use", LayoutKind::Forwarding);
    PipelineDiagram diagram;
    run(sim, diagram, 12);
    for (uint64_t c = 1; c <= diagram.cycle(); ++c) {
        const auto [first, last] = diagram.RowsIn(c);
        for (size_t r = 0; r < diagram.rows().size(); ++r)
            EXPECT_EQ(diagram.CellAt(r, c).stage >= 0, r >= first && r < last) << "row " << r << " cycle " << c;
    }
}

// The captions say what is in each stage, in the colour the drawing gives it:
// struck through in the cycle the branch discards it, "(bubble)" afterwards.
TEST(StageCaptions, NameEachStagesInstructionInItsColour) {
    struct Expected {
        int step;
        const char* captions[5];
        bool struck[5];
    };
    const Expected table[] = {
        {0, {"IF: ADDI $1, $0, 1", "ID: (bubble)", "EX: (bubble)", "MEM: (bubble)", "WB: (bubble)"}, {}},
        {5, {"IF: ADDI $3, $0, 3", "ID: ADDI $2, $0, 2", "EX: BEQ $1, $1, 3", "MEM: NOP", "WB: NOP"}, {}},
        {6,
         {"IF: ADDI $4, $0, 4", "ID: ADDI $3, $0, 3", "EX: ADDI $2, $0, 2", "MEM: BEQ $1, $1, 3", "WB: NOP"},
         {false, true, false, false, false}},
        {7,
         {"IF: ADDI $5, $0, 5", "ID: ADDI $4, $0, 4", "EX: (bubble)", "MEM: ADDI $2, $0, 2", "WB: BEQ $1, $1, 3"},
         {false, true, false, false, false}},
        {8, {"IF: (bubble)", "ID: ADDI $5, $0, 5", "EX: (bubble)", "MEM: (bubble)", "WB: ADDI $2, $0, 2"}, {}},
    };
    for (LayoutKind kind : {LayoutKind::Pipelined, LayoutKind::Forwarding}) {
        Simulator sim;
        sim.view().options.highlightSingleInstruction = false;  // every instruction in its colour
        loadExample(sim, "branch-flush", kind);
        int done = 0;
        StageCaptions captions;
        for (const Expected& e : table) {
            SCOPED_TRACE(std::string(layoutName(kind)) + " after " + std::to_string(e.step) + " steps");
            steps(sim, e.step - done);
            done = e.step;
            ComputeStageCaptions(sim, captions);
            ASSERT_EQ(captions.count, 5);
            EXPECT_EQ(captions.cycle.text(), "cycle " + std::to_string(e.step + 1));
            for (int s = 0; s < 5; ++s) {
                const Caption& c = captions.stages[size_t(s)];
                EXPECT_EQ(c.text(), e.captions[s]);
                EXPECT_EQ(c.struck, e.struck[s]) << e.captions[s];
                EXPECT_EQ(c.colour, c.bubble ? ColourKey::Text : sim.view().stageColourKey(s)) << e.captions[s];
            }
        }
    }
}

// With one instruction highlighted, as the wires do, only its caption keeps its colour.
TEST(StageCaptions, HighlightingOneInstructionLeavesTheOthersInTextColour) {
    Simulator sim;
    loadExample(sim, "data-hazard", LayoutKind::Forwarding);
    steps(sim, 4);
    sim.view().options.highlightSingleInstruction = true;
    StageCaptions captions;
    for (uint64_t address : {0u, 8u, 12u}) {
        sim.SelectInstruction(address, true);
        ComputeStageCaptions(sim, captions);
        const int stage = sim.view().highlightStage;
        ASSERT_GE(stage, 0);
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ(captions.stages[size_t(s)].colour, s == stage ? sim.view().stageColourKey(s) : ColourKey::Text)
                << "address " << address << " stage " << s;
    }
    sim.SelectInstruction(0, false);
    ComputeStageCaptions(sim, captions);
    for (int s = 0; s < 5; ++s) EXPECT_EQ(captions.stages[size_t(s)].colour, ColourKey::Text);
}

TEST(StageCaptions, SingleCycleNamesTheInstructionAndThePass) {
    Simulator sim;
    loadExample(sim, "branch-flush", LayoutKind::Simple);
    StageCaptions captions;
    const std::pair<int, const char*> table[] = {
        {0, "pass 1 of 7: ADDI $1, $0, 1"},    {2, "pass 3 of 7: ADDI $1, $0, 1"},
        {6, "pass 7 of 7: ADDI $1, $0, 1"},    {7, "pass 1 of 7: NOP"},
        {22, "pass 2 of 7: BEQ $1, $1, 3"},    {28, "pass 1 of 7: ADDI $5, $0, 5"},
        {35, "pass 1 of 7: (no instruction)"},
    };
    int done = 0;
    for (const auto& [step, text] : table) {
        steps(sim, step - done);
        done = step;
        ComputeStageCaptions(sim, captions);
        ASSERT_EQ(captions.count, 1);
        EXPECT_EQ(captions.stages[0].text(), text);
        EXPECT_EQ(captions.cycle.text(), "cycle " + std::to_string(step / 7 + 1));
    }
}

// The longest texts the assembler can produce still fit side by side inside
// the drawing, each caption starting in its own stage.
TEST(StageCaptions, LongestTextsFitInsideTheDrawingWithoutOverlapping) {
    for (LayoutKind kind : {LayoutKind::Pipelined, LayoutKind::Forwarding}) {
        Simulator sim;
        std::string text;
        for (int i = 0; i < 5; ++i) text += "addi $31, $31, -32768\n";
        loadProgram(sim, kind, text);
        steps(sim, 4);
        StageCaptions captions;
        ComputeStageCaptions(sim, captions);
        int previousEnd = -1;
        for (int s = 0; s < 5; ++s) {
            const Caption& c = captions.stages[size_t(s)];
            ASSERT_EQ(c.text().substr(c.text().find(':') + 2), "ADDI $31, $31, -32768");
            const int start = int(c.x * CaptionPixelsPerUnitX);
            EXPECT_GT(start, previousEnd) << s;
            EXPECT_LE(start + c.width, 1150) << s;
            previousEnd = start + c.width;
        }
    }
}

// At every text size the stage captions keep clear of each other and stay on the
// drawing, even when the longest texts need a second line; each is as wide as its
// text at that size.
TEST(StageCaptions, LargerTextSizesNeitherOverlapNorLeaveTheDrawing) {
    struct Case {
        const char* line;
        bool oneLine;  // all five side by side at every size
    };
    const Case cases[] = {{"add $1, $2, $3\n", true}, {"addi $31, $31, -32768\n", false}};
    for (const Case& c : cases) {
        for (double scale : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(std::string(c.line) + " at " + std::to_string(scale));
            ViewState view;
            Simulator sim(view);
            std::string text;
            for (int i = 0; i < 5; ++i) text += c.line;
            loadProgram(sim, LayoutKind::Forwarding, text);
            steps(sim, 4);
            view.textScale = scale;
            StageCaptions captions;
            ComputeStageCaptions(sim, captions);
            struct Box {
                int left, right, bottom, top;
            };
            std::vector<Box> boxes;
            for (const Caption& caption : captions.stages) {
                EXPECT_EQ(caption.width, int(std::ceil(CaptionTextWidth(caption.text()) * scale)));
                const int x = int(caption.x * CaptionPixelsPerUnitX), y = int(caption.y * CaptionPixelsPerUnitY);
                boxes.push_back(
                    {x, x + caption.width, y - int(CaptionDescent * scale), y + int(CaptionAscent * scale)});
            }
            std::set<int> lines;
            for (size_t i = 0; i < boxes.size(); ++i) {
                const Box& b = boxes[i];
                lines.insert(b.bottom);
                EXPECT_GE(b.left, 0) << i;
                EXPECT_LE(b.right, 1150) << i;
                EXPECT_LE(b.top, 870) << i;
                for (size_t j = 0; j < i; ++j) {
                    const Box& o = boxes[j];
                    const bool apart = b.left >= o.right || o.left >= b.right || b.bottom >= o.top || o.bottom >= b.top;
                    EXPECT_TRUE(apart) << "captions " << j << " and " << i << " overlap";
                }
            }
            if (c.oneLine || scale == 1.0) {
                EXPECT_EQ(lines.size(), 1u);
            }
        }
    }
}
