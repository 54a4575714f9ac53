#include "model/Mux.h"

Mux::Mux(double x, double y, double width, double height, std::string name, bool isPcPath)
    : Part(x, y, width, height, std::move(name), ComponentKind::Mux, isPcPath) {
    createInputPort(Input1, {.fx = 0, .fy = 0.67, .side = PortSide::Left, .name = "Input1"});
    createInputPort(Input2, {.fx = 0, .fy = 0.33, .side = PortSide::Left, .name = "Input2"});
    createInputPort(Control, {.fx = 0.5, .fy = 1, .side = PortSide::Top, .name = "Control"});
    createOutputPort(Output, {.fx = 1, .fy = 0.5, .side = PortSide::Right, .name = "Output"});
}
