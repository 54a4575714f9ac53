/*
 * Keeps one question in step with a run by computing its answer on a copy of the simulator that is
 * one step ahead. Follow asks, BeforeStep marks the answer while the question is still open, and
 * the next Follow reveals the result before asking again. The reset and step counts stored with a
 * question tie it to one moment of the run, so once the run moves it counts as closed.
 */
#include "sim/PracticeSession.h"

#include "model/Memory.h"
#include "sim/Explanation.h"
#include "sim/Readout.h"
#include "sim/Simulator.h"

Marking MarkAnswer(const Question& question, const std::string& typed) {
    Marking m;
    if (typed.find_first_not_of(" \t") == std::string::npos) {
        m.text = "Not answered: the answer is " + question.answer + ".";
        return m;
    }
    m.answered = true;
    m.right = AnswerMatches(question, typed);
    m.text = (m.right ? "Right: " : "Wrong: the answer is ") + question.answer + ".";
    return m;
}

namespace {
// Sums the change counts of the three memories; a different sum at the same step means a value was
// edited by hand.
uint64_t writesTo(const Simulator& sim) {
    uint64_t n = 0;
    for (int k = 0; k < 3; ++k)
        if (const Memory* m = sim.MemoryAt(k)) n += m->changeCount();
    return n;
}
}  // namespace

PracticeSession::PracticeSession() = default;
PracticeSession::~PracticeSession() = default;

void PracticeSession::SetOn(bool on) {
    if (on == enabled) return;
    enabled = on;
    asked.reset();
    askedCell = {};
    // No run has these counts, so the next Follow asks afresh.
    askedReset = askedSteps = ~uint64_t(0);
    history.clear();
    revealPending = false;
    shown.clear();
    right = total = 0;
}

void PracticeSession::SetKinds(QuestionKindSet chosen) {
    chosen &= EveryQuestionKind;
    if (chosen == chosenKinds) return;
    chosenKinds = chosen;
    askedReset = askedSteps = ~uint64_t(0);
    revealPending = false;
}

bool PracticeSession::open(const Simulator& sim) const {
    return enabled && asked && askedReset == sim.resetCount() && askedSteps == sim.stepsSinceReset();
}

void PracticeSession::BeforeStep(const Simulator& sim, const std::string& typed) {
    if (!open(sim)) return;
    // The answer was computed before the edit, so it is worked out again before marking.
    if (writesTo(sim) != askedWrites) Reanswer(sim);
    const Marking m = MarkAnswer(*asked, typed);
    revealPending = true;
    revealText = m.text;
    if (!m.answered) return;
    // Stored under the step count reached after the step: a question asked at 4 is stored as 5,
    // which is the count BeforeBack sees when that step is about to be undone.
    history.push_back({askedReset, askedSteps + 1, m.right});
    ++total;
    right += m.right ? 1 : 0;
}

void PracticeSession::BeforeBack(const Simulator& sim) {
    if (!enabled || history.empty()) return;
    const Graded& last = history.back();
    // A step left unanswered has no entry, so the last one may belong to an earlier step and must
    // then stay.
    if (last.reset != sim.resetCount() || last.step != sim.stepsSinceReset()) return;
    --total;
    right -= last.right ? 1 : 0;
    history.pop_back();
    revealPending = false;
    shown = "Taken back.";
    // The same question is asked again once the step is undone.
    askedReset = askedSteps = ~uint64_t(0);
}

void PracticeSession::Follow(const Simulator& sim) {
    if (!enabled) return;
    // The reveal comes before Ask, which replaces the question whose stage selects the sentence.
    if (revealPending) {
        revealPending = false;
        Explanation e;
        ExplainStages(sim, e);
        const int stage = asked ? asked->stage : 0;
        shown = revealText + " " + std::string(e.lines[size_t(stage)].text());
    }
    if (askedReset != sim.resetCount() || askedSteps != sim.stepsSinceReset()) Ask(sim);
}

void PracticeSession::Ask(const Simulator& sim) {
    ++askCount;
    askedWrites = writesTo(sim);
    askedReset = sim.resetCount();
    askedSteps = sim.stepsSinceReset();
    asked.reset();
    askedCell = {};
    if (!sim.assembled()) return;
    // Once the run caught up with the copy a step ahead, the copy takes over the run's state
    // (what was edited by hand included) and steps again; otherwise a new copy.
    const bool caughtUp = ahead && aheadReset == sim.resetCount() && aheadSteps + 1 == sim.stepsSinceReset();
    // With the copy made at step 4 and the run now at 5, both stand at 5 and one Step suffices. If
    // the state cannot be taken over, the branch below builds a new copy, which replays the whole
    // run.
    if (caughtUp && ahead->TakeStateOf(sim))
        ahead->Step();
    else if (!ahead || aheadReset != sim.resetCount() || aheadSteps != sim.stepsSinceReset() || caughtUp)
        ahead = StepAhead(sim);
    aheadReset = sim.resetCount();
    aheadSteps = sim.stepsSinceReset();
    // Answers are formatted with the copy's options, so the run's current number format is carried
    // over.
    ahead->view().options.numberFormat = sim.view().options.numberFormat;
    std::vector<Question> questions = QuestionsForStep(sim, *ahead, chosenKinds);
    if (questions.empty()) return;
    asked = std::move(questions[PickQuestion(questions, seed, sim.stepsSinceReset() + 1)]);
    askedCell = ListCellOf(*ahead, *asked);
}

void PracticeSession::Reanswer(const Simulator& sim) {
    askedWrites = writesTo(sim);
    ahead = StepAhead(sim);
    ahead->view().options.numberFormat = sim.view().options.numberFormat;
    // The same question is found by kind and wording; askCount stays, as nothing new is asked.
    for (Question& q : QuestionsForStep(sim, *ahead, chosenKinds))
        if (q.kind == asked->kind && q.ask == asked->ask) {
            asked = std::move(q);
            askedCell = ListCellOf(*ahead, *asked);
            return;
        }
}

const Question* PracticeSession::question(const Simulator& sim) const { return open(sim) ? &*asked : nullptr; }

QuestionWire PracticeSession::HiddenWire(const Simulator& sim) const {
    return open(sim) ? asked->wire : QuestionWire{};
}

QuestionCell PracticeSession::HiddenCell(const Simulator& sim) const { return open(sim) ? askedCell : QuestionCell{}; }

bool PracticeSession::Hides(const Simulator& sim, const Component* part, const Link* port) const {
    return open(sim) && ShowsWire(sim, asked->wire, part, port);
}

bool PracticeSession::HidesAt(const Simulator& sim, int x, int y, const DisplayOptions& options) const {
    // Questions with fixed choices carry no wire, so there is nothing to hide.
    if (!open(sim) || !asked->wire.valid()) return false;
    if (const Component* part = sim.ComponentAt(x, y)) return Hides(sim, part, nullptr);
    if (const Link* port = sim.PortAt(x, y)) return Hides(sim, nullptr, port);
    return Hides(sim, nullptr, Readout::WireAt(sim, x, y, options));
}
