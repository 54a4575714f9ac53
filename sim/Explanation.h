// One sentence per stage in plain words: what each stage does in this cycle with which values,
// read off the same ports the drawing shows and colours, in the view's number format. The
// window's panel, the web page and `corvane-run --explain` all show these lines.
// Plain data, no display; filling them allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "view/Colour.h"

class Simulator;

struct ExplanationLine {
    std::array<char, 400> buffer{};  // the whole line, e.g. "EX: ALU adds 5 + 5 = 10"
    size_t length = 0;
    size_t sentenceStart = 0;  // where the sentence starts, after "EX: "
    int stage = 0;             // 0 IF .. 4 WB
    // The colour of the instruction the line is about, as its wires are drawn; Text for none.
    ColourKey colour = ColourKey::Text;

    std::string_view text() const { return {buffer.data(), length}; }
    std::string_view sentence() const { return text().substr(sentenceStart); }
};

struct Explanation {
    // IF, ID, EX, MEM and WB, on every layout: the single-cycle datapath does the same five
    // things for its one instruction, each once the values have reached its parts.
    std::array<ExplanationLine, 5> lines;
};

// Fills out from the simulator's state as it is after the last step.
void ExplainStages(const Simulator& sim, Explanation& out);

// "IF", "ID", "EX", "MEM", "WB".
const char* ExplanationStageName(int stage);

// The five lines joined with line breaks (for the runner and the web page).
std::string ExplanationText(const Explanation& explanation);
