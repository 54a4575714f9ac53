// corvane-run's run mode: a program on the clocked datapath.
#pragma once

class Output;

// corvane-run [--layout simple|pipelined|forwarding] [--steps N] [--trace] [--wires] [--png FILE.png] FILE
// Writes to out and returns the exit status: 0 with one JSON line (one per step with --trace);
// 1 for a bad command line, an unreadable or too large source, a failed write or a picture
// that could not be drawn; 2 for a program with assembly errors (messages on stderr, no JSON).
int RunDatapath(int argc, char** argv, Output& out);
