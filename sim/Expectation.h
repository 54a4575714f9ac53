// What a teacher expects a program to end with, and how a run measures up to it: the
// verdicts and sentences of a grade, the same whichever front end grades.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "asm/Sizes.h"
#include "model/Types.h"
#include "sim/Finished.h"

class Simulator;

// Far beyond any exercise, short enough that an endless loop costs a fraction of a second.
inline constexpr uint64_t DefaultGradeSteps = 100000;

struct Expectation {
    LayoutKind layout = LayoutKind::Simple;
    uint64_t maxSteps = DefaultGradeSteps;
    std::optional<uint64_t> maxCycles;
    // Values as 32-bit patterns; a register or data word without one is not looked at.
    std::array<std::optional<uint32_t>, 32> registers{};
    std::array<std::optional<uint32_t>, DataWords> data{};
};

enum class Verdict : uint8_t { Pass, Wrong, AssemblyErrors, StepLimit, Unreadable, Crashed };
inline constexpr int VerdictCount = 6;

// "pass", "wrong", "assembly errors", "step limit", "unreadable", "crashed".
const char* VerdictName(Verdict verdict);

struct Grade {
    Verdict verdict = Verdict::Pass;
    FinishedRun run;
    // What is wrong, one sentence each: the differences ("$2 is 7, expected 10", "data[8] is 3,
    // expected 5", "took 14 cycles, at most 12 expected"), "did not finish within 100000 steps"
    // or the assembly errors. Empty for a pass.
    std::vector<std::string> problems;
};

// The differences between the state sim ended in after run and what was expected: registers,
// then data words, in ascending order, then the cycles.
std::vector<std::string> Differences(const Simulator& sim, const FinishedRun& run, const Expectation& expected);

// Runs the program sim holds, assembled and reset, to its end and compares: Pass, Wrong or StepLimit.
Grade GradeLoaded(Simulator& sim, const Expectation& expected);

// Loads text as a definition file on the expected layout and grades it; AssemblyErrors with
// the messages when it does not assemble.
Grade GradeProgram(Simulator& sim, std::string text, const Expectation& expected);

// What a finished program ends with as an expectation for others: the registers chosen
// (bit r for $r) and, with data, all DataWords data words.
void ExpectFinalState(const Simulator& sim, uint32_t registers, bool data, Expectation& expected);
