/*
 * Lays out the ports through which compute() takes the instruction word and the load's target, and
 * answers with two write enables and a stall signal.
 */
#include "model/HazardDetection.h"

#include <utility>

HazardDetection::HazardDetection(double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::HazardDetection, true, false, 0.2, 0.6) {
    createInputPort(Instruction, 0.12, 1, PortSide::Top, "Instruction", false, false, false, 0, 0, 0, 32);
    createInputPort(ExMemRead, 1, 0.667, PortSide::Right, "ID/EX MemRead", false, false, false, 0, 0, 0, 32);
    createInputPort(ExRt, 1, 0.417, PortSide::Right, "ID/EX Rt", false, false, false, 0, 0, 0, 32);
    // The enables are 0 when stalling: a load into 9 with a word of op 0, rs 8, rt 9 gives PCWrite
    // 0, IF/ID Write 0, Stall 1.
    createOutputPort(PcWrite, 0, 0.25, PortSide::Left, "PCWrite", false, false, false, 0, 0);
    createOutputPort(IfIdWrite, 0, 0.5, PortSide::Left, "IF/ID Write", false, false, false, 0, 0);
    createOutputPort(Stall, 0.94, 1, PortSide::Top, "Stall", false, false, false, 0, 0);
}

void HazardDetection::draw(const DrawContext& dc) { drawPlainBody(dc); }
