// The pipelined main control: the same decoding packed into the WB, MEM and
// EX groups that travel down the pipeline registers.
#pragma once

#include "model/Control.h"
#include "model/MainControl.h"
#include "model/Part.h"

class MainControlPipelined : public Part<MainControlPipelined, Control> {
public:
    enum Port { Input = 0, WB = 1, MEM = 2, EX = 3 };

    MainControlPipelined(double x, double y, double width, double height, std::string name);

    static constexpr ReadyPorts Ready = EveryInput;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);
};

template <class Ports>
void MainControlPipelined::compute(const Ports& p) {
    // An opcode outside the instruction set sends empty groups: no write, no branch.
    const ControlRecord* r = decodeOpcode(p.in(Input)&0xFFFFFFFFull);
    uint64_t wb = 0, mem = 0, ex = 0;
    if (r) {
        wb = r->regWrite * 2u + r->memToReg;
        mem = r->memRead * 4u + r->memWrite * 2u + r->branch;
        ex = r->regDst * 8u + unsigned(r->aluOp) * 2u + r->aluSrc;
    }
    p.set(WB, wb);
    p.set(MEM, mem);
    p.set(EX, ex);
}
