#include "model/ControlMux.h"

#include <utility>

namespace {
// Inputs at the heights of the control's outputs, outputs at those of ID/EX's
// control inputs, for the box the hazard layout gives it (26 high at y 134).
constexpr double InWb = 0.827, InMem = 0.5, InEx = 0.173;
constexpr double OutWb = 0.842, OutMem = 0.519, OutEx = 0.169;
}  // namespace

ControlMux::ControlMux(double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::ControlMux, false, true) {
    createInputPort(WbIn, 0, InWb, PortSide::Left, "WB", false, false, false, 0, 0);
    createInputPort(MemIn, 0, InMem, PortSide::Left, "MEM", false, false, false, 0, 0);
    createInputPort(ExIn, 0, InEx, PortSide::Left, "EX", false, false, false, 0, 0);
    createInputPort(Stall, 0.5, 0, PortSide::Bottom, "Stall", false, false, false, 0, 0);
    createOutputPort(WbOut, 1, OutWb, PortSide::Right, "WB", false, false, false, 0, 0);
    createOutputPort(MemOut, 1, OutMem, PortSide::Right, "MEM", false, false, false, 0, 0);
    createOutputPort(ExOut, 1, OutEx, PortSide::Right, "EX", false, false, false, 0, 0);
}
