// Wrong register values: the operands the instruction in EX takes, compared with
// the values the program in its order of instructions gives those registers.
// Read off the datapath after a step; plain data, no display, no allocation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/Types.h"

class Simulator;

enum class HazardReason : uint8_t {
    NotWrittenBack,   // read from the register file before the write-back
    LoadUse,          // the load's address forwarded in place of the loaded word
    NoRegisterWrite,  // forwarded from an instruction that writes no register
};

struct RegisterHazard {
    uint8_t reg = 0;
    uint32_t used = 0;   // what the datapath delivered
    uint32_t meant = 0;  // what the program in its order of instructions gives the register
    HazardReason reason = HazardReason::NotWrittenBack;
    Mnemonic from = Mnemonic::None;  // the instruction a wrong value was forwarded from
};

// At most the two source registers of one instruction, each once.
struct StageHazards {
    std::array<RegisterHazard, 2> uses{};
    uint8_t count = 0;
    bool any() const { return count > 0; }
};

// The stage where operands are used: ALU inputs, store data and the comparison of BEQ.
inline constexpr int HazardStage = 2;

// The wrong values the instruction now in EX uses, on the two pipelined layouts; none
// on any other layout, for a bubble, or where the values agree. "Meant" is the value
// the single-cycle datapath would give the register from the register file as it is:
// the two instructions ahead, still in flight, done from correct operands. A wrong
// value is marked where it is used, not again in every instruction that later reads
// what was computed from it. Register 0 never counts.
StageHazards HazardsInEx(const Simulator& sim);

// "uses $1 = 8, but the program meant 7 (load-use hazard)" into buffer (always
// terminated); returns the length written. Values are signed 32-bit decimals.
size_t FormatHazards(const StageHazards& hazards, char* buffer, size_t size);
std::string HazardSentence(const StageHazards& hazards);

// A short machine-readable name for the JSON: "not-written-back", "load-use", "no-register-write".
const char* HazardReasonKey(HazardReason reason);
