// IF/ID: the fetched instruction word and PC + 4.
#pragma once

#include <string>

#include "model/PipelineRegister.h"

class IFIDReg : public PipelineRegister {
public:
    IFIDReg(LayoutKind layout, double x, double y, double width, double height, std::string name);

    void evaluate() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);
};

template <class Ports>
void IFIDReg::compute(const Ports& p) {
    if (!tick() || portCount() == 0) return;
    p.set(2, p.in(0));
    p.set(3, p.in(1));
}
