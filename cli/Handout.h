// corvane-run's handout mode: a lecture as a PDF, one page per step.
#pragma once

class Output;

// corvane-run --handout PDF [--layout L] [--steps A-B] [--all] FILE
// Exit 0 with the PDF written, 1 for bad options, an unreadable file or output that
// cannot be written, 2 for a program with assembly errors.
int RunHandout(int argc, char** argv, Output& out);
