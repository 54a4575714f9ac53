// Practice questions about the coming clock step: what the ALU computes, what write-back
// writes, the data word a load reads or a store writes, the branch, the forwarding
// multiplexers' sources, a stall or a flush, a control signal. Each is read off the same
// ports the drawing and the stage explanations show, on a copy of the run one step ahead,
// so the answer is what the drawing shows once the step is taken. The window, the page and
// `corvane-run --questions` ask these same questions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Types.h"

class Component;
class Link;
class Simulator;

enum class QuestionKind : uint8_t {
    AluResult,
    WriteRegister,
    WriteValue,
    LoadWord,
    StoreWord,
    BranchTaken,
    NextPc,
    ForwardA,
    ForwardB,
    Stall,
    Flush,
    ControlSignal,
};
inline constexpr int QuestionKindCount = 12;

// An output port as `corvane-run --trace --wires` names a wire's source: the component's
// place in the registry and the port's number.
struct QuestionWire {
    int component = -1;
    int port = -1;
    bool valid() const { return component >= 0; }
};

struct Question {
    QuestionKind kind = QuestionKind::AluResult;
    std::string ask;
    // A number in the view's number format, or one of the choices.
    std::string answer;
    // Empty for a question answered with a number.
    std::vector<std::string> choices;
    // Number questions: the wire whose value after the step is the answer, and that value.
    QuestionWire wire;
    uint32_t value = 0;
    // The stage whose explanation line tells the answer (0 IF .. 4 WB).
    int stage = 0;
};

// "alu", "write-register", "write-value", "load-word", "store-word", "branch-taken",
// "next-pc", "forward-a", "forward-b", "stall", "flush", "control".
const char* QuestionKindKey(QuestionKind kind);

// The questions the step from `before` to `after` can be asked: `after` is `before` one
// step on (see StepAhead). Only what the layout has and the cycle does: no forwarding
// question without a forwarding unit, no stall or flush question without the hazard unit,
// nothing about an empty stage, a bubble or a flushed instruction; on the single-cycle
// layout, a part once the values reach it.
std::vector<Question> QuestionsForStep(const Simulator& before, const Simulator& after);

// A copy of sim's run, with its program, data, layout and number format, one step further on.
std::unique_ptr<Simulator> StepAhead(const Simulator& sim);

// The question to ask for a step, the same for the same seed and step: a kind first, each
// kind the step can ask equally likely (so eight control signals do not crowd out the ALU),
// then one question of that kind. 0 for an empty list.
size_t PickQuestion(const std::vector<Question>& questions, uint64_t seed, uint64_t step);

// Whether what a student typed or picked is the answer: a choice as written, a number in
// any of the number formats the editor reads (decimal, 0x hex), compared on its low 32 bits.
bool AnswerMatches(const Question& question, const std::string& typed);

// Whether the pop-up or inspector line of a part or port (either may be null) would show the
// asked wire's value: the wire's source port, a port it feeds, or a part at either end.
bool ShowsWire(const Simulator& sim, QuestionWire wire, const Component* part, const Link* port);
// What a pop-up and the inspector line say in the asked value's place until the step.
inline constexpr const char* HiddenValueText = "? (practice: shown after the step)";

// "7 of 9 right".
std::string ScoreText(int right, int asked);

// The kinds a student chose to be asked (Options): bit k stands for QuestionKind k. Only
// those the step can ask are asked; the others never are, whatever was chosen.
using QuestionKindSet = uint32_t;
inline constexpr QuestionKindSet EveryQuestionKind = (QuestionKindSet(1) << QuestionKindCount) - 1;
constexpr QuestionKindSet QuestionKindBit(QuestionKind kind) { return QuestionKindSet(1) << unsigned(kind); }
// The name of a kind on its check box: "ALU result", "Write-back register", ...
const char* QuestionKindLabel(QuestionKind kind);
// QuestionsForStep, of the chosen kinds only.
std::vector<Question> QuestionsForStep(const Simulator& before, const Simulator& after, QuestionKindSet chosen);

// The row of the register list (list 1) or data list (list 2) whose value a question asks
// about, hidden there until the step like the wire; list 0 for none. `after` is the step
// ahead the question was read from.
struct QuestionCell {
    int list = 0;
    uint64_t address = 0;
    bool valid() const { return list != 0; }
};
QuestionCell ListCellOf(const Simulator& after, const Question& question);
