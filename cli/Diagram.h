// corvane-run's diagram mode: the cycle-by-cycle pipeline diagram of a program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Output;
class PipelineDiagram;
class Simulator;

// The text diagram's columns: the address, the instruction as wide as the widest row's
// text ("instruction" at least), and one per cycle, six characters wide or as wide as the
// last cycle's number and a space.
struct DiagramTextColumns {
    DiagramTextColumns(size_t widestText, uint64_t lastCycle);
    size_t instruction;
    size_t cell;
    uint64_t cycles;
};

// The text diagram's first line, the cycle numbers over their columns (without its line break;
// the writer drops the trailing blanks).
std::string DiagramTextHeader(const DiagramTextColumns& columns);

// The diagram so far as one JSON object (compact, keys in alphabetical order).
std::string DiagramJson(const PipelineDiagram& diagram, const Simulator& sim);

// Runs steps clock steps from where sim stands (just after a reset) and writes the diagram
// as it goes, as fixed-width text or as one JSON object: each row once its cells are final,
// so memory stays the same whatever the number of steps. The text's column widths need
// the whole run known first, so sim is run twice for it (ResetLayout starts it again).
// False when out failed.
bool WriteDiagram(Simulator& sim, uint64_t steps, bool json, Output& out);

// corvane-run --diagram [--layout simple|pipelined|forwarding] [--steps N] [--json] FILE
// Exit 0 with the diagram (fixed-width text, or one JSON object with --json),
// 1 for bad options, an unreadable file or output that cannot be written,
// 2 for a program with assembly errors.
int RunDiagram(int argc, char** argv, Output& out);
