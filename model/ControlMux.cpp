#include "model/ControlMux.h"

#include <utility>

namespace {
// The heights of the control's outputs and of the pipeline registers' control
// inputs, for the box the hazard layout gives it (26 high at y 134).
constexpr double Wb = 0.827, Mem = 0.5, Ex = 0.173;
}  // namespace

ControlMux::ControlMux(double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::ControlMux, false, true) {
    createInputPort(WbIn, {.fx = 0, .fy = Wb, .side = PortSide::Left, .name = "WB"});
    createInputPort(MemIn, {.fx = 0, .fy = Mem, .side = PortSide::Left, .name = "MEM"});
    createInputPort(ExIn, {.fx = 0, .fy = Ex, .side = PortSide::Left, .name = "EX"});
    createInputPort(Stall, {.fx = 0.5, .fy = 0, .side = PortSide::Bottom, .name = "Stall"});
    createOutputPort(WbOut, {.fx = 1, .fy = Wb, .side = PortSide::Right, .name = "WB"});
    createOutputPort(MemOut, {.fx = 1, .fy = Mem, .side = PortSide::Right, .name = "MEM"});
    createOutputPort(ExOut, {.fx = 1, .fy = Ex, .side = PortSide::Right, .name = "EX"});
    createInputPort(Flush, {.fx = 0.5, .fy = 1, .side = PortSide::Top, .name = "Flush"});
}
