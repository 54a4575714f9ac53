// ID/EX: operands, immediate, register fields and the three control groups;
// the EX group is split into ALUSrc, ALUOp and RegDst.
#pragma once

#include <string>

#include "model/Part.h"
#include "model/PipelineRegister.h"

class IDEXReg : public Part<IDEXReg, PipelineRegister> {
public:
    IDEXReg(const PartSetup& setup, double x, double y, double width, double height, std::string name);

    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    // Returns whether it latched.
    template <class Ports>
    bool compute(const Ports& p);

    // ID/EX can also hand MemRead to the hazard detection unit (PartOption::MemReadOut).
    enum Port { MemRead = 22 };

private:
    const bool rsField;  // the forwarding drawing's rs field
    const bool memReadOut;
};

template <class Ports>
bool IDEXReg::compute(const Ports& p) {
    if (!latchesNow() || portCount() == 0) return false;
    for (int i = 0; i <= 5; ++i) p.set(9 + i, p.in(i));
    const int32_t e = int32_t(uint32_t(p.in(6)));
    const int regDst = (uint32_t(e) >> 3) != 0 ? 1 : 0;
    p.set(15, (e & 1) != 0 ? 1 : 0);
    p.set(16, uint64_t(int64_t((e >> 1) - 4 * regDst)));
    p.set(17, uint64_t(regDst));
    p.set(18, p.in(7));
    p.set(19, p.in(8));
    if (rsField) p.set(21, p.in(20));
    if (memReadOut) p.set(MemRead, (uint32_t(p.in(7)) >> 2) != 0 ? 1 : 0);
    takeInstruction(p);
    return true;
}
