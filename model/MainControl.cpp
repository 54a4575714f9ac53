#include "model/MainControl.h"

MainControl::MainControl(double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::MainControl, true, false, 0.1, 0.5) {
    createInputPort(Input, 0, 0.5, PortSide::Left, "Input", true, false, false, 0, 0, 26, 6);
    createOutputPort(RegDst, 0.5, 0, PortSide::Bottom, "RegDst", true, false, true, 0, -0.05);
    createOutputPort(Branch, rim(0.875), 0.875, PortSide::Right, "Branch", true, true, true, 1.1, 0.895);
    createOutputPort(MemToReg, rim(0.75), 0.75, PortSide::Right, "MemToReg", true, false, true, 1.1, 0.77);
    createOutputPort(MemRead, rim(0.625), 0.625, PortSide::Right, "MemRead", true, false, true, 1.1, 0.645);
    createOutputPort(ALUOp, 1, 0.5, PortSide::Right, "ALUOp", true, false, true, 1.1, 0.52);
    createOutputPort(MemWrite, rim(0.375), 0.375, PortSide::Right, "MemWrite", true, false, true, 1.1, 0.395);
    createOutputPort(ALUSrc, rim(0.25), 0.25, PortSide::Right, "ALUSrc", true, false, true, 1.1, 0.27);
    createOutputPort(RegWrite, rim(0.125), 0.125, PortSide::Right, "RegWrite", true, false, true, 1.1, 0.145);
}
