// Practice beyond the questions themselves: only the kinds a student chose are asked, and
// only those the layout can ask; the copy a step ahead starts from the live run, so a value
// edited by hand between steps is in the answer; the list row a question is about.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/ALU.h"
#include "sim/LayoutParts.h"
#include "sim/Questions.h"
#include "sim/Simulator.h"
#include "sim_support.h"

namespace {

using simtest::loadProgram;
using K = QuestionKind;

// A load-use pair, a store, a forwarded add and a taken branch: every kind turns up on the
// layouts that have it.
const char* const Mixed =
    "LW $1, 8($0)\nADD $2, $1, $1\nSW $2, 4($0)\nADDI $3, $0, 3\nADD $4, $3, $3\nBEQ $4, $4, 2\n"
    "ADDI $5, $0, 5\nADDI $6, $0, 6\nADDI $7, $0, 7\nNOP\nNOP\n";

// What each layout has, as its drawing shows: every layout an ALU, a register file, a data
// memory and a branch; forwarding multiplexers on the two forwarding layouts; a hazard unit
// on the hazard layout only.
std::set<K> layoutHas(LayoutKind layout) {
    std::set<K> kinds{K::AluResult, K::WriteRegister, K::WriteValue,   K::LoadWord,
                      K::StoreWord, K::BranchTaken,   K::ControlSignal};
    // The single-cycle datapath reaches the PC's multiplexer only in the pass after the
    // branch decides, when the question would come too late.
    if (layout != LayoutKind::Simple) kinds.insert(K::NextPc);
    if (layout == LayoutKind::Forwarding || layout == LayoutKind::Hazard) kinds.insert({K::ForwardA, K::ForwardB});
    if (layout == LayoutKind::Hazard) kinds.insert({K::Stall, K::Flush});
    return kinds;
}

std::set<K> askedOverRun(LayoutKind layout, QuestionKindSet chosen, std::set<K>* picked = nullptr) {
    Simulator sim;
    loadProgram(sim, layout, Mixed, {{8, 7}});
    std::set<K> asked;
    const int steps = layout == LayoutKind::Simple ? 150 : 20;
    for (int step = 0; step < steps; ++step) {
        const auto ahead = StepAhead(sim);
        const std::vector<Question> questions = QuestionsForStep(sim, *ahead, chosen);
        for (const Question& q : questions) asked.insert(q.kind);
        if (picked && !questions.empty())
            picked->insert(questions[PickQuestion(questions, 0, sim.stepsSinceReset() + 1)].kind);
        sim.Step();
    }
    return asked;
}

QuestionKindSet setOf(std::initializer_list<K> kinds) {
    QuestionKindSet s = 0;
    for (K k : kinds) s |= QuestionKindBit(k);
    return s;
}

TEST(QuestionKinds, OnlyChosenKindsTheLayoutHasAreAsked) {
    struct Row {
        const char* name;
        QuestionKindSet chosen;
    };
    const Row Rows[] = {
        {"every kind", EveryQuestionKind},
        {"nothing", 0},
        {"forwarding only", setOf({K::ForwardA, K::ForwardB})},
        {"the ALU and stalls", setOf({K::AluResult, K::Stall})},
        {"memory", setOf({K::LoadWord, K::StoreWord})},
        {"branch and flush", setOf({K::BranchTaken, K::NextPc, K::Flush})},
        {"everything but control", EveryQuestionKind & ~setOf({K::ControlSignal})},
        {"write-back", setOf({K::WriteRegister, K::WriteValue})},
    };
    for (int l = 0; l < LayoutCount; ++l) {
        const auto layout = LayoutKind(l);
        for (const Row& row : Rows) {
            SCOPED_TRACE(std::string(simtest::layoutName(layout)) + ", " + row.name);
            std::set<K> expected;
            for (K k : layoutHas(layout))
                if (row.chosen & QuestionKindBit(k)) expected.insert(k);
            std::set<K> picked;
            EXPECT_EQ(askedOverRun(layout, row.chosen, &picked), expected);
            // What is put to the student is always one of them.
            for (K k : picked) EXPECT_TRUE(expected.count(k)) << QuestionKindKey(k);
        }
    }
}

TEST(QuestionKinds, EveryKindHasItsOwnLabel) {
    std::set<std::string> labels;
    for (int k = 0; k < QuestionKindCount; ++k) {
        const std::string label = QuestionKindLabel(K(k));
        EXPECT_FALSE(label.empty()) << k;
        labels.insert(label);
    }
    EXPECT_EQ(labels.size(), size_t(QuestionKindCount));
    EXPECT_EQ(EveryQuestionKind, QuestionKindSet((1u << QuestionKindCount) - 1));
}

const Question* ofKind(const std::vector<Question>& questions, K kind) {
    for (const Question& q : questions)
        if (q.kind == kind) return &q;
    return nullptr;
}

// $1 and word 4 are edited by hand before the instructions read them; the answers are what
// the instructions make of the edited values: ADD $2, $1, $1 with $1 = 21 gives 42, the
// load reads 77, and the run itself shows the same once it takes the step.
TEST(QuestionKinds, TheStepAheadCarriesEditsMadeByHand) {
    const char* const Program = "ADD $2, $1, $1\nLW $3, 4($0)\nNOP\nNOP\nNOP\n";
    struct Row {
        LayoutKind layout;
        int editAfter;  // steps taken before the edit
        int askAfter;   // steps taken before the question (the ALU and the load in the coming step)
        K kind;
        uint32_t expected;
    };
    // Pipelined: ADD is in ID after step 1 and in EX in step 2, LW in EX after step 3 and in MEM in step 4.
    const Row Rows[] = {
        {LayoutKind::Pipelined, 0, 1, K::AluResult, 2 * 21},  {LayoutKind::Pipelined, 1, 1, K::AluResult, 2 * 21},
        {LayoutKind::Forwarding, 1, 1, K::AluResult, 2 * 21}, {LayoutKind::Hazard, 1, 1, K::AluResult, 2 * 21},
        {LayoutKind::Pipelined, 2, 3, K::LoadWord, 77},       {LayoutKind::Hazard, 3, 3, K::LoadWord, 77},
        {LayoutKind::Simple, 0, -1, K::AluResult, 2 * 21},    {LayoutKind::Simple, 0, -1, K::LoadWord, 77},
    };
    for (const Row& row : Rows) {
        SCOPED_TRACE(std::string(simtest::layoutName(row.layout)) + " " + QuestionKindKey(row.kind) + " edit after " +
                     std::to_string(row.editAfter));
        Simulator sim;
        loadProgram(sim, row.layout, Program);
        for (int i = 0; i < row.editAfter; ++i) sim.Step();
        sim.MemoryAt(1)->Write(1, 21);
        sim.MemoryAt(2)->Write(4, 77);
        // The single-cycle datapath: the first step that asks the kind.
        const Question* q = nullptr;
        std::vector<Question> questions;
        for (int step = 0; step < 40; ++step) {
            if (row.askAfter >= 0 && int(sim.stepsSinceReset()) < row.askAfter) {
                sim.Step();
                continue;
            }
            const auto ahead = StepAhead(sim);
            questions = QuestionsForStep(sim, *ahead);
            q = ofKind(questions, row.kind);
            if (q || row.askAfter >= 0) break;
            sim.Step();
        }
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->value, row.expected) << q->ask;
        EXPECT_TRUE(AnswerMatches(*q, std::to_string(row.expected)));
        sim.Step();
        EXPECT_EQ(uint32_t(sim.components()[size_t(q->wire.component)]->portValue(q->wire.port)), row.expected);
    }
}

