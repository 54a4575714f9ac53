#include "sim/Hazards.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "asm/Isa.h"
#include "model/Link.h"
#include "sim/Simulator.h"

namespace {

constexpr uint64_t EmptySlot = ~uint64_t(0);

// A register write still on its way to the register file, as the datapath carries it.
struct PendingWrite {
    bool writes = false;
    uint64_t reg = 0;
    bool load = false;
};

// The register file as the program's order has it at an instruction in flight: what the
// file holds (every instruction three or more before the one in EX has written back), then
// the instructions in WB and MEM done as the single-cycle datapath would do them, from
// correct operands. So a wrong value is judged against what the program means; once a wrong
// value is written back, later instructions are judged from there, not marked again.
class ProgramOrderRegisters {
public:
    explicit ProgramOrderRegisters(const Simulator& sim) : sim(sim), file(*sim.MemoryAt(1)) {}
    uint32_t read(uint64_t reg) const {
        if (reg == 0) return 0;
        for (int i = count; i-- > 0;)
            if (pending[i].reg == reg) return pending[i].value;
        return uint32_t(file.Read(reg));
    }
    // Does the instruction in a stage, unless it was discarded.
    void perform(int stage) {
        const int slot = sim.slotOfStage(stage);
        const uint64_t address = sim.slotAddresses()[size_t(slot)];
        if (address == EmptySlot || sim.slotFlushes()[size_t(slot)] != Simulator::Flush::None) return;
        const Mnemonic kind = sim.program().KindAt(address);
        const uint64_t word = sim.program().WordAt(address);
        const uint32_t a = read((word >> 21) & 31), b = read((word >> 16) & 31);
        const uint32_t imm = uint32_t(int32_t(int16_t(uint16_t(word & 0xffff))));
        const uint64_t rd = (word >> 11) & 31, rt = (word >> 16) & 31;
        switch (kind) {
        case Mnemonic::ADD: write(rd, a + b); break;
        case Mnemonic::SUB: write(rd, a - b); break;
        case Mnemonic::AND: write(rd, a & b); break;
        case Mnemonic::OR: write(rd, a | b); break;
        case Mnemonic::SLT: write(rd, int32_t(a) < int32_t(b) ? 1 : 0); break;
        case Mnemonic::ADDI: write(rt, a + imm); break;
        case Mnemonic::LW:
            if (const Memory* data = sim.MemoryAt(2)) write(rt, uint32_t(data->Read(uint32_t(a + imm))));
            break;
        default: break;
        }
    }

private:
    void write(uint64_t reg, uint32_t value) {
        if (reg != 0 && count < 2) pending[count++] = {reg, value};
    }
    struct Write {
        uint64_t reg;
        uint32_t value;
    };
    const Simulator& sim;
    const Memory& file;
    Write pending[2]{};
    int count = 0;
};

// The component whose output feeds an input port, or null.
const Component* driverOf(const Link* input) {
    if (!input || input->isOutput()) return nullptr;
    const OutputLink* source = static_cast<const InputLink*>(input)->source();
    return source ? source->owner() : nullptr;
}

// The forwarding unit's choice for an operand: 0 the register file, 1 MEM/WB, 2 EX/MEM.
uint64_t forwardSelector(const Simulator& sim, int port) {
    for (const Component* c : sim.components())
        if (c->kind == ComponentKind::Forwarding) return c->port(port)->value();
    return 0;
}

const char* reasonText(const RegisterHazard& h, char* buffer, size_t size) {
    switch (h.reason) {
    case HazardReason::LoadUse: return "load-use hazard";
    case HazardReason::NoRegisterWrite:
        std::snprintf(buffer, size, "forwarded from %s, which writes no register", MnemonicText(h.from));
        return buffer;
    case HazardReason::NotWrittenBack: break;
    }
    return "data hazard: read before the write-back";
}

}  // namespace

