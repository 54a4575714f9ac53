// The practice questions: what each kind asks and answers in the cycles that show it (worked
// out by hand from the programs below), and over random programs that every number answer is
// the value its wire carries once the step is taken on the run itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "RandomProgram.h"
#include "asm/Isa.h"
#include "model/Link.h"
#include "sim/Questions.h"
#include "sim/Simulator.h"
#include "sim_support.h"

namespace {

using simtest::loadProgram;

// The questions about step `step` (1 is the first step after loading).
std::vector<Question> questionsAbout(LayoutKind layout, const std::string& text, uint64_t step,
                                     const std::map<uint64_t, int64_t>& data = {}) {
    Simulator sim;
    loadProgram(sim, layout, text, data);
    for (uint64_t i = 1; i < step; ++i) sim.Step();
    const auto ahead = StepAhead(sim);
    return QuestionsForStep(sim, *ahead);
}

const Question* find(const std::vector<Question>& questions, const std::string& kind, const std::string& about) {
    for (const Question& q : questions)
        if (kind == QuestionKindKey(q.kind) && q.ask.find(about) != std::string::npos) return &q;
    return nullptr;
}

const char* const DataHazard = "ADDI $1, $0, 10\nADDI $2, $0, 20\nADD $3, $1, $2\nSUB $3, $3, $1\nADD $4, $3, $3\n";
const char* const LoadUse = "LW $1, 8($0)\nADD $2, $1, $1\n";
const char* const Branch =
    "ADDI $1, $0, 1\nNOP\nNOP\nBEQ $1, $1, 3\nADDI $2, $0, 2\nADDI $3, $0, 3\n"
    "ADDI $4, $0, 4\nADDI $5, $0, 5\n";
const char* const Store = "ADDI $1, $0, 5\nNOP\nNOP\nNOP\nSW $1, 4($0)\nLW $6, 4($0)\n";

struct Case {
    const char* name;
    LayoutKind layout;
    const char* program;
    uint64_t step;
    const char* kind;
    const char* about;   // part of the question, naming the instruction or signal
    const char* answer;  // empty: the kind must not be asked in that step
};

// Instruction i of a straight program is in stage s (0 IF .. 4 WB) after i + s steps.
const Case Cases[] = {
    // ADD $3 in EX at step 4, ADDI $2 in MEM, ADDI $1 in WB.
    {"forwarded from both", LayoutKind::Forwarding, DataHazard, 4, "alu", "ADD $3", "30"},
    {"operand A from MEM/WB", LayoutKind::Forwarding, DataHazard, 4, "forward-a", "ADD $3", "MEM/WB"},
    {"operand B from EX/MEM", LayoutKind::Forwarding, DataHazard, 4, "forward-b", "ADD $3", "EX/MEM"},
    // SUB $3, $3, $1 in EX at step 5: $3 from ADD in MEM, $1 written back a cycle before.
    {"A from EX/MEM", LayoutKind::Forwarding, DataHazard, 5, "forward-a", "SUB $3", "EX/MEM"},
    {"B from the register file", LayoutKind::Forwarding, DataHazard, 5, "forward-b", "SUB $3", "register file"},
    {"after forwarding", LayoutKind::Forwarding, DataHazard, 5, "alu", "SUB $3", "20"},
    {"write-back register", LayoutKind::Forwarding, DataHazard, 4, "write-register", "ADDI $1", "1"},
    {"write-back value", LayoutKind::Forwarding, DataHazard, 4, "write-value", "ADDI $1", "10"},
    // Without forwarding ADD reads $1 and $2 before they are written: the marked hazard, 0 + 0.
    {"marked hazard", LayoutKind::Pipelined, DataHazard, 4, "alu", "ADD $3", "0"},
    {"no forwarding unit", LayoutKind::Pipelined, DataHazard, 4, "forward-a", "ADD $3", ""},
    {"no hazard unit", LayoutKind::Forwarding, DataHazard, 4, "stall", "", ""},
    // LW in MEM at step 3 reads word 8 (7); ADD is held in ID, a bubble goes into EX.
    {"load word", LayoutKind::Hazard, LoadUse, 3, "load-word", "LW $1", "7"},
    {"load-use stall", LayoutKind::Hazard, LoadUse, 3, "stall", "", "yes"},
    {"no stall before", LayoutKind::Hazard, LoadUse, 2, "stall", "", "no"},
    {"bubble asks no ALU", LayoutKind::Hazard, LoadUse, 3, "alu", "", ""},
    {"after the stall", LayoutKind::Hazard, LoadUse, 4, "alu", "ADD $2", "14"},
    {"loaded word forwarded", LayoutKind::Hazard, LoadUse, 4, "forward-a", "ADD $2", "MEM/WB"},
    // BEQ (address 12, offset 3) in MEM at step 6: taken to 12 + 4 + 3 * 4 = 28; the flush at the next edge.
    {"branch taken", LayoutKind::Hazard, Branch, 6, "branch-taken", "BEQ", "taken"},
    {"next PC", LayoutKind::Hazard, Branch, 6, "next-pc", "BEQ", "28"},
    {"no flush yet", LayoutKind::Hazard, Branch, 6, "flush", "", "no"},
    {"flush", LayoutKind::Hazard, Branch, 7, "flush", "", "yes"},
    {"flushed slot asks nothing", LayoutKind::Hazard, Branch, 8, "alu", "ADDI $3", ""},
    {"pipelined branch", LayoutKind::Pipelined, Branch, 6, "next-pc", "BEQ", "28"},
    // SW in MEM at step 7 stores $1 = 5, written back at step 4.
    {"store word", LayoutKind::Pipelined, Store, 7, "store-word", "SW", "5"},
    {"load after store", LayoutKind::Forwarding, Store, 8, "load-word", "LW $6", "5"},
    // Control signals from the decoding of the instruction (ADDI: I-format arithmetic).
    {"RegDst of ADDI in ID", LayoutKind::Pipelined, DataHazard, 1, "control", "RegDst be for `ADDI $1", "0"},
    {"ALUSrc of ADDI in ID", LayoutKind::Pipelined, DataHazard, 1, "control", "ALUSrc be for `ADDI $1", "1"},
    {"ALUOp of ADD in ID", LayoutKind::Pipelined, DataHazard, 3, "control", "ALUOp be for `ADD $3", "2"},
    {"RegDst of ADD in EX", LayoutKind::Pipelined, DataHazard, 4, "control", "RegDst be for `ADD $3, $1, $2` in EX",
     "1"},
    {"Branch of BEQ", LayoutKind::Hazard, Branch, 4, "control", "Branch be for `BEQ", "1"},
    {"ALUOp of BEQ", LayoutKind::Hazard, Branch, 4, "control", "ALUOp be for `BEQ", "1"},
    {"MemRead of LW", LayoutKind::Hazard, LoadUse, 1, "control", "MemRead be for `LW", "1"},
    {"MemtoReg of LW", LayoutKind::Hazard, LoadUse, 1, "control", "MemtoReg be for `LW", "1"},
    {"MemWrite of SW", LayoutKind::Pipelined, Store, 5, "control", "MemWrite be for `SW", "1"},
    {"RegWrite of SW", LayoutKind::Pipelined, Store, 5, "control", "RegWrite be for `SW", "0"},
    // The single-cycle datapath: one instruction, no forwarding, no hazard unit.
    {"single-cycle forwarding", LayoutKind::Simple, DataHazard, 4, "forward-a", "", ""},
};

TEST(Questions, EachKindAsksAndAnswersAsWorkedOutByHand) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Question> questions = questionsAbout(c.layout, c.program, c.step, {{8, 7}});
        const Question* q = find(questions, c.kind, c.about);
        if (std::string(c.answer).empty()) {
            EXPECT_EQ(q, nullptr) << q->ask;
            continue;
        }
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->answer, c.answer) << q->ask;
        EXPECT_TRUE(AnswerMatches(*q, c.answer));
    }
}

