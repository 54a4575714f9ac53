// A worksheet's questions: over a range of clock steps, one question per step picked with a
// seed as PickQuestion picks it (so `corvane-run --questions --seed` gives the same ones),
// or a given number of them spread over the range. The runner's --worksheet and --gift and
// the window's File > Save Worksheet... and Save Handout... share these.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "asm/Isa.h"
#include "model/Types.h"
#include "sim/Questions.h"

class Simulator;

// Steps as `corvane-run --questions` counts them: step k takes the run from k - 1 steps
// since its reset to k.
struct WorksheetRange {
    uint64_t first = 1, last = 12;
    uint64_t seed = 0;
    // How many questions; 0 for one per step that has something to ask.
    uint64_t count = 0;
};

// The widest range a worksheet or a handout takes: a lecture's worth of pages.
inline constexpr uint64_t MostWorksheetSteps = 500;

struct WorksheetQuestion {
    int number = 0;  // 1, 2, ... as printed
    uint64_t step = 0;
    Question question;
};

struct Worksheet {
    std::vector<WorksheetQuestion> questions;
    // What is wrong with the range, when there are no questions.
    std::string problem;
};

// The questions for the range, asked of a replay of sim's run from its reset (its program,
// data, layout and number format). The steps that ask nothing are passed over; with a count,
// the questions are that many of the steps' picks, spread evenly over the range.
Worksheet MakeWorksheet(const Simulator& sim, const WorksheetRange& range);

// A run of sim's program on its layout from the reset, drawn with a copy of sim's view
// (colours, display options, values on wires; nothing hidden, text and wires at their
// normal size as the runner draws them), steps clock steps on.
std::unique_ptr<Simulator> ReplayRun(const Simulator& sim, uint64_t steps = 0);

// A layout's name as a heading says it: "single-cycle", "pipelined", ...
const char* WorksheetLayoutName(LayoutKind kind);

// The answer key's lines, one a question: "1. step 3: 0x0000000c", the answer as the
// question gives it (a number in the view's number format, or the right choice).
std::vector<std::string> WorksheetKey(const Worksheet& sheet);

// The questions in the GIFT text format course platforms import: a numeric question
// "::Q1:: text {#12}" for a number, a multiple choice "::Q2:: text {=right ~wrong}" for a
// choice. A number is given in decimal, GIFT's one numeric form; when the format shows
// numbers otherwise, the question says so. GIFT's special characters are escaped.
std::string WorksheetGift(const Worksheet& sheet, NumberFormat format);

// Text with GIFT's special characters ~ = # { } : and the backslash escaped with a backslash.
std::string GiftEscaped(const std::string& text);
