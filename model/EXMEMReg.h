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

    // The hazard layout's EX/MEM also hands RegWrite to the forwarding unit.
    enum Port { RegWrite = 16 };

private:
    const bool forwardsRegWrite;
};

template <class Ports>
bool EXMEMReg::compute(const Ports& p) {
    if (!latchesNow() || portCount() == 0) return false;
    for (int i = 0; i <= 4; ++i) p.set(7 + i, p.in(i));
    const uint32_t m = uint32_t(p.in(5));
    const int memRead = (m >> 2) != 0 ? 1 : 0;
    p.set(12, (m & 1) != 0 ? 1 : 0);
    p.set(13, (m >> 1) - 2 * memRead != 0 ? 1 : 0);
    p.set(14, uint64_t(memRead));
    p.set(15, p.in(6));
    if (forwardsRegWrite) p.set(RegWrite, (uint32_t(p.in(6)) >> 1) != 0 ? 1 : 0);
    takeInstruction(p);
    return true;
}
