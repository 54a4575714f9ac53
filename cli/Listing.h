// corvane-run --listing: a program text assembled, printed as one JSON line.
#pragma once

#include <string>

class Output;
class Program;

// The listing of an assembled program: lines, non-zero data and messages.
std::string ListingJson(const Program& program);

// argv[1] is "--listing"; writes to out and returns the exit status: 0 with the listing
// (assembly errors are part of it), 1 for a bad command line, an unreadable or too large
// source, or a failed write.
int RunListing(int argc, char** argv, Output& out);
