// corvane-run --expect and --expect-from: a program run to its end and compared with what a
// teacher expects, alone or (cli/Grade.h) for every program in a folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/Types.h"
#include "sim/Expectation.h"

class Output;

struct GradeOptions {
    std::string expectPath;    // --expect EXPECT.json
    std::string solutionPath;  // --expect-from SOLUTION.def
    std::string compare;       // --compare 2,3,data
    bool compareGiven = false;
    LayoutKind layoutValue = LayoutKind::Simple;
    bool layoutGiven = false;
    std::optional<uint64_t> maxSteps, maxCycles;
    std::optional<std::string> folder;  // --grade DIR
    bool csv = false, json = false;
    std::string file;
};

// Whether the command line asks for --expect, --expect-from or --grade.
bool IsGradingCommandLine(int argc, char** argv);

// Reads the command line; returns what is wrong with it, or an empty string.
std::string ReadGradeOptions(int argc, char** argv, GradeOptions& options);

// What the options expect: EXPECT.json read (layout, steps and cycles from the command line
// winning over it), or what the solution ends with. False with a one-line problem.
bool BuildExpectation(const GradeOptions& options, Expectation& expected, std::string& problem);

// Reads EXPECT.json's text into expected; false with the problem ("line 3: ...").
bool ParseExpectation(const std::string& text, Expectation& expected, std::string& problem);

// corvane-run --expect EXPECT.json|--expect-from SOLUTION.def [--compare LIST] [--layout L]
//             [--max-steps N] [--max-cycles N] FILE, and --grade DIR (cli/Grade.h).
// 0 when FILE ends as expected; 3 with one line per difference on out; 2 for assembly errors
// (on standard error); 1 for a bad command line, expectation or unreadable file.
int RunGrading(int argc, char** argv, Output& out);

// The modes' part of corvane-run --help.
const char* GradingUsage();
