#include "sim/ProgramOrder.h"

#include "asm/Isa.h"
#include "model/ALU.h"
#include "model/AndGate.h"
#include "model/EXMEMReg.h"
#include "model/Forwarding.h"
#include "model/Link.h"
#include "model/MEMWBReg.h"
#include "model/PC.h"
#include "sim/LayoutParts.h"
#include "sim/Simulator.h"

// The program's registers and data as asm/Isa's Execute works on them.
struct ProgramOrder::ProgramState {
    ProgramOrder& order;
    uint32_t reg(uint32_t r) const { return order.registers[r]; }
    void setReg(uint32_t r, uint32_t value) { order.registers[r] = value; }
    uint32_t load(uint32_t address) const { return order.load(address); }
    void store(uint32_t address, uint32_t value) { order.store(address, value); }
};

void ProgramOrder::Reset(const Simulator& sim) {
    *this = ProgramOrder{};
    const bool pipelined = sim.layout() == LayoutKind::Pipelined || sim.layout() == LayoutKind::Forwarding;
    const Component* exMem = sim.exMem();
    const Component* memWb = sim.memWb();
    const LayoutParts parts = FindLayoutParts(sim);
    operandA = parts.alu ? parts.alu->port(ALU::Input1) : nullptr;
    operandB = exMem ? exMem->port(EXMEMReg::StoreDataIn) : nullptr;
    exMemControl = exMem ? exMem->port(EXMEMReg::WbOut) : nullptr;
    memWbWrites = memWb ? memWb->port(MEMWBReg::RegWrite) : nullptr;
    taken = sim.branchGate() ? sim.branchGate()->port(AndGate::Output) : nullptr;
    if (parts.forwarding) {
        forwardA = parts.forwarding->port(Forwarding::ForwardA);
        forwardB = parts.forwarding->port(Forwarding::ForwardB);
    }
    const Memory* file = sim.MemoryAt(1);
    const Memory* data = sim.MemoryAt(2);
    active = pipelined && sim.assembled() && operandA && operandB && exMemControl && memWbWrites && taken && file &&
             data && sim.MemoryAt(0);
    following = active;
    if (!active) return;
    for (uint64_t r = 1; r < 32; ++r) registers[r] = uint32_t(file->Read(r));
    for (uint64_t a = 0; a < DataWords; ++a) memory[a] = uint32_t(data->Read(a));
    pc = uint32_t(sim.pc()->port(PC::Output)->value());
}

uint32_t ProgramOrder::load(uint32_t address) const {
    if (address < DataWords) return memory[address];
    const auto found = far.find(address);
    return found == far.end() ? 0 : found->second;
}

void ProgramOrder::store(uint32_t address, uint32_t value) {
    if (address < DataWords)
        memory[address] = value;
    else
        far[address] = value;
}

void ProgramOrder::compare(const Simulator& sim, uint8_t reg, const Link* wire, uint32_t meant,
                           const Link* selectorWire) {
    if (reg == 0) return;
    const auto used = uint32_t(wire->value());
    if (used == meant) return;
    for (uint8_t i = 0; i < exMarks.count; ++i)
        if (exMarks.uses[i].reg == reg) return;
    RegisterHazard h;
    h.reg = reg;
    h.used = used;
    h.meant = meant;
    auto follows = [&h](uint8_t origin) {
        h.reason = origin == LetThrough ? HazardReason::FollowsAfterBranch : HazardReason::FollowsWrongValue;
        h.cause = origin == LetThrough ? 0 : origin;
    };
    const uint64_t selector = selectorWire ? selectorWire->value() : 0;
    if (selector == 1 || selector == 2) {
        // Forwarded from MEM (2) or WB (1): what that instruction carries is the wrong value.
        const InFlight& source = selector == 2 ? mem : wb;
        const uint64_t control = exMemControl->value();
        const bool writes = selector == 2 ? (control >> 1) != 0 : memWbWrites->value() != 0;
        const bool load = selector == 2 && (control & 1) != 0;
        h.from = sim.stageKinds()[selector == 2 ? 3 : 4];
        if (!writes)
            h.reason = HazardReason::NoRegisterWrite;
        else if (load)
            h.reason = HazardReason::LoadUse;
        else
            follows(source.role == Role::LetThrough ? LetThrough : source.origin);
    } else if ((mem.role == Role::Matched && mem.writes == reg) || (wb.role == Role::Matched && wb.writes == reg)) {
        // The program's writer of the register is one or two ahead, its value not yet in the file.
        h.reason = HazardReason::NotWrittenBack;
        h.from = mem.role == Role::Matched && mem.writes == reg ? mem.kind : wb.kind;
    } else {
        follows(registerOrigin[reg]);
    }
    exMarks.uses[exMarks.count++] = h;
}