// The single-cycle datapath asks about the ALU in the one pass its values reach it.
TEST(Questions, SingleCycleAsksTheAluOnceForItsInstruction) {
    Simulator sim;
    loadProgram(sim, LayoutKind::Simple, "ADDI $1, $0, 10\nADDI $2, $1, -3\n");
    std::vector<std::string> answers;
    for (int step = 1; step <= 14; ++step) {
        const auto ahead = StepAhead(sim);
        for (const Question& q : QuestionsForStep(sim, *ahead))
            if (q.kind == QuestionKind::AluResult) answers.push_back(q.answer);
        sim.Step();
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"10", "7"}));
}

TEST(Questions, NumbersFollowTheFormatAndTypedAnswersAreReadInAnyFormat) {
    Simulator sim;
    loadProgram(sim, LayoutKind::Forwarding, "ADDI $1, $0, -2\n");
    sim.view().options.numberFormat = NumberFormat::Hexadecimal;
    sim.Step();
    const auto ahead = StepAhead(sim);
    const std::vector<Question> questions = QuestionsForStep(sim, *ahead);
    const Question* alu = find(questions, "alu", "ADDI $1");
    ASSERT_NE(alu, nullptr);
    EXPECT_EQ(alu->answer, FormatValue(0xFFFFFFFEu, false, false, NumberFormat::Hexadecimal));
    for (const char* typed : {"-2", " -2 ", "0xfffffffe", "0XFFFFFFFE", "4294967294"})
        EXPECT_TRUE(AnswerMatches(*alu, typed)) << typed;
    for (const char* typed : {"", "2", "-3", "0x", "x", "-2a", "99999999999999999999999999999999999999999999"})
        EXPECT_FALSE(AnswerMatches(*alu, typed)) << typed;
    const Question* source = find(questions, "forward-a", "ADDI $1");
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(AnswerMatches(*source, "Register File"));
    EXPECT_FALSE(AnswerMatches(*source, "MEM/WB"));
}