StageHazards HazardsInEx(const Simulator& sim) {
    StageHazards out;
    if (sim.layout() != LayoutKind::Pipelined && sim.layout() != LayoutKind::Forwarding) return out;
    const Component* exMem = sim.exMem();
    const Component* memWb = sim.memWb();
    if (!sim.assembled() || !exMem || !memWb || !sim.MemoryAt(1)) return out;
    const int slot = sim.slotOfStage(HazardStage);
    const uint64_t address = sim.slotAddresses()[size_t(slot)];
    if (address == EmptySlot || sim.slotFlushes()[size_t(slot)] != Simulator::Flush::None) return out;
    const Mnemonic kind = sim.program().KindAt(address);
    if (kind == Mnemonic::None || kind == Mnemonic::NOP) return out;
    // The ALU's first input is operand A after any forwarding; the store data that EX/MEM takes
    // is operand B before the immediate is chosen, which BEQ compares and SW stores.
    const Component* alu = driverOf(exMem->port(3));
    if (!alu) return out;
    const uint64_t word = sim.program().WordAt(address);
    const uint64_t rs = (word >> 21) & 31, rt = (word >> 16) & 31;
    const bool readsRt = IsRFormat(kind) || kind == Mnemonic::SW || kind == Mnemonic::BEQ;

    // What the datapath forwards from: the instructions in MEM and WB, which have not
    // reached the register file yet.
    const auto wb = int32_t(uint32_t(exMem->port(15)->value()));
    const PendingWrite inMem{(wb >> 1) != 0, exMem->port(7)->value(), (wb & 1) != 0};
    const PendingWrite inWb{memWb->port(8)->value() != 0, memWb->port(4)->value(), memWb->port(7)->value() != 0};
    ProgramOrderRegisters program(sim);
    program.perform(4);
    program.perform(3);

    auto check = [&](uint64_t reg, uint64_t used, int selectorPort) {
        if (reg == 0) return;
        for (uint8_t i = 0; i < out.count; ++i)
            if (out.uses[i].reg == reg) return;
        const uint32_t meant = program.read(reg);
        if (uint32_t(used) == meant) return;
        RegisterHazard h;
        h.reg = uint8_t(reg);
        h.used = uint32_t(used);
        h.meant = meant;
        const uint64_t selector = forwardSelector(sim, selectorPort);
        const PendingWrite& source = selector == 2 ? inMem : inWb;
        if (selector == 1 || selector == 2) {
            h.from = sim.stageKinds()[selector == 2 ? 3 : 4];
            h.reason = !source.writes ? HazardReason::NoRegisterWrite
                       : source.load  ? HazardReason::LoadUse
                                      : HazardReason::NotWrittenBack;
        }
        out.uses[out.count++] = h;
    };
    check(rs, alu->port(0)->value(), 5);
    if (readsRt) check(rt, exMem->port(1)->value(), 4);
    return out;
}

size_t FormatHazards(const StageHazards& hazards, char* buffer, size_t size) {
    if (size == 0) return 0;
    buffer[0] = '\0';
    int n = 0;
    char first[64], second[64];
    if (hazards.count == 1) {
        const RegisterHazard& h = hazards.uses[0];
        n = std::snprintf(buffer, size, "uses $%d = %d, but the program meant %d (%s)", h.reg, int32_t(h.used),
                          int32_t(h.meant), reasonText(h, first, sizeof first));
    } else if (hazards.count == 2) {
        const RegisterHazard& a = hazards.uses[0];
        const RegisterHazard& b = hazards.uses[1];
        const char* whyA = reasonText(a, first, sizeof first);
        const char* whyB = reasonText(b, second, sizeof second);
        if (std::string_view(whyA) == whyB)
            n = std::snprintf(buffer, size, "uses $%d = %d and $%d = %d, but the program meant %d and %d (%s)", a.reg,
                              int32_t(a.used), b.reg, int32_t(b.used), int32_t(a.meant), int32_t(b.meant), whyA);
        else
            n = std::snprintf(buffer, size, "uses $%d = %d (%s) and $%d = %d (%s), but the program meant %d and %d",
                              a.reg, int32_t(a.used), whyA, b.reg, int32_t(b.used), whyB, int32_t(a.meant),
                              int32_t(b.meant));
    }
    return n < 0 ? 0 : std::min(size_t(n), size - 1);
}

std::string HazardSentence(const StageHazards& hazards) {
    char buffer[256];
    return std::string(buffer, FormatHazards(hazards, buffer, sizeof buffer));
}

const char* HazardReasonKey(HazardReason reason) {
    switch (reason) {
    case HazardReason::LoadUse: return "load-use";
    case HazardReason::NoRegisterWrite: return "no-register-write";
    case HazardReason::NotWrittenBack: break;
    }
    return "not-written-back";
}
