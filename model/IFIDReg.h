// IF/ID: the fetched instruction word and PC + 4.
#pragma once

#include <string>

#include "model/Part.h"
#include "model/PipelineRegister.h"

class IFIDReg : public Part<IFIDReg, PipelineRegister> {
public:
    IFIDReg(const PartSetup& setup, double x, double y, double width, double height, std::string name);

    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    // Returns whether it latched.
    template <class Ports>
    bool compute(const Ports& p);

    // The hazard layout's IF/ID keeps what it holds while Write is 0 and takes a
    // NOP when a taken branch flushes it.
    enum Port { InstructionIn = 0, PcPlus4In = 1, InstructionOut = 2, PcPlus4Out = 3, Write = 4, Flush = 5 };

private:
    const bool gated;
};

template <class Ports>
bool IFIDReg::compute(const Ports& p) {
    if (!latchesNow() || portCount() == 0) return false;
    if (gated && p.in(Flush) != 0) {
        p.set(InstructionOut, 0);
        p.set(PcPlus4Out, 0);
        takeInstruction(p, true);
        return true;
    }
    if (gated && p.in(Write) == 0) return false;
    p.set(InstructionOut, p.in(InstructionIn));
    p.set(PcPlus4Out, p.in(PcPlus4In));
    takeInstruction(p);
    return true;
}
