// A practice session as a front end keeps it: the question about the coming step (asked
// again whenever the run moved), the answer marked before the step and revealed after it
// with the stage's explanation sentence, the score, and Back taking an answer back. What is
// hidden until the step comes from here too, so every front end hides the same.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/Questions.h"

class Component;
class Link;
class Simulator;
struct DisplayOptions;

// How an answer is marked: one not given shows the answer and does not count.
struct Marking {
    bool answered = false;
    bool right = false;
    // "Right: 30.", "Wrong: the answer is 30.", "Not answered: the answer is 30."
    std::string text;
};
Marking MarkAnswer(const Question& question, const std::string& typed);

class PracticeSession {
public:
    PracticeSession();
    ~PracticeSession();
    PracticeSession(const PracticeSession&) = delete;
    PracticeSession& operator=(const PracticeSession&) = delete;

    // Turning it on or off starts a new session: no score, nothing pending.
    void SetOn(bool on);
    bool on() const { return enabled; }
    // A change of kinds asks the coming step's question again; the score stays.
    void SetKinds(QuestionKindSet chosen);
    QuestionKindSet kinds() const { return chosenKinds; }
    void SetSeed(uint64_t s) { seed = s; }

    // After any change of the run: reveals what the last step answered and asks about the next one.
    void Follow(const Simulator& sim);
    // Before Step: the answer typed or picked for the open question is marked.
    void BeforeStep(const Simulator& sim, const std::string& typed);
    // Before Back: the answer to the step Back undoes no longer counts.
    void BeforeBack(const Simulator& sim);

    // The question about the coming step while it is open (none off, or before Follow).
    const Question* question(const Simulator& sim) const;
    // The line under the question: the last step's marking and sentence, "Taken back.", or empty.
    const std::string& result() const { return shown; }
    int rightCount() const { return right; }
    int askedCount() const { return total; }
    // Counts the questions asked, so a front end can tell when to show a new one.
    uint64_t asks() const { return askCount; }

    // What stays hidden while the question is open: the wire, the list row, and whether a
    // pop-up or inspector line about a part or port (either may be null) would show the value.
    QuestionWire HiddenWire(const Simulator& sim) const;
    QuestionCell HiddenCell(const Simulator& sim) const;
    bool Hides(const Simulator& sim, const Component* part, const Link* port) const;
    // The same for what the inspector line names at world point (x, y): a part, a port or a wire.
    bool HidesAt(const Simulator& sim, int x, int y, const DisplayOptions& options) const;

private:
    void Ask(const Simulator& sim);
    bool open(const Simulator& sim) const;
    // The answer again from the run as it now stands, after an edit made since the question.
    void Reanswer(const Simulator& sim);

    bool enabled = false;
    QuestionKindSet chosenKinds = EveryQuestionKind;
    // Every session picks the same questions, as the runner's --seed 0 does, unless told otherwise.
    uint64_t seed = 0;
    std::optional<Question> asked;
    QuestionCell askedCell;
    // The run (reset count) and its steps when the question was asked.
    uint64_t askedReset = ~uint64_t(0), askedSteps = ~uint64_t(0);
    // The memories' change counts then: a register or data word edited by hand since changes them.
    uint64_t askedWrites = 0;
    struct Graded {
        uint64_t reset, step;  // the step the answer was about
        bool right;
    };
    std::vector<Graded> history;
    std::unique_ptr<Simulator> ahead;
    uint64_t aheadReset = ~uint64_t(0), aheadSteps = ~uint64_t(0);
    bool revealPending = false;
    std::string revealText;
    std::string shown;
    int right = 0, total = 0;
    uint64_t askCount = 0;
};
