// MEM/WB: the two candidate write-back values and the write register; the
// WB group is split into MemToReg and RegWrite.
#pragma once

#include <string>

#include "model/PipelineRegister.h"

class MEMWBReg : public PipelineRegister {
public:
    MEMWBReg(LayoutKind layout, double x, double y, double width, double height, std::string name);

    void evaluate() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);
};

template <class Ports>
void MEMWBReg::compute(const Ports& p) {
    if (!tick() || portCount() == 0) return;
    for (int i = 0; i <= 2; ++i) p.set(4 + i, p.in(i));
    const uint32_t w = uint32_t(p.in(3));
    p.set(7, (w & 1) != 0 ? 1 : 0);
    p.set(8, (w >> 1) != 0 ? 1 : 0);
}
