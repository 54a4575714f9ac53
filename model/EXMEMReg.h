// EX/MEM: ALU results, store data, branch target; the MEM group is split
// into Branch, MemWrite and MemRead.
#pragma once

#include <string>

#include "model/PipelineRegister.h"

class EXMEMReg : public PipelineRegister {
public:
    EXMEMReg(LayoutKind layout, double x, double y, double width, double height, std::string name);

    void evaluate() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h).
    template <class Ports>
    void compute(const Ports& p);
};
