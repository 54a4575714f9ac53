// corvane-run's run mode: a program on the clocked datapath.
#pragma once

// corvane-run [--layout simple|pipelined|forwarding] [--steps N] [--trace] [--wires] FILE
// Exit 0 with one JSON line (one per step with --trace), 1 for bad options or an
// unreadable file, 2 for a program with assembly errors (messages on stderr).
int RunDatapath(int argc, char** argv);
