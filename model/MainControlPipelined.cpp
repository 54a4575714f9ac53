#include "model/MainControlPipelined.h"

MainControlPipelined::MainControlPipelined(double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::MainControlPipelined, true, false, 0.1, 0.5) {
    createInputPort(Input, 0, 0.5, PortSide::Left, "Input", false, false, false, 0, 0, 0, 32);
    createOutputPort(WB, rim(0.75), 0.75, PortSide::Right, "WB", false, false, false, 0, 0);
    createOutputPort(MEM, 1, 0.5, PortSide::Right, "MEM", false, false, false, 0, 0);
    createOutputPort(EX, rim(0.25), 0.25, PortSide::Right, "EX", false, false, false, 0, 0);
}
