// A run to the end of the program, as a grade takes it: until the program's last instruction
// has left the datapath (ProgramFinished) or a limit on the steps, with the figures a teacher
// reads off it.
#pragma once

#include <cstddef>
#include <cstdint>

class Simulator;

struct FinishedRun {
    bool finished = false;  // false: the limit came first
    uint64_t steps = 0;
    // One per step on the pipelined layouts, one per instruction (seven steps) on the single-cycle one.
    uint64_t cycles = 0;
    uint64_t completed = 0;  // instructions through WB, counted as the pipeline diagram counts them
};

// Steps sim on until ProgramFinished holds or limit steps have been taken; marked
// instructions do not stop it. The figures count from the last reset, so sim should stand
// there. Memory stays flat however long the run.
FinishedRun RunUntilFinished(Simulator& sim, uint64_t limit);

// Cycles per completed instruction with two decimals ("1.80"), "-" before the first
// completion; into buffer (always terminated), returns the length.
size_t FormatCpi(const FinishedRun& run, char* buffer, size_t size);
