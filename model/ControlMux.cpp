#include "model/ControlMux.h"

#include <utility>

namespace {
// The heights of the control's outputs and of the pipeline registers' control
// inputs, for the box the hazard layout gives it (26 high at y 134).
constexpr double Wb = 0.827, Mem = 0.5, Ex = 0.173;
}  // namespace

ControlMux::ControlMux(double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::ControlMux, false, true) {
    createInputPort(WbIn, 0, Wb, PortSide::Left, "WB", false, false, false, 0, 0);
    createInputPort(MemIn, 0, Mem, PortSide::Left, "MEM", false, false, false, 0, 0);
    createInputPort(ExIn, 0, Ex, PortSide::Left, "EX", false, false, false, 0, 0);
    createInputPort(Stall, 0.5, 0, PortSide::Bottom, "Stall", false, false, false, 0, 0);
    createOutputPort(WbOut, 1, Wb, PortSide::Right, "WB", false, false, false, 0, 0);
    createOutputPort(MemOut, 1, Mem, PortSide::Right, "MEM", false, false, false, 0, 0);
    createOutputPort(ExOut, 1, Ex, PortSide::Right, "EX", false, false, false, 0, 0);
    createInputPort(Flush, 0.5, 1, PortSide::Top, "Flush", false, false, false, 0, 0);
}
