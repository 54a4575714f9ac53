// corvane-run's diagram mode: the cycle-by-cycle pipeline diagram of a program.
#pragma once

// corvane-run --diagram [--layout simple|pipelined|forwarding] [--steps N] [--json] FILE
// Exit 0 with the diagram (fixed-width text, or one JSON object with --json),
// 1 for bad options or an unreadable file, 2 for a program with assembly errors.
int RunDiagram(int argc, char** argv);
