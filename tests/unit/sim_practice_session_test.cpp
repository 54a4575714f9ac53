// The practice session every front end keeps: asked again as the run moves, an answer marked
// at the step with the stage's sentence, the score, Back taking an answer back, and what is
// hidden only while the question is open.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sim/Explanation.h"
#include "sim/PracticeSession.h"
#include "sim/Simulator.h"
#include "sim_support.h"

namespace {

using simtest::loadProgram;

// What each instruction's ALU computes, from its meaning: $1 = 10, $2 = 20, $3 = $1 + $2, ...
const std::map<std::string, uint32_t> AluResults{
    {"ADDI $1, $0, 10", 10}, {"ADDI $2, $0, 20", 20}, {"ADD $3, $1, $2", 30},
    {"SUB $3, $3, $1", 20},  {"ADD $4, $3, $3", 40},
};

std::string instructionOf(const std::string& ask) {
    const size_t a = ask.find('`'), b = ask.find('`', a + 1);
    return ask.substr(a + 1, b - a - 1);
}

std::string exLine(const Simulator& sim) {
    Explanation e;
    ExplainStages(sim, e);
    return std::string(e.lines[2].text());
}

TEST(PracticeSession, MarksAtTheStepKeepsTheScoreAndBackTakesAnAnswerBack) {
    Simulator sim;
    loadProgram(sim, LayoutKind::Forwarding,
                "ADDI $1, $0, 10\nADDI $2, $0, 20\nADD $3, $1, $2\nSUB $3, $3, $1\nADD $4, $3, $3\n");
    PracticeSession practice;
    practice.SetKinds(QuestionKindBit(QuestionKind::AluResult));
    practice.Follow(sim);
    EXPECT_EQ(practice.question(sim), nullptr) << "off: nothing asked";
    practice.SetOn(true);
    practice.Follow(sim);

    int right = 0, asked = 0;
    for (int step = 0; step < 7; ++step) {
        SCOPED_TRACE(step);
        const Question* q = practice.question(sim);
        if (!q) {
            EXPECT_FALSE(practice.HiddenWire(sim).valid());
            sim.Step();
            practice.Follow(sim);
            continue;
        }
        ASSERT_EQ(q->kind, QuestionKind::AluResult);
        const uint32_t expected = AluResults.at(instructionOf(q->ask));
        EXPECT_TRUE(practice.HiddenWire(sim).valid());
        // Right on even steps, wrong on odd ones, nothing typed on the fifth.
        const bool answerRight = step % 2 == 0;
        const std::string typed = step == 5 ? "  " : std::to_string(answerRight ? expected : expected + 1);
        practice.BeforeStep(sim, typed);
        sim.Step();
        practice.Follow(sim);
        const std::string mark = step == 5     ? "Not answered: the answer is "
                                 : answerRight ? "Right: "
                                               : "Wrong: the answer is ";
        EXPECT_EQ(practice.result(), mark + std::to_string(expected) + ". " + exLine(sim));
        if (step != 5) {
            ++asked;
            right += answerRight ? 1 : 0;
        }
        EXPECT_EQ(practice.askedCount(), asked);
        EXPECT_EQ(practice.rightCount(), right);
    }
    ASSERT_GE(asked, 2);

    // Back over an answered step takes its answer back and asks the same question again.
    sim.ResetLayout();
    sim.Step();
    practice.Follow(sim);
    const Question* q = practice.question(sim);
    ASSERT_NE(q, nullptr);
    const std::string ask = q->ask;
    practice.BeforeStep(sim, std::to_string(AluResults.at(instructionOf(ask))));
    sim.Step();
    practice.Follow(sim);
    EXPECT_EQ(practice.askedCount(), asked + 1);
    EXPECT_EQ(practice.rightCount(), right + 1);
    practice.BeforeBack(sim);
    ASSERT_TRUE(sim.StepBack());
    practice.Follow(sim);
    EXPECT_EQ(practice.result(), "Taken back.");
    EXPECT_EQ(practice.askedCount(), asked);
    EXPECT_EQ(practice.rightCount(), right);
    ASSERT_NE(practice.question(sim), nullptr);
    EXPECT_EQ(practice.question(sim)->ask, ask);

    // Off and on again: a new session.
    practice.SetOn(false);
    EXPECT_EQ(practice.question(sim), nullptr);
    practice.SetOn(true);
    EXPECT_EQ(practice.askedCount(), 0);
}

// A register edited by hand after the question was asked: the mark follows what the step
// then does, ADD $2, $1, $1 with $1 = 21 computing 42, as the wire shows after the step. (The
// pipelined layouts: the single-cycle datapath has read the registers passes before its ALU
// is asked about.)
TEST(PracticeSession, AnEditAfterTheQuestionIsInTheAnswer) {
    for (LayoutKind layout : {LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard}) {
        SCOPED_TRACE(simtest::layoutName(layout));
        Simulator sim;
        loadProgram(sim, layout, "ADD $2, $1, $1\nNOP\nNOP\n");
        PracticeSession practice;
        practice.SetKinds(QuestionKindBit(QuestionKind::AluResult));
        practice.SetOn(true);
        practice.Follow(sim);
        for (int i = 0; i < 20 && !practice.question(sim); ++i) {
            sim.Step();
            practice.Follow(sim);
        }
        const Question* q = practice.question(sim);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->answer, "0");
        sim.MemoryAt(1)->Write(1, 21);
        practice.BeforeStep(sim, "42");
        const QuestionWire wire = practice.question(sim)->wire;
        sim.Step();
        practice.Follow(sim);
        EXPECT_EQ(practice.rightCount(), 1) << practice.result();
        EXPECT_EQ(practice.result().rfind("Right: 42. ", 0), 0u) << practice.result();
        EXPECT_EQ(sim.components()[size_t(wire.component)]->portValue(wire.port), 42u);
    }
}

}  // namespace
