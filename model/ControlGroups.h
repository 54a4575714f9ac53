// Where each signal sits in the three control groups that the pipelined control packs
// (model/MainControlPipelined.h) and the pipeline registers unpack: read by whatever
// names the signals of a group.
#pragma once

#include <cstdint>

struct ControlField {
    const char* name;
    int shift;
    int bits;
    uint64_t of(uint64_t group) const { return (group >> shift) & ((uint64_t(1) << bits) - 1); }
};

// In the order a textbook lists them.
inline constexpr ControlField WbFields[] = {{"RegWrite", 1, 1}, {"MemtoReg", 0, 1}};
inline constexpr ControlField MemFields[] = {{"Branch", 0, 1}, {"MemRead", 2, 1}, {"MemWrite", 1, 1}};
inline constexpr ControlField ExFields[] = {{"RegDst", 3, 1}, {"ALUOp", 1, 2}, {"ALUSrc", 0, 1}};
