// The program the clock benchmarks run: a loop that keeps every unit busy with
// loads, arithmetic, a store and a taken branch, over two nonzero data words.
#pragma once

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

// The layout built, the loop assembled and reset, the data in place.
inline void LoadBusyLoop(Simulator& sim, LayoutKind kind) {
    sim.SetLayout(kind);
    sim.MemoryAt(2)->Write(0, 9);
    sim.MemoryAt(2)->Write(4, 5);
    sim.AssembleProgram(BusyLoop);
    sim.ResetLayout();
    sim.MemoryAt(2)->Write(0, 9);
    sim.MemoryAt(2)->Write(4, 5);
}
