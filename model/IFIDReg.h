// IF/ID: the fetched instruction word and PC + 4.
#pragma once

#include <string>

#include "model/Part.h"
#include "model/PipelineRegister.h"

class IFIDReg : public Part<IFIDReg, PipelineRegister> {
public:
    IFIDReg(LayoutKind layout, double x, double y, double width, double height, std::string name);

    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    // Returns whether it latched.
    template <class Ports>
    bool compute(const Ports& p);
};

template <class Ports>
bool IFIDReg::compute(const Ports& p) {
    if (!latchesNow() || portCount() == 0) return false;
    p.set(2, p.in(0));
    p.set(3, p.in(1));
    return true;
}
