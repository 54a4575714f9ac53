// The pipeline diagram, the flush marks and the stage captions, checked
// against what the simulator itself does on the example programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sim/CaptionDrawing.h"
#include "sim/PipelineDiagram.h"
#include "sim/StageCaptions.h"
#include "sim/StepControl.h"
#include "sim_support.h"
#include "view/RecordingPainter.h"

using namespace simtest;

namespace {

constexpr LayoutKind AllLayouts[] = {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding};
constexpr const char* DiagramExamples[] = {"branch-flush", "load-use", "data-hazard"};

void loadExample(Simulator& sim, const char* name, LayoutKind kind) {
    sim.SetLayout(kind);
    ASSERT_EQ(sim.LoadProgramFile(std::string(CORVANE_SOURCE_DIR) + "/examples/" + name + ".def"),
              Simulator::Load::Ready)
        << name;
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
        for (LayoutKind kind :
             {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard}) {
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
                    // What the hazard layout flushes goes on as a bubble, a NOP on the wires.
                    const bool flushedToBubble = kind == Mnemonic::NOP && row.flushCycle != 0;
                    if (!flushedToBubble) {
                        EXPECT_EQ(row.kind, kind);
                    }
                    EXPECT_EQ(row.colour, sim.stageRing().stageColourKey(s)) << "stage " << s << " at step " << step;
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
                EXPECT_EQ(c.colour, c.bubble ? ColourKey::Text : sim.stageRing().stageColourKey(s)) << e.captions[s];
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
        const int stage = sim.stageRing().highlightStage;
        ASSERT_GE(stage, 0);
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ(captions.stages[size_t(s)].colour,
                      s == stage ? sim.stageRing().stageColourKey(s) : ColourKey::Text)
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
        // Each reads a register none writes, so no caption goes on about a wrong value.
        for (int i = 0; i < 5; ++i) text += "addi $31, $30, -32768\n";
        loadProgram(sim, kind, text);
        steps(sim, 4);
        StageCaptions captions;
        ComputeStageCaptions(sim, captions);
        int previousEnd = -1;
        for (int s = 0; s < 5; ++s) {
            const Caption& c = captions.stages[size_t(s)];
            ASSERT_EQ(c.text().substr(c.text().find(':') + 2), "ADDI $31, $30, -32768");
            const int start = int(c.x * CaptionPixelsPerUnitX);
            EXPECT_GT(start, previousEnd) << s;
            EXPECT_LE(start + c.width, 1150) << s;
            previousEnd = start + c.width;
        }
    }
}

namespace {

// What the window does when a step button is pressed: the action, then the
// selection looked up again, as the instruction list's colouring does.
void reselect(Simulator& sim, std::optional<uint64_t> selected) {
    sim.SelectInstruction(selected.value_or(0), selected.has_value());
}

// Whether anything of the drawing or its captions is in an instruction's colour
// (the wires fade with the clock, so a darker shade of one counts too).
bool anythingColoured(const Simulator& sim) {
    RecordingPainter painter;
    sim.Draw(painter);
    DrawStageCaptions(sim, painter);
    const ColourTable& colours = sim.view().colours;
    auto instructionColour = [&](const Colour& c) {
        for (int k = 0; k < 5; ++k) {
            const Colour& stage = colours[ColourKey(int(ColourKey::Stage1) + k)];
            const float top = std::max({stage.r, stage.g, stage.b});
            const float fade = top > 0 ? std::max({c.r, c.g, c.b}) / top : 0;
            if (fade > 0.05f && std::abs(c.r - stage.r * fade) < 0.01f && std::abs(c.g - stage.g * fade) < 0.01f &&
                std::abs(c.b - stage.b * fade) < 0.01f)
                return true;
        }
        return false;
    };
    for (const RecordedShape& shape : painter.shapes) {
        if (instructionColour(shape.colour) &&
            (shape.kind == RecordedShape::Kind::Text || shape.kind == RecordedShape::Kind::Disc))
            return true;
        for (const PaintVertex& p : shape.points)
            if (shape.kind != RecordedShape::Kind::Text && shape.kind != RecordedShape::Kind::Disc &&
                instructionColour(p.colour))
                return true;
    }
    return false;
}

}  // namespace

// The hint under the captions is there exactly when the single-instruction
// highlight leaves the drawing without an instruction's colour that it would
// have without the highlight, whatever is selected and however far the run has
// gone; never with the highlight off, nor on the single-cycle layout.
TEST(StageCaptions, HintShowsExactlyWhenTheHighlightLeavesNothingColoured) {
    const std::optional<uint64_t> selections[] = {std::nullopt, 0u, 8u, 20u, 36u, 400u};
    int dark = 0, lit = 0;
    for (const char* name : DiagramExamples) {
        for (LayoutKind kind : AllLayouts) {
            for (bool highlight : {true, false}) {
                for (const std::optional<uint64_t> selected : selections) {
                    Simulator sim;
                    sim.view().colours = ColourTable::FromSettings(Settings(Settings::FileName));
                    sim.view().options.highlightSingleInstruction = highlight;
                    loadExample(sim, name, kind);
                    for (int step = 0; step <= 14; ++step) {
                        SCOPED_TRACE(std::string(name) + " on " + layoutName(kind) + (highlight ? "" : ", all") +
                                     ", selected " + (selected ? std::to_string(*selected) : "none") + ", step " +
                                     std::to_string(step));
                        if (step > 0) sim.Step();
                        reselect(sim, selected);
                        StageCaptions captions;
                        ComputeStageCaptions(sim, captions);
                        const bool coloured = anythingColoured(sim);
                        bool colouredWithout = coloured;
                        if (highlight) {
                            ViewOverride all(sim.view());
                            all->options.highlightSingleInstruction = false;
                            colouredWithout = anythingColoured(sim);
                        }
                        // Dark because of the highlight, not because nothing is in the datapath.
                        const bool darkened = !coloured && colouredWithout;
                        ASSERT_EQ(captions.hint.length > 0, darkened) << captions.hint.text();
                        ASSERT_EQ(HighlightLeavesNothingColoured(sim), darkened);
                        (darkened ? dark : lit)++;
                    }
                }
            }
        }
    }
    // Both were met often.
    EXPECT_GT(dark, 100);
    EXPECT_GT(lit, 100);
}

// In plain words: what is selected (or that nothing is) and what to do about it.
TEST(StageCaptions, HintNamesTheSelectedInstructionAndWhatToDo) {
    constexpr const char* Action =
        " Select a coloured row in the instruction list, or untick Highlight single instruction in Edit > Options.";
    struct Case {
        std::optional<uint64_t> selected;
        int steps;
        std::string hint;
    };
    const Case table[] = {
        {0u, 4, ""},  // still in write-back
        {0u, 5, "Nothing is coloured: ADDI $1, $0, 10 (address 0) is not in the pipeline in this cycle."},
        {32u, 3, "Nothing is coloured: SW $4, 4($0) (address 32) is not in the pipeline in this cycle."},
        {36u, 3, "Nothing is coloured: address 36 holds no instruction."},
        {36u, 9, "Nothing is coloured: address 36 holds no instruction."},  // fetched, but nothing is there
        {std::nullopt, 2, "Nothing is coloured: no instruction is selected."},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(std::to_string(c.selected.value_or(999)) + " after " + std::to_string(c.steps));
        Simulator sim;
        loadExample(sim, "data-hazard", LayoutKind::Pipelined);
        steps(sim, c.steps);
        reselect(sim, c.selected);
        StageCaptions captions;
        ComputeStageCaptions(sim, captions);
        EXPECT_EQ(captions.hint.text(), c.hint.empty() ? "" : c.hint + Action);
    }
}

// The hint's line stands under the stage captions, between the two highest
// wires of both pipelined layouts, and still fits with the longest instruction
// text at the highest address.
TEST(StageCaptions, HintLineFitsUnderTheCaptionsAndBetweenTheWires) {
    for (LayoutKind kind : {LayoutKind::Pipelined, LayoutKind::Forwarding}) {
        SCOPED_TRACE(layoutName(kind));
        Simulator sim;
        std::string text;
        for (int i = 0; i < 512; ++i) text += "addi $31, $31, -32768\n";
        loadProgram(sim, kind, text);
        sim.SelectInstruction(2044, true);
        StageCaptions captions;
        ComputeStageCaptions(sim, captions);
        ASSERT_NE(captions.hint.text().find("ADDI $31, $31, -32768 (address 2044)"), std::string_view::npos);
        const CaptionBand band = HintBand(captions.hint);
        EXPECT_GE(band.left, 0);
        EXPECT_LE(band.right * CaptionPixelsPerUnitX, 1150);
        for (int s = 0; s < 5; ++s) {
            const Caption& c = captions.stages[size_t(s)];
            EXPECT_LT(band.top, c.y - float(CaptionDescent) / CaptionPixelsPerUnitY) << c.text();
        }
        // No line of the drawing runs along the band; lines may only cross it.
        RecordingPainter painter;
        sim.Draw(painter);
        for (const RecordedShape& shape : painter.shapes) {
            if (shape.kind != RecordedShape::Kind::LineStrip && shape.kind != RecordedShape::Kind::LineLoop) continue;
            for (size_t i = 1; i < shape.points.size(); ++i) {
                const PaintVertex &a = shape.points[i - 1], &b = shape.points[i];
                if (a.y != b.y || a.y < band.bottom || a.y > band.top) continue;
                EXPECT_TRUE(std::max(a.x, b.x) < band.left || std::min(a.x, b.x) > band.right)
                    << "a line along y " << a.y << " from x " << a.x << " to " << b.x;
            }
        }
    }
}

// Only captions that show an instruction answer a click, each with its own.
TEST(StageCaptions, AClickOnACaptionFindsItsInstruction) {
    Simulator sim;
    loadExample(sim, "branch-flush", LayoutKind::Pipelined);
    steps(sim, 7);  // EX holds the bubble of a discarded instruction
    StageCaptions captions;
    ComputeStageCaptions(sim, captions);
    for (int s = 0; s < 5; ++s) {
        const Caption& c = captions.stages[size_t(s)];
        SCOPED_TRACE(std::string(c.text()));
        const double middleX = c.x + c.width / 2.0 / CaptionPixelsPerUnitX;
        const double middleY = c.y + 3.0 / CaptionPixelsPerUnitY;
        EXPECT_EQ(StageCaptionAt(captions, middleX, middleY), s);
        EXPECT_EQ(StageCaptionAt(captions, c.x + (c.width + 4.0) / CaptionPixelsPerUnitX, middleY), -1)
            << "just past its end";
        EXPECT_EQ(StageCaptionAt(captions, middleX, middleY - 3.5), -1) << "under it, on the drawing";
        EXPECT_EQ(c.names, !c.bubble);
        if (c.names) {
            EXPECT_EQ(c.address, sim.slotAddresses()[size_t((sim.ringIndex() - s + 5) % 5)]);
        }
    }
    EXPECT_FALSE(captions.stages[2].names) << "EX: (bubble)";
    EXPECT_EQ(StageCaptionAt(captions, captions.cycle.x + 1, captions.cycle.y + 0.5), -1) << "the cycle counter";

    sim.SetLayout(LayoutKind::Simple);
    steps(sim, 8);
    ComputeStageCaptions(sim, captions);
    const Caption& only = captions.stages[0];
    EXPECT_TRUE(only.names);
    EXPECT_EQ(only.address, 4u);
    EXPECT_EQ(StageCaptionAt(captions, only.x + 2, only.y + 0.5), 0);
}

namespace {

// The diagram a student gets by pressing Step `n` times, watched step by step.
std::string singleStepDiagram(const char* name, LayoutKind kind, uint64_t n) {
    Simulator sim;
    loadExample(sim, name, kind);
    PipelineDiagram diagram;
    run(sim, diagram, int(n));
    return DiagramText(diagram, sim);
}

}  // namespace

// Set as the simulator's observer, the diagram keeps the whole run through Back
// (a replay from the reset), Step instruction and Run to end: the same diagram,
// row for row and cell for cell, as the same number of single steps.
TEST(PipelineDiagram, HistoryThroughBackStepInstructionAndRunToEndIsThatOfSingleSteps) {
    const char* const examples[] = {"branch-flush", "count-loop", "data-hazard", "load-use", "every-instruction"};
    for (const char* name : examples) {
        for (LayoutKind kind : AllLayouts) {
            const bool simple = kind == LayoutKind::Simple;
            SCOPED_TRACE(std::string(name) + " on " + layoutName(kind));
            Simulator sim;
            PipelineDiagram diagram;
            sim.SetClockObserver(&diagram);
            loadExample(sim, name, kind);
            EXPECT_EQ(DiagramText(diagram, sim), singleStepDiagram(name, kind, 0));

            // Back, twice, from well into the run.
            const uint64_t into = simple ? 40 : 14;
            steps(sim, int(into));
            for (uint64_t back = 1; back <= 2; ++back) {
                ASSERT_TRUE(sim.StepBack());
                EXPECT_EQ(DiagramText(diagram, sim), singleStepDiagram(name, kind, into - back)) << "back " << back;
            }

            // Step instruction, from the reset.
            sim.ResetLayout();
            uint64_t taken = 0;
            for (int i = 0; i < 6; ++i) taken += StepInstruction(sim);
            EXPECT_EQ(taken, simple ? 42u : 6u);
            EXPECT_EQ(DiagramText(diagram, sim), singleStepDiagram(name, kind, taken)) << "step instruction";

            // Run to end, from there; the last rows are kept, not only what is in flight.
            const RunResult end = RunToEnd(sim);
            ASSERT_TRUE(end.finished);
            EXPECT_EQ(DiagramText(diagram, sim), singleStepDiagram(name, kind, taken + end.steps)) << "run to end";
            EXPECT_GE(diagram.rows().size(), 5u);
            sim.SetClockObserver(nullptr);
        }
    }
}

// On a run that never ends the window keeps the latest cycles only: exactly the
// tail of the whole diagram, its rows no more than the kept cycles hold; a line
// says from which cycle on. Every layout, with a taken branch each time round.
TEST(PipelineDiagram, BoundedWindowKeepsTheLatestCyclesAndSaysSo) {
    const std::string forever = "ADDI $1, $1, 1\nBEQ $0, $0, -2\nADDI $2, $2, 1\nADDI $3, $3, 1\n";
    for (LayoutKind kind : AllLayouts) {
        SCOPED_TRACE(layoutName(kind));
        const bool simple = kind == LayoutKind::Simple;
        Simulator sim;
        loadProgram(sim, kind, forever);
        PipelineDiagram whole;
        PipelineDiagram window(10);
        sim.SetClockObserver(&window);
        whole.Sync(sim);
        const int total = simple ? 7 * 60 : 60;
        for (int step = 1; step <= total; ++step) {
            sim.Step();
            whole.Sync(sim);
            ASSERT_EQ(window.cycle(), whole.cycle());
            const uint64_t first = whole.cycle() > 10 ? whole.cycle() - 9 : 1;
            ASSERT_EQ(window.firstCycle(), first) << "step " << step;
            ASSERT_LE(window.rows().size(), simple ? 10u : 14u) << "step " << step;
            // The kept rows are the whole diagram's rows that reach a kept cycle.
            const auto ended = std::count_if(whole.rows().begin(), whole.rows().end(), [&](const DiagramRow& r) {
                return r.fetchCycle + (simple ? 0 : 4) < first;
            });
            ASSERT_EQ(window.droppedRows(), uint64_t(ended)) << "step " << step;
            ASSERT_EQ(window.droppedRows() + window.rows().size(), whole.rows().size());
            for (size_t r = 0; r < window.rows().size(); ++r) {
                const DiagramRow& a = window.rows()[r];
                const DiagramRow& b = whole.rows()[window.droppedRows() + r];
                ASSERT_EQ(a.address, b.address);
                ASSERT_EQ(a.fetchCycle, b.fetchCycle);
                ASSERT_EQ(a.flushCycle, b.flushCycle);
                for (uint64_t c = first; c <= whole.cycle(); ++c) {
                    ASSERT_EQ(window.CellAt(r, c).stage, whole.CellAt(window.droppedRows() + r, c).stage);
                    ASSERT_EQ(window.CellAt(r, c).mark, whole.CellAt(window.droppedRows() + r, c).mark);
                }
                EXPECT_EQ(window.CellAt(r, first - 1).stage, -1) << "nothing before the first kept cycle";
            }
            if (first == 1) {
                EXPECT_EQ(DroppedCyclesNote(window), "");
            }
        }
        EXPECT_EQ(DroppedCyclesNote(window), "Cycles before 52 are not kept (the last 10 are shown).");
        const std::string text = DiagramText(window, sim);
        EXPECT_EQ(text.substr(0, text.find('\n')).substr(text.find_first_of("0123456789"), 2), "52")
            << "the text starts at the first kept cycle";
        if (!simple) {
            EXPECT_NE(flushedAddresses(window), std::set<uint64_t>{}) << "flush marks are kept";
        }
        sim.SetClockObserver(nullptr);
    }

    // The window's own size, with the numbers grouped.
    Simulator sim;
    loadProgram(sim, LayoutKind::Pipelined, forever);
    PipelineDiagram window(PipelineDiagram::WindowCycles);
    sim.SetClockObserver(&window);
    steps(sim, 3499);
    EXPECT_EQ(window.cycle(), 3500u);
    EXPECT_EQ(DroppedCyclesNote(window), "Cycles before 1,501 are not kept (the last 2,000 are shown).");
    EXPECT_LE(window.rows().size(), 2004u);
    sim.SetClockObserver(nullptr);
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

// At every text size the hint stands below every line of stage captions, on the
// drawing, and wraps rather than running off it; a click finds a caption by its
// scaled glyph box, not by the normal size's.
TEST(StageCaptions, HintAndClicksFollowTheTextSize) {
    for (double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        ViewState view;
        Simulator sim(view);
        std::string text;
        for (int i = 0; i < 512; ++i) text += "addi $31, $31, -32768\n";
        loadProgram(sim, LayoutKind::Forwarding, text);
        steps(sim, 6);
        view.textScale = scale;
        sim.SelectInstruction(2044, true);
        StageCaptions captions;
        ComputeStageCaptions(sim, captions);
        ASSERT_GT(captions.hint.length, 0u);
        EXPECT_EQ(captions.hintMore.length > 0, scale > 1.0) << "one line at the normal size only";
        std::string whole(captions.hint.text());
        if (captions.hintMore.length > 0) whole.append(" ").append(captions.hintMore.text());
        EXPECT_NE(whole.find("(address 2044) is not in the pipeline in this cycle. Select a coloured row"),
                  std::string::npos)
            << whole;
        float lowestCaption = 1000;
        for (const Caption& c : captions.stages)
            lowestCaption = std::min(lowestCaption, c.y - float(CaptionDescent * scale) / CaptionPixelsPerUnitY);
        for (const Caption* line : {&captions.hint, &captions.hintMore}) {
            if (line->length == 0) continue;
            const CaptionBand band = HintBand(*line, scale);
            EXPECT_LT(band.top, lowestCaption) << line->text();
            EXPECT_GE(band.left, 0);
            EXPECT_LE(band.right * CaptionPixelsPerUnitX, 1150) << line->text();
            EXPECT_GE(band.bottom, 0);
        }
        if (captions.hintMore.length > 0) {
            EXPECT_LT(HintBand(captions.hintMore, scale).top,
                      captions.hint.y - float(CaptionDescent * scale) / CaptionPixelsPerUnitY)
                << "the two lines keep apart";
        }
        // Near the top of the glyphs: inside the scaled box, above the normal one.
        const Caption& ex = captions.stages[2];
        const double nearTop = ex.y + (CaptionAscent * scale - 0.5) / CaptionPixelsPerUnitY;
        EXPECT_EQ(StageCaptionAt(captions, ex.x + ex.width / 2.0 / CaptionPixelsPerUnitX, nearTop), 2);
    }
}
