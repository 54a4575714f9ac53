#include "model/SignExtend.h"
#include "model/PortAccess.h"

SignExtend::SignExtend(double x, double y, double width, double height, std::string name)
    : Control(x, y, width, height, std::move(name), ComponentType::SignExtend, false, false, 0.05, 0.6) {
    createInputPort(Input, 0, 0.5, PortSide::Left, "16", false, false, true, -0.4, 0.52, 0, 32)->signed16 = true;
    createOutputPort(Output, 1, 0.5, PortSide::Right, "32", false, false, true, 1.1, 0.52);
}

template <class Ports>
void SignExtend::compute(const Ports& p) {
    const uint64_t v = p.in(Input);
    p.set(Output, (v & 0x8000) != 0 ? v + 0xFFFF0000ull : v);
}

template void SignExtend::compute(const OwnPorts&);
template void SignExtend::compute(const FlatPorts&);

void SignExtend::evaluate() {
    compute(OwnPorts(*this));
    activateWhenReady(Ready);
}
