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

    // The EX group leaves split into ALUSrc, ALUOp and RegDst; the forwarding drawing carries
    // rs too (PartOption::ForwardingPlaces), and ID/EX can also hand MemRead to the hazard
    // detection unit (PartOption::MemReadOut).
    enum Port {
        RdIn = 0,
        RtIn = 1,
        ImmediateIn = 2,
        ReadData2In = 3,
        ReadData1In = 4,
        PcPlus4In = 5,
        ExIn = 6,
        MemIn = 7,
        WbIn = 8,
        RdOut = 9,
        RtOut = 10,
        ImmediateOut = 11,
        ReadData2Out = 12,
        ReadData1Out = 13,
        PcPlus4Out = 14,
        ALUSrc = 15,
        ALUOp = 16,
        RegDst = 17,
        MemOut = 18,
        WbOut = 19,
        RsIn = 20,
        RsOut = 21,
        MemRead = 22,
    };

private:
    const bool rsField;  // the forwarding drawing's rs field
    const bool memReadOut;
};

template <class Ports>
bool IDEXReg::compute(const Ports& p) {
    if (!latchesNow() || portCount() == 0) return false;
    for (int i = RdIn; i <= PcPlus4In; ++i) p.set(RdOut + i, p.in(i));
    const int32_t e = int32_t(uint32_t(p.in(ExIn)));
    const int regDst = (uint32_t(e) >> 3) != 0 ? 1 : 0;
    p.set(ALUSrc, (e & 1) != 0 ? 1 : 0);
    p.set(ALUOp, uint64_t(int64_t((e >> 1) - 4 * regDst)));
    p.set(RegDst, uint64_t(regDst));
    p.set(MemOut, p.in(MemIn));
    p.set(WbOut, p.in(WbIn));
    if (rsField) p.set(RsOut, p.in(RsIn));
    if (memReadOut) p.set(MemRead, (uint32_t(p.in(MemIn)) >> 2) != 0 ? 1 : 0);
    takeInstruction(p);
    return true;
}
