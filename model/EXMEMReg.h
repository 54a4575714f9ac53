// EX/MEM: ALU results, store data, branch target; the MEM group is split
// into Branch, MemWrite and MemRead.
#pragma once

#include <string>

#include "model/Part.h"
#include "model/PipelineRegister.h"

class EXMEMReg : public Part<EXMEMReg, PipelineRegister> {
public:
    EXMEMReg(const PartSetup& setup, double x, double y, double width, double height, std::string name);

    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    // Returns whether it latched.
    template <class Ports>
    bool compute(const Ports& p);

    // The MEM group leaves split into Branch, MemWrite and MemRead; the hazard layout's
    // EX/MEM also hands RegWrite to the forwarding unit.
    enum Port {
        WriteRegIn = 0,
        StoreDataIn = 1,
        ZeroIn = 2,
        ALUResultIn = 3,
        BranchTargetIn = 4,
        MemIn = 5,
        WbIn = 6,
        WriteRegOut = 7,
        StoreDataOut = 8,
        ZeroOut = 9,
        ALUResultOut = 10,
        BranchTargetOut = 11,
        Branch = 12,
        MemWrite = 13,
        MemRead = 14,
        WbOut = 15,
        RegWrite = 16,
    };

private:
    const bool forwardsRegWrite;
};

template <class Ports>
bool EXMEMReg::compute(const Ports& p) {
    if (!latchesNow() || portCount() == 0) return false;
    for (int i = WriteRegIn; i <= BranchTargetIn; ++i) p.set(WriteRegOut + i, p.in(i));
    const uint32_t m = uint32_t(p.in(MemIn));
    const int memRead = (m >> 2) != 0 ? 1 : 0;
    p.set(Branch, (m & 1) != 0 ? 1 : 0);
    p.set(MemWrite, (m >> 1) - 2 * memRead != 0 ? 1 : 0);
    p.set(MemRead, uint64_t(memRead));
    p.set(WbOut, p.in(WbIn));
    if (forwardsRegWrite) p.set(RegWrite, (uint32_t(p.in(WbIn)) >> 1) != 0 ? 1 : 0);
    takeInstruction(p);
    return true;
}