std::string randomProgram(std::mt19937& rng) { return unittest::RandomProgram(rng, {4, 3, 12, false}); }

// Asked on a copy a step ahead, answered on the run itself once it takes the step.
TEST(Questions, EveryAnswerIsWhatTheRunShowsAfterTheStep) {
    std::mt19937 rng(3434);
    std::map<std::string, int> asked;
    for (int round = 0; round < 120; ++round) {
        const std::string text = randomProgram(rng);
        std::map<uint64_t, int64_t> data;
        for (uint64_t w = 0; w < 8; ++w) data[w] = std::uniform_int_distribution<int>(-9, 30)(rng);
        const auto layout = LayoutKind(round % LayoutCount);
        SCOPED_TRACE(text + simtest::layoutName(layout));
        Simulator sim;
        loadProgram(sim, layout, text, data);
        sim.view().options.numberFormat = NumberFormat((round / LayoutCount) % 3);
        const bool forwards = layout == LayoutKind::Forwarding || layout == LayoutKind::Hazard;
        const int steps = layout == LayoutKind::Simple ? 60 : 20;
        for (int step = 1; step <= steps; ++step) {
            const auto ahead = StepAhead(sim);
            const std::vector<Question> questions = QuestionsForStep(sim, *ahead);
            sim.Step();
            for (const Question& q : questions) {
                const std::string kind = QuestionKindKey(q.kind);
                ++asked[kind];
                EXPECT_TRUE(forwards || kind.rfind("forward", 0) != 0) << q.ask;
                EXPECT_TRUE(layout == LayoutKind::Hazard || (kind != "stall" && kind != "flush")) << q.ask;
                if (!q.choices.empty()) {
                    EXPECT_FALSE(q.wire.valid());
                    EXPECT_NE(std::find(q.choices.begin(), q.choices.end(), q.answer), q.choices.end()) << q.ask;
                    continue;
                }
                ASSERT_TRUE(q.wire.valid()) << q.ask;
                ASSERT_LT(size_t(q.wire.component), sim.components().size());
                const Link* port = sim.components()[size_t(q.wire.component)]->port(q.wire.port);
                ASSERT_TRUE(port && port->isOutput()) << q.ask;
                ASSERT_FALSE(static_cast<const OutputLink*>(port)->targets().empty()) << q.ask;
                const auto shown = uint32_t(port->value());
                EXPECT_EQ(q.value, shown) << q.ask;
                const bool asUnsigned = q.kind == QuestionKind::NextPc;
                const std::string expected =
                    q.kind == QuestionKind::WriteRegister
                        ? std::to_string(shown)
                        : FormatValue(shown, asUnsigned, false, sim.view().options.numberFormat);
                EXPECT_EQ(q.answer, expected) << q.ask;
                EXPECT_TRUE(AnswerMatches(q, std::to_string(asUnsigned ? int64_t(shown) : int64_t(int32_t(shown)))));
            }
        }
    }
    // Every kind turned up somewhere.
    for (int k = 0; k < QuestionKindCount; ++k) EXPECT_GT(asked[QuestionKindKey(QuestionKind(k))], 0) << k;
}

TEST(Questions, PickIsReproducibleAndReachesEveryKind) {
    const std::vector<Question> questions = questionsAbout(LayoutKind::Forwarding, DataHazard, 4);
    std::map<QuestionKind, int> picked;
    for (uint64_t seed = 0; seed < 200; ++seed) {
        const size_t i = PickQuestion(questions, seed, 4);
        ASSERT_LT(i, questions.size());
        EXPECT_EQ(i, PickQuestion(questions, seed, 4));
        ++picked[questions[i].kind];
    }
    // alu, write-register, write-value, forward-a, forward-b, control: each about a sixth.
    EXPECT_EQ(picked.size(), 6u);
    for (const auto& [kind, n] : picked) EXPECT_GT(n, 15) << QuestionKindKey(kind);
    EXPECT_EQ(PickQuestion({}, 1, 1), 0u);
}

}  // namespace
