// corvane-run's link mode: the link that opens the page at a moment of a program's run.
#pragma once

class Output;

// corvane-run --link FILE [--layout L] [--steps N] [--select ADDRESS] --base URL
// Exit 0 with the link printed, 1 for bad options, an unreadable file or a program too
// long for a link, 2 for a program with assembly errors.
int RunLink(int argc, char** argv, Output& out);

// The usage lines of the mode, for corvane-run --help.
const char* LinkUsage();
