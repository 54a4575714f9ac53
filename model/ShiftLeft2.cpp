/*
 * Places the ports between which compute multiplies by four; bits above 31 are dropped, so
 * 0x40000001 gives 4.
 */
#include "model/ShiftLeft2.h"

ShiftLeft2::ShiftLeft2(double x, double y, double width, double height, std::string name, bool isPcPath)
    : Part(x, y, width, height, std::move(name), ComponentKind::ShiftLeft2, false, isPcPath, 0.25, 0.7) {
    createInputPort(Input, {.fx = 0, .fy = 0.5, .side = PortSide::Left, .name = "Input"});
    createOutputPort(Output, {.fx = 1, .fy = 0.5, .side = PortSide::Right, .name = "Output"});
}
