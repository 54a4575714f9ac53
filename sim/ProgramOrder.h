// The program's own run beside a pipelined one: a sequential execution of the
// instruction memory's words from the data memory's initial contents, taken one
// instruction each time the layout carries one to EX, so every reader of the marks
// (diagram, captions, explanations, runner) gets the same answer (sim/Hazards.h has
// the rule). Fixed size but for data words stored outside the list: it moves on with every
// clock step.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "asm/Sizes.h"
#include "model/Types.h"
#include "sim/Hazards.h"

class Component;
class Link;
class Simulator;

class ProgramOrder {
public:
    // A new run: the layout just built and loaded. Follows nothing on the single-cycle and
    // hazard-detection layouts.
    void Reset(const Simulator& sim);
    // After each clock step, with the datapath settled.
    void Advance(const Simulator& sim);

    const StageHazards& inEx() const { return exMarks; }
    BranchMark inMem() const { return memMark; }
    uint64_t divergedCycle() const { return diverged; }

private:
    // Where a wrong value came from: 0 nowhere known, 1..31 the register first used
    // wrongly, LetThrough the instruction let through after a taken branch.
    static constexpr uint8_t LetThrough = 32;
    enum class Role : uint8_t { None, Matched, LetThrough };
    // An instruction from its EX onwards.
    struct InFlight {
        Role role = Role::None;
        Mnemonic kind = Mnemonic::None;
        uint8_t writes = 0;  // the register its word writes, 0 for none
        uint8_t origin = 0;  // why what it writes is wrong, if it is
        bool taken = false;  // a BEQ the program takes
    };

    struct ProgramState;
    uint32_t load(uint32_t address) const;
    void store(uint32_t address, uint32_t value);
    void compare(const Simulator& sim, uint8_t reg, const Link* used, uint32_t meant, const Link* selector);
    uint8_t originOfMemory(uint32_t address) const { return address < DataWords ? memoryOrigin[address] : 0; }
    void setOriginOfMemory(uint32_t address, uint8_t origin) {
        if (address < DataWords) memoryOrigin[address] = origin;
    }

    bool active = false;
    bool following = false;
    uint64_t cycle = 1;
    uint64_t diverged = 0;
    // The program's state before its next instruction.
    uint32_t pc = 0;
    std::array<uint32_t, 32> registers{};
    std::array<uint32_t, DataWords> memory{};
    // Data words written outside the list: as many as the program writes, like the data memory's
    // own, so the marks never stop for want of room. Only such a store allocates.
    std::map<uint32_t, uint32_t> far;
    bool letThroughNext = false;  // the program just took a branch
    uint64_t takenBranch = 0;
    bool landsOnNext = false;
    // The layout's side: where each register's and data word's wrong value came from.
    std::array<uint8_t, 32> registerOrigin{};
    std::array<uint8_t, DataWords> memoryOrigin{};
    InFlight ex, mem, wb;
    StageHazards exMarks;
    BranchMark memMark = BranchMark::None;
    // Wires read after each step, found once per build: operand A after any forwarding; operand B
    // before the immediate is chosen, which BEQ compares and SW stores; the branch gate's output;
    // the forwarding unit's two selectors (none without forwarding); what EX/MEM and MEM/WB write.
    const Link* operandA = nullptr;
    const Link* operandB = nullptr;
    const Link* taken = nullptr;
    const Link* forwardA = nullptr;
    const Link* forwardB = nullptr;
    const Link* exMemControl = nullptr;
    const Link* memWbWrites = nullptr;
};
