#include "model/MainControlPipelined.h"

MainControlPipelined::MainControlPipelined(double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::MainControlPipelined, true, false, 0.1, 0.5) {
    createInputPort(Input, {.fx = 0, .fy = 0.5, .side = PortSide::Left, .name = "Input"});
    createOutputPort(WB, {.fx = rim(0.75), .fy = 0.75, .side = PortSide::Right, .name = "WB"});
    createOutputPort(MEM, {.fx = 1, .fy = 0.5, .side = PortSide::Right, .name = "MEM"});
    createOutputPort(EX, {.fx = rim(0.25), .fy = 0.25, .side = PortSide::Right, .name = "EX"});
}
