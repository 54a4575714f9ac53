// A program both the engine's and the window's tests step through.
#pragma once

// A loop with loads, stores and a taken branch, so colours, fade and the data list all change.
inline constexpr const char* LoopProgram =
    "lw $1, 0($0)\n"
    "addi $2, $2, 3\n"
    "add $3, $1, $2\n"
    "sw $3, 8($0)\n"
    "addi $1, $1, -1\n"
    "beq $1, $0, 1\n"
    "beq $0, $0, -5\n"
    "sub $4, $3, $2\n";