// The register a write-back question is about, and the data word of a load or a store.
TEST(QuestionKinds, ListCellIsTheRegisterOrWordAskedAbout) {
    struct Row {
        const char* program;
        uint64_t askAfter;
        K kind;
        QuestionCell cell;
    };
    const Row Rows[] = {
        {"ADDI $9, $0, 4\n", 3, K::WriteRegister, {1, 9}},
        {"ADDI $9, $0, 4\n", 3, K::WriteValue, {1, 9}},
        {"LW $1, 12($0)\n", 2, K::LoadWord, {2, 12}},
        {"ADDI $1, $0, 5\nSW $1, 20($0)\n", 3, K::StoreWord, {2, 20}},
        {"ADDI $9, $0, 4\n", 1, K::AluResult, {0, 0}},
    };
    for (const Row& row : Rows) {
        SCOPED_TRACE(std::string(row.program) + QuestionKindKey(row.kind));
        Simulator sim;
        loadProgram(sim, LayoutKind::Forwarding, row.program);
        for (uint64_t i = 0; i < row.askAfter; ++i) sim.Step();
        const auto ahead = StepAhead(sim);
        const std::vector<Question> questions = QuestionsForStep(sim, *ahead);
        const Question* q = ofKind(questions, row.kind);
        ASSERT_NE(q, nullptr);
        const QuestionCell cell = ListCellOf(*ahead, *q);
        EXPECT_EQ(cell.list, row.cell.list);
        EXPECT_EQ(cell.address, row.cell.address);
    }
}

}  // namespace
