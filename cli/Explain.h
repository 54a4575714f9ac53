// corvane-run's explanation mode: what every stage does, cycle by cycle, in plain words.
#pragma once

class Output;

// corvane-run --explain [--layout simple|pipelined|forwarding|hazard] [--steps N] [--json] FILE
// Prints the stage sentences before the first step and after each of N steps (12 unless given,
// on the pipelined layout unless given), numbers in corvane.conf's number format: as text, a
// "cycle C" heading and five lines per step; with --json, one line per step,
// {"layout": ..., "steps": S, "explain": [{"stage": "IF", "text": ...}, ...]}.
// Exit 0 with the lines, 1 for bad options, an unreadable file or output that cannot be written,
// 2 for a program with assembly errors.
int RunExplain(int argc, char** argv, Output& out);
