// Forwarding unit: picks, for each ALU operand, the register value or a
// result still on its way to the register file.
#pragma once

#include <cstdint>
#include <string>

#include "model/Component.h"
#include "model/Part.h"
#include "model/PartSetup.h"

class Forwarding : public Part<Forwarding> {
public:
    Forwarding(const PartSetup& setup, double x, double y, double width, double height, std::string name);

    void draw(const DrawContext& dc) override;
    enum Port {
        ReadReg2 = 0,
        ReadReg1 = 1,
        MemWbWriteReg = 2,
        ExMemWriteReg = 3,
        ForwardB = 4,
        ForwardA = 5,
        ExMemRegWrite = 6,  // the hazard layout's: forwarding only from an instruction that writes a register
        MemWbRegWrite = 7,
    };
    static constexpr ReadyPorts Ready = portBit(ReadReg1) | portBit(ReadReg2);
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);

private:
    const bool checksRegWrite;

    // 2: the EX/MEM result, 1: the MEM/WB value, 0: the register file. The nearer
    // instruction wins; register 0 is never forwarded. Without checksRegWrite,
    // both writes count as taking place.
    static uint64_t select(uint64_t reg, uint64_t exMem, uint64_t memWb, bool exMemWrites, bool memWbWrites) {
        if (reg == 0) return 0;
        if (exMemWrites && reg == exMem) return 2;
        if (memWbWrites && reg == memWb) return 1;
        return 0;
    }
};

template <class Ports>
void Forwarding::compute(const Ports& p) {
    const uint64_t e = p.in(ExMemWriteReg);
    const uint64_t m = p.in(MemWbWriteReg);
    const bool ew = !checksRegWrite || p.in(ExMemRegWrite) != 0;
    const bool mw = !checksRegWrite || p.in(MemWbRegWrite) != 0;
    p.set(ForwardA, select(p.in(ReadReg1), e, m, ew, mw));
    p.set(ForwardB, select(p.in(ReadReg2), e, m, ew, mw));
}
