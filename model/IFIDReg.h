// IF/ID: the fetched instruction word and PC + 4.
#pragma once

#include <string>

#include "model/PipelineRegister.h"

class IFIDReg : public PipelineRegister {
public:
    IFIDReg(LayoutKind layout, double x, double y, double width, double height, std::string name);

    void evaluate() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h).
    template <class Ports>
    void compute(const Ports& p);
};
