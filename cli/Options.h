// corvane-run's command lines, read the same way in every mode: options as
// --name VALUE or --name=VALUE, flags without a value, and one FILE.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Types.h"

struct OptionRule {
    const char* name;  // "--steps"
    bool takesValue;
    // Called with the value (null when the line ends before it, always null for a
    // flag); returns what is wrong with it, or an empty string when it is taken.
    std::function<std::string(const std::string* value)> take;
};

// Reads argv[1..] by the rules into file; returns the complaint about the first thing
// that is wrong, or an empty string. A word that does not start with '-' is the FILE;
// with dashIsFile, so are "-" (standard input) and an empty word.
std::string ReadCommandLine(int argc, char** argv, const std::vector<OptionRule>& rules, bool dashIsFile,
                            std::string& file);

// A flag that sets its bool, such as --json.
OptionRule FlagRule(const char* name, bool& into);
// The word that chose the mode (--diagram, --explain, ...), taken wherever it stands.
OptionRule ModeRule(const char* name);

// --layout simple|pipelined|forwarding|hazard, as every mode takes it.
OptionRule LayoutRule(LayoutKind& layout);

// "simple", "pipelined", "forwarding" or "hazard", as the command line and the JSON name it.
const char* LayoutName(LayoutKind kind);

// A whole number of at most 12 digits.
std::optional<uint64_t> ParseCount(const std::string& text);

// The most clock steps a run may take, far beyond any lesson.
inline constexpr uint64_t MaxSteps = 100'000'000;

// --steps N, as every mode takes it: a whole number from 0 to MaxSteps.
OptionRule StepsRule(uint64_t& steps);
