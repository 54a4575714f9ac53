#include "model/ALUControl.h"
#include "model/PortAccess.h"

namespace {
// Function field to ALU code; anything else is and (0), which is what the nop word gives.
uint64_t functionCode(uint64_t function) {
    switch (function) {
        case 32: return 2;  // add
        case 34: return 6;  // sub
        case 36: return 0;  // and
        case 37: return 1;  // or
        case 42: return 7;  // slt
        default: return 0;
    }
}
}  // namespace

ALUControl::ALUControl(double x, double y, double width, double height, std::string name)
    : Control(x, y, width, height, std::move(name), ComponentType::ALUControl, true, false, 0.05, 0.6) {
    createInputPort(ALUOp, 0.03, 0.67, PortSide::Left, "ALUOp", false, false, false, 0, 0, 0, 32);
    createInputPort(Function, 0.03, 0.33, PortSide::Left, "Function", false, false, false, 0, 0, 0, 32);
    createOutputPort(Output, 0.5, 1, PortSide::Top, "Output", false, false, false, 0, 0);
}

template <class Ports>
void ALUControl::compute(const Ports& p) {
    const auto a = int32_t(uint32_t(p.in(ALUOp)));
    const uint64_t f = p.in(Function) & 0xFFFFFFFFull;
    try {
        switch (a) {
            case 0: p.set(Output, 2); break;
            case 1: p.set(Output, 6); break;
            case 2: p.set(Output, functionCode(f)); break;
            default: throw InvalidInputException();
        }
    } catch (const InvalidInputException& e) {
        reportInvalidInput(e);
        p.set(Output, 0);
    }
}

template void ALUControl::compute(const OwnPorts&);
template void ALUControl::compute(const FlatPorts&);

void ALUControl::evaluate() {
    compute(OwnPorts(*this));
    activateWhenReady(Ready);
}