void ProgramOrder::Advance(const Simulator& sim) {
    if (!active) return;
    cycle = sim.stepsSinceReset() + 1;
    wb = mem;
    mem = ex;
    ex = InFlight{};
    exMarks = StageHazards{};
    memMark = BranchMark::None;
    // What the instruction now in WB writes is in the file for the reads of this cycle,
    // which the instruction in EX made a cycle ago: counted after it.
    const InFlight writer = wb;
    auto commit = [&] {
        if (writer.role != Role::None && writer.writes != 0) registerOrigin[writer.writes] = writer.origin;
    };
    if (!following) return;

    // The branch in MEM is decided as in the program, or the run leaves it here.
    if ((taken->value() == 1) != (mem.role == Role::Matched && mem.taken)) {
        following = false;
        diverged = cycle;
        memMark = mem.role == Role::LetThrough ? BranchMark::TakenLetThrough
                  : mem.role == Role::Matched  ? BranchMark::Differs
                                               : BranchMark::None;
        return;
    }

    const int slot = sim.slotOfStage(HazardStage);
    const uint64_t address = sim.slotAddresses()[size_t(slot)];
    if (address == Simulator::NoAddress || sim.slotFlushes()[size_t(slot)] != Simulator::Flush::None) {
        commit();
        return;
    }
    const Mnemonic kind = sim.program().KindAt(address);
    const auto word = uint32_t(sim.MemoryAt(0)->Read(address));
    const auto rs = uint8_t(RsField(word)), rt = uint8_t(RtField(word));
    const uint32_t imm = ImmediateValue(word);
    ex.kind = kind;
    ex.writes = uint8_t(WrittenRegister(kind, word));

    // A branch of offset 0 lands on the instruction let through after it. When that is a BEQ the
    // program takes, its own taken branch discards the copy fetched again (and what followed it
    // was cleared already): this run is the program's one, and nothing is let through after it.
    bool ownRunOfLetThrough = false;
    if (letThroughNext && landsOnNext && kind == Mnemonic::BEQ && registers[rs] == registers[rt]) {
        letThroughNext = false;
        ownRunOfLetThrough = true;
    }
    if (letThroughNext) {
        letThroughNext = false;
        ex.role = Role::LetThrough;
        ex.origin = LetThrough;
        // A NOP changes nothing the program could see: not worth a mark (the examples put one there).
        if (kind == Mnemonic::None || kind == Mnemonic::NOP) {
            commit();
            return;
        }
        exMarks.afterTakenBranch = true;
        exMarks.branch = takenBranch;
        exMarks.branchLandsOnIt = landsOnNext;
        if (kind == Mnemonic::SW) setOriginOfMemory(uint32_t(operandA->value()) + imm, LetThrough);
        commit();
        return;
    }
    if (address != pc) {
        // Not the program's next instruction: nothing here can be compared any more.
        following = false;
        diverged = cycle;
        return;
    }
    ex.role = Role::Matched;
    const uint32_t a = registers[rs], b = registers[rt];
    if (kind != Mnemonic::None && kind != Mnemonic::NOP) {
        compare(sim, rs, operandA, a, forwardA);
        if (ReadsRt(kind)) compare(sim, rt, operandB, b, forwardB);
    }
    // Whatever it writes is wrong for the reason its first wrong operand is.
    uint8_t origin = 0;
    if (exMarks.count > 0) {
        const RegisterHazard& h = exMarks.uses[0];
        origin = h.reason == HazardReason::FollowsAfterBranch                  ? LetThrough
                 : h.reason == HazardReason::FollowsWrongValue && h.cause != 0 ? h.cause
                                                                               : h.reg;
    }
    if (kind == Mnemonic::LW && origin == 0) origin = originOfMemory(a + imm);
    ProgramState state{*this};
    const Executed done = Execute(kind, word, pc, state);
    if (kind == Mnemonic::SW) {
        setOriginOfMemory(a + imm, origin);
        if (origin != 0) setOriginOfMemory(uint32_t(operandA->value()) + imm, origin);
    }
    if (done.taken) {
        ex.taken = true;
        letThroughNext = !ownRunOfLetThrough;
        takenBranch = address;
        landsOnNext = done.nextPc == pc + 4;
    }
    pc = done.nextPc;
    ex.origin = origin;
    commit();
}
