#include "model/MainControlPipelined.h"
#include "model/PortAccess.h"

#include <cmath>

#include "model/MainControl.h"

namespace {
double rim(double fy) {
    return 0.5 + std::sqrt(0.25 - (fy - 0.5) * (fy - 0.5));
}
}  // namespace

MainControlPipelined::MainControlPipelined(LayoutKind, double x, double y, double width, double height,
                                           std::string name)
    : Control(x, y, width, height, std::move(name), ComponentType::MainControl, true, false, 0.1, 0.5) {
    createInputPort(Input, 0, 0.5, PortSide::Left, "Input", false, false, false, 0, 0, 0, 32);
    createOutputPort(WB, rim(0.75), 0.75, PortSide::Right, "WB", false, false, false, 0, 0);
    createOutputPort(MEM, 1, 0.5, PortSide::Right, "MEM", false, false, false, 0, 0);
    createOutputPort(EX, rim(0.25), 0.25, PortSide::Right, "EX", false, false, false, 0, 0);
}

template <class Ports>
void MainControlPipelined::compute(const Ports& p) {
    // An opcode outside the instruction set sends empty groups: no write, no branch.
    const ControlRecord* r = decodeOpcode(p.in(Input) & 0xFFFFFFFFull);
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

template void MainControlPipelined::compute(const OwnPorts&);
template void MainControlPipelined::compute(const FlatPorts&);

void MainControlPipelined::evaluate() {
    compute(OwnPorts(*this));
    activateWhenReady(Ready);
}
