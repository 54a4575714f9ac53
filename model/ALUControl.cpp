/*
 * Places the control's two inputs on the left side and its output at the top, as fractions of the
 * box; the evaluation is in the header.
 */
#include "model/ALUControl.h"

ALUControl::ALUControl(double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::ALUControl, true, false, 0.05, 0.6) {
    createInputPort(ALUOp, {.fx = 0.03, .fy = 0.67, .side = PortSide::Left, .name = "ALUOp"});
    createInputPort(Function, {.fx = 0.03, .fy = 0.33, .side = PortSide::Left, .name = "Function"});
    createOutputPort(Output, {.fx = 0.5, .fy = 1, .side = PortSide::Top, .name = "Output"});
}
