/*
 * Places the ports of the unit that holds the front of the pipeline for a load: with ExMemRead 1,
 * ExRt 8 and an instruction that reads register 8, PcWrite and IfIdWrite go to 0 and Stall to 1.
 */
#include "model/HazardDetection.h"

#include <utility>

HazardDetection::HazardDetection(double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::HazardDetection, true, false, 0.2, 0.6) {
    createInputPort(Instruction, {.fx = 0.12, .fy = 1, .side = PortSide::Top, .name = "Instruction"});
    // The load flag comes from ID/EX, as the port's name says, not from EX/MEM.
    createInputPort(ExMemRead, {.fx = 1, .fy = 0.667, .side = PortSide::Right, .name = "ID/EX MemRead"});
    createInputPort(ExRt, {.fx = 1, .fy = 0.417, .side = PortSide::Right, .name = "ID/EX Rt"});
    createOutputPort(PcWrite, {.fx = 0, .fy = 0.25, .side = PortSide::Left, .name = "PCWrite"});
    createOutputPort(IfIdWrite, {.fx = 0, .fy = 0.5, .side = PortSide::Left, .name = "IF/ID Write"});
    createOutputPort(Stall, {.fx = 0.94, .fy = 1, .side = PortSide::Top, .name = "Stall"});
}

void HazardDetection::draw(const DrawContext& dc) { drawPlainBody(dc); }
