// Whole instructions and runs to the end of the program, made of Simulator::Step
// (as Simulator::StepBack is), so they show exactly what stepping by hand shows.
#pragma once

#include <cstdint>
#include <optional>

class Simulator;

// The most steps Run to end takes before it gives up (a program that loops forever).
inline constexpr uint64_t RunToEndLimit = 100000;

// Address of the program's last instruction; none when nothing is assembled.
std::optional<uint64_t> ProgramEndAddress(const Simulator& simulator);

// True when the single-cycle datapath stands at the start of an instruction:
// the PC active and nothing after it yet.
bool AtInstructionStart(const Simulator& simulator);

// True when the program's last instruction has left the datapath (always true
// without a program): single-cycle, the PC is past it; pipelined, none of the
// five instructions in flight is at or before it.
bool ProgramFinished(const Simulator& simulator);
// The same with the program's end (ProgramEndAddress) worked out once, for a loop of steps.
bool ProgramFinishedAt(const Simulator& simulator, std::optional<uint64_t> last);

// True while a marked instruction is being fetched: single-cycle, the PC holds its
// address at the start of an instruction; pipelined, it is the one in IF.
bool AtBreakpoint(const Simulator& simulator);

// Single-cycle layout: steps up to the start of the next instruction (the
// seventh-pass edge). Other layouts: one step. Returns the steps taken.
uint64_t StepInstruction(Simulator& simulator);

struct RunResult {
    uint64_t steps = 0;
    bool finished = false;      // false: a breakpoint or the limit came first
    bool atBreakpoint = false;  // stopped where a marked instruction is fetched
};
// Steps until ProgramFinished, a marked instruction is fetched, or the limit. At
// least one step is taken when the program has not finished, so a run started at
// a breakpoint goes on to the next.
RunResult RunToEnd(Simulator& simulator, uint64_t limit = RunToEndLimit);
