// corvane-run --listing: a program text assembled, printed as one JSON line.
#pragma once

#include <string>

class Program;

// The listing of an assembled program: lines, non-zero data and messages.
std::string ListingJson(const Program& program);

// argv[1] is "--listing"; returns the exit status.
int RunListing(int argc, char** argv);
