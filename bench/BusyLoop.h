// The program the clock benchmarks run: a loop that keeps every unit busy with
// loads, arithmetic, a store and a taken branch, over two nonzero data words.
#pragma once

#include <string>

#include "sim/Simulator.h"

inline constexpr const char* BusyLoop =
    "lw $1, 0($0)\n"
    "lw $2, 4($0)\n"
    "add $3, $1, $2\n"
    "sub $4, $3, $1\n"
    "slt $5, $4, $3\n"
    "or $6, $5, $2\n"
    "and $7, $6, $1\n"
    "sw $7, 8($0)\n"
    "addi $8, $8, 1\n"
    "beq $0, $0, -10\n"
    "nop\n";

// The layout built, the loop and its data loaded as a front end loads a program, the run restarted.
inline void LoadBusyLoop(Simulator& sim, LayoutKind kind) {
    sim.SetLayout(kind);
    sim.LoadProgramText(std::string(BusyLoop) + "Data: 9, 0, 0, 0, 5");
}
