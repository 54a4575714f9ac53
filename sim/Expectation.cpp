/*
 * Grades a program by running it to its end and comparing what it leaves behind. GradeProgram sets
 * the layout, loads the text and hands over to GradeLoaded, which runs within the step limit and
 * turns the list from Differences into a verdict. ExpectFinalState goes the other way and takes a
 * finished run's state as the expectation.
 */
#include "sim/Expectation.h"

#include <cstdio>
#include <utility>

#include "model/Memory.h"
#include "sim/Simulator.h"

namespace {

// "$2 is 7, expected 10", written with snprintf: GCC 12 sees a false overlap in the concatenation.
std::string isExpected(const char* format, uint64_t index, uint32_t got, uint32_t want) {
    // The format must take the index and then two ints. Values are shown signed, so the pattern
    // 0xFFFFFFFF reads -1. The longest line, with a 20-digit index, is 63 characters.
    char line[96];
    std::snprintf(line, sizeof line, format, static_cast<unsigned long long>(index), int(int32_t(got)),
                  int(int32_t(want)));
    return line;
}

}  // namespace

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Wrong: return "wrong";
    case Verdict::AssemblyErrors: return "assembly errors";
    case Verdict::StepLimit: return "step limit";
    case Verdict::Unreadable: return "unreadable";
    case Verdict::Crashed: return "crashed";
    case Verdict::Pass: break;
    }
    return "pass";
}

std::vector<std::string> Differences(const Simulator& sim, const FinishedRun& run, const Expectation& expected) {
    std::vector<std::string> found;
    const Memory* registers = sim.MemoryAt(1);
    const Memory* data = sim.MemoryAt(2);
    for (uint64_t r = 0; r < expected.registers.size(); ++r) {
        const auto want = expected.registers[r];
        // Only the low 32 bits count, and a layout without this memory reads as 0, so an expected
        // 0 still passes.
        const uint32_t got = registers ? uint32_t(registers->Read(r)) : 0;
        if (want && *want != got) found.push_back(isExpected("$%llu is %d, expected %d", r, got, *want));
    }
    for (uint64_t a = 0; a < expected.data.size(); ++a) {
        const auto want = expected.data[a];
        const uint32_t got = data ? uint32_t(data->Read(a)) : 0;
        if (want && *want != got) found.push_back(isExpected("data[%llu] is %d, expected %d", a, got, *want));
    }
    // The limit itself is allowed: with 12 expected, 12 cycles pass and 13 do not.
    if (expected.maxCycles && run.cycles > *expected.maxCycles)
        found.push_back("took " + std::to_string(run.cycles) + " cycles, at most " +
                        std::to_string(*expected.maxCycles) + " expected");
    return found;
}

Grade GradeLoaded(Simulator& sim, const Expectation& expected) {
    Grade grade;
    grade.run = RunUntilFinished(sim, expected.maxSteps);
    // An unfinished run is not compared, so values that happen to be right halfway earn no pass.
    if (!grade.run.finished) {
        grade.verdict = Verdict::StepLimit;
        grade.problems.push_back("did not finish within " + std::to_string(expected.maxSteps) + " steps");
        return grade;
    }
    grade.problems = Differences(sim, grade.run, expected);
    grade.verdict = grade.problems.empty() ? Verdict::Pass : Verdict::Wrong;
    return grade;
}

Grade GradeProgram(Simulator& sim, std::string text, const Expectation& expected) {
    sim.SetLayout(expected.layout);
    if (sim.LoadProgramText(std::move(text)) != Simulator::Load::Ready) {
        Grade grade;
        grade.verdict = Verdict::AssemblyErrors;
        for (int n = 0; n < sim.program().ErrorCount(); ++n) grade.problems.push_back(sim.ErrorMessage(n));
        return grade;
    }
    return GradeLoaded(sim, expected);
}

void ExpectFinalState(const Simulator& sim, uint32_t registers, bool data, Expectation& expected) {
    const Memory* file = sim.MemoryAt(1);
    const Memory* words = sim.MemoryAt(2);
    for (uint64_t r = 0; r < expected.registers.size(); ++r)
        if (registers >> r & 1) expected.registers[r] = file ? uint32_t(file->Read(r)) : 0;
    // Without data the expected words stay as they were; they are not cleared.
    if (!data) return;
    for (uint64_t a = 0; a < expected.data.size(); ++a) expected.data[a] = words ? uint32_t(words->Read(a)) : 0;
}
