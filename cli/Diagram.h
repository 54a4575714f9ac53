// corvane-run's diagram mode: the cycle-by-cycle pipeline diagram of a program.
#pragma once

#include <string>

class PipelineDiagram;
class Simulator;

// The diagram as one JSON object (compact, keys in alphabetical order).
std::string DiagramJson(const PipelineDiagram& diagram, const Simulator& sim);

// corvane-run --diagram [--layout simple|pipelined|forwarding] [--steps N] [--json] FILE
// Exit 0 with the diagram (fixed-width text, or one JSON object with --json),
// 1 for bad options or an unreadable file, 2 for a program with assembly errors.
int RunDiagram(int argc, char** argv);
