// MEM/WB: the two candidate write-back values and the write register; the
// WB group is split into MemToReg and RegWrite.
#pragma once

#include <string>

#include "model/PipelineRegister.h"

class MEMWBReg : public PipelineRegister {
public:
    MEMWBReg(LayoutKind layout, double x, double y, double width, double height, std::string name);

    void evaluate() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h).
    template <class Ports>
    void compute(const Ports& p);
};
