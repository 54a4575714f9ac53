// MEM/WB: the two candidate write-back values and the write register; the
// WB group is split into MemToReg and RegWrite.
#pragma once

#include <string>

#include "model/Part.h"
#include "model/PipelineRegister.h"

class MEMWBReg : public Part<MEMWBReg, PipelineRegister> {
public:
    MEMWBReg(const PartSetup& setup, double x, double y, double width, double height, std::string name);

    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    // Returns whether it latched.
    template <class Ports>
    bool compute(const Ports& p);

    // The WB group leaves split into MemToReg and RegWrite; the hazard layout's MEM/WB
    // also hands RegWrite to the forwarding unit.
    enum Port {
        WriteRegIn = 0,
        MemDataIn = 1,
        ALUResultIn = 2,
        WbIn = 3,
        WriteRegOut = 4,
        MemDataOut = 5,
        ALUResultOut = 6,
        MemToReg = 7,
        RegWrite = 8,
        RegWriteBelow = 9,
    };

private:
    const bool forwardsRegWrite;
};

template <class Ports>
bool MEMWBReg::compute(const Ports& p) {
    if (!latchesNow() || portCount() == 0) return false;
    for (int i = WriteRegIn; i <= ALUResultIn; ++i) p.set(WriteRegOut + i, p.in(i));
    const uint32_t w = uint32_t(p.in(WbIn));
    p.set(MemToReg, (w & 1) != 0 ? 1 : 0);
    p.set(RegWrite, (w >> 1) != 0 ? 1 : 0);
    if (forwardsRegWrite) p.set(RegWriteBelow, (w >> 1) != 0 ? 1 : 0);
    takeInstruction(p);
    return true;
}
