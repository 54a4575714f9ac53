/*
 * Sets the ports on an oval body: at heights 0.67 and 0.33 its left edge lies at 0.5 - sqrt(0.25 -
 * 0.0289), about 0.03.
 */
#include "model/ALUControl.h"

ALUControl::ALUControl(double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::ALUControl, true, false, 0.05, 0.6) {
    createInputPort(ALUOp, 0.03, 0.67, PortSide::Left, "ALUOp", false, false, false, 0, 0, 0, 32);
    createInputPort(Function, 0.03, 0.33, PortSide::Left, "Function", false, false, false, 0, 0, 0, 32);
    createOutputPort(Output, 0.5, 1, PortSide::Top, "Output", false, false, false, 0, 0);
}
