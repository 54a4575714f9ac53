#include "model/Forwarding.h"
#include "model/PortAccess.h"

#include <utility>


namespace {
// 2: the EX/MEM result, 1: the MEM/WB value, 0: the register file. The nearer
// instruction wins; register 0 is never forwarded. RegWrite is not consulted.
uint64_t select(uint64_t reg, uint64_t exMem, uint64_t memWb) {
    if (reg == 0) return 0;
    if (reg == exMem) return 2;
    if (reg == memWb) return 1;
    return 0;
}
}  // namespace

Forwarding::Forwarding(double x, double y, double width, double height, std::string name)
    : Component(x, y, width, height, std::move(name), ComponentType::Forwarding, true, false, 0.3, 0.6) {
    createInputPort(0, 0, 0.25, PortSide::Left, "Read Reg 2", false, false, false, 0, 0, 0, 32);
    createInputPort(1, 0, 0.75, PortSide::Left, "Read Reg 1", false, false, false, 0, 0, 0, 32);
    createInputPort(2, 1, 0.25, PortSide::Right, "MEM/WB Write Reg", false, false, false, 0, 0, 0, 32);
    createInputPort(3, 1, 0.75, PortSide::Right, "EX/MEM Write Reg", false, false, false, 0, 0, 0, 32);
    createOutputPort(4, 0.25, 1, PortSide::Top, "Forward B", false, false, false, 0, 0);
    createOutputPort(5, 0.75, 1, PortSide::Top, "Forward A", false, false, false, 0, 0);
}

void Forwarding::draw(const DrawContext& dc) {
    drawPlainBody(dc);
}

template <class Ports>
void Forwarding::compute(const Ports& p) {
    const uint64_t e = p.in(ExMemWriteReg);
    const uint64_t m = p.in(MemWbWriteReg);
    p.set(ForwardA, select(p.in(ReadReg1), e, m));
    p.set(ForwardB, select(p.in(ReadReg2), e, m));
}

template void Forwarding::compute(const OwnPorts&);
template void Forwarding::compute(const FlatPorts&);

void Forwarding::evaluate() {
    compute(OwnPorts(*this));
    activateWhenReady(Ready);
}
