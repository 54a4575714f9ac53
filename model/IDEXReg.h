// ID/EX: operands, immediate, register fields and the three control groups;
// the EX group is split into ALUSrc, ALUOp and RegDst.
#pragma once

#include <string>

#include "model/PipelineRegister.h"

class IDEXReg : public PipelineRegister {
public:
    IDEXReg(LayoutKind layout, double x, double y, double width, double height, std::string name);

    void evaluate() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h).
    template <class Ports>
    void compute(const Ports& p);

    LayoutKind layout;
};
