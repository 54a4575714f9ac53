// Marks against the program: the register values the instruction in EX uses, compared
// with the values the program's own run (the single-cycle layout, one instruction after
// the other) gives those registers at that same instruction; an instruction the program
// does not run at that point; a branch that goes the other way than in the program.
// Read after a step; plain data, no display, no allocation.
//
// The rule. The instructions a pipelined layout carries to EX unflushed are matched, in
// order, with the program's run. After a branch the program takes, the next instruction
// to reach EX is the one the layout lets through: it gets a control mark and its operands
// are not compared (with an offset of 0 the instruction after the branch runs twice; the
// first run is the one let through); a NOP let through changes nothing and is not marked. Every other instruction is
// matched with the program's next one, and each register it reads whose value differs gets a mark with a reason:
//   not-written-back   "data hazard: read before the write-back": read from the register
//                      file before the instruction that writes it (one or two ahead) wrote it back
//   load-use           "load-use hazard": forwarded from a load in MEM, whose word arrives a
//                      cycle late; the address came instead
//   no-register-write  "forwarded from SW, which writes no register"
//   follows-wrong-value "follows from an earlier wrong value of $1": delivered on time, but
//                      computed (or loaded) from a wrong value used earlier, here $1
//   follows-after-taken-branch "follows from the instruction that ran after a taken branch"
// A branch whose outcome in MEM differs from the program's (or one let through that is
// taken) is marked "branch-differs" there, and from that cycle on the run no longer follows
// the program: nothing more is marked. Nothing is marked on the single-cycle and
// hazard-detection layouts. Register 0 never counts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/Types.h"

class Simulator;

enum class HazardReason : uint8_t {
    NotWrittenBack,      // read from the register file before the write-back
    LoadUse,             // the load's address forwarded in place of the loaded word
    NoRegisterWrite,     // forwarded from an instruction that writes no register
    FollowsWrongValue,   // on time, but computed from a wrong value used earlier (cause)
    FollowsAfterBranch,  // written by an instruction that ran after a taken branch
};

struct RegisterHazard {
    uint8_t reg = 0;
    uint32_t used = 0;   // what the datapath delivered
    uint32_t meant = 0;  // what the program's own run gives the register at this instruction
    HazardReason reason = HazardReason::NotWrittenBack;
    Mnemonic from = Mnemonic::None;  // the instruction a wrong value was forwarded from
    uint8_t cause = 0;               // FollowsWrongValue: the register first used wrongly; 0 unknown
};

// The marks of the instruction in EX: at most the two source registers, each once, or a
// control mark (then no register marks).
struct StageHazards {
    std::array<RegisterHazard, 2> uses{};
    uint8_t count = 0;
    // The program's run jumps over this instruction: the layout let it through after the
    // taken branch at `branch`. branchLandsOnIt: the branch's target is this instruction
    // (offset 0), so the program runs it next; this is the extra run.
    bool afterTakenBranch = false;
    bool branchLandsOnIt = false;
    uint64_t branch = 0;
    bool any() const { return count > 0 || afterTakenBranch; }
};

// The stage where operands are used: ALU inputs, store data and the comparison of BEQ.
inline constexpr int HazardStage = 2;
// The stage where a branch is decided.
inline constexpr int BranchStage = 3;

// The marks of the instruction now in EX, as above; none where it has none.
StageHazards HazardsInEx(const Simulator& sim);

// The instruction now in MEM is a branch that goes the other way than in the program.
enum class BranchMark : uint8_t {
    None,
    Differs,          // a branch of the program, decided the other way (its operands were wrong)
    TakenLetThrough,  // a branch the layout let through after a taken branch, taken itself
};
BranchMark BranchMarkInMem(const Simulator& sim);

// The cycle from which the run no longer follows the program (the cycle of the branch
// mark), 0 while it follows it.
uint64_t DivergedCycle(const Simulator& sim);

// "uses $1 = 8, but the program meant 7 (load-use hazard)", or "ran although the taken
// BEQ at 12 jumped over it", into buffer (always terminated); returns the length written.
// Values are signed 32-bit decimals.
size_t FormatHazards(const StageHazards& hazards, char* buffer, size_t size);
std::string HazardSentence(const StageHazards& hazards);
// The reason of one register mark in words, e.g. "load-use hazard"; may be written into buffer.
const char* HazardReasonText(const RegisterHazard& hazard, char* buffer, size_t size);
// "branches the other way than in the program (its operands were wrong)"; empty for None.
const char* BranchMarkSentence(BranchMark mark);
// "From cycle 8 on the run no longer follows the program: nothing after that is marked."
size_t FormatDiverged(uint64_t cycle, char* buffer, size_t size);
std::string DivergedSentence(uint64_t cycle);

// A short machine-readable name for the JSON: "not-written-back", "load-use", "no-register-write",
// "follows-wrong-value", "follows-after-taken-branch".
const char* HazardReasonKey(HazardReason reason);
// The JSON's reasons of a control mark and a branch mark.
inline constexpr const char* AfterTakenBranchKey = "after-taken-branch";
inline constexpr const char* BranchDiffersKey = "branch-differs";
