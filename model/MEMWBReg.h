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

    // The hazard layout's MEM/WB also hands RegWrite to the forwarding unit.
    enum Port { RegWriteBelow = 9 };

private:
    const bool forwardsRegWrite;
};

template <class Ports>
bool MEMWBReg::compute(const Ports& p) {
    if (!latchesNow() || portCount() == 0) return false;
    for (int i = 0; i <= 2; ++i) p.set(4 + i, p.in(i));
    const uint32_t w = uint32_t(p.in(3));
    p.set(7, (w & 1) != 0 ? 1 : 0);
    p.set(8, (w >> 1) != 0 ? 1 : 0);
    if (forwardsRegWrite) p.set(RegWriteBelow, (w >> 1) != 0 ? 1 : 0);
    takeInstruction(p);
    return true;
}
