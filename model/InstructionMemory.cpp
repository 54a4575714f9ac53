#include "model/InstructionMemory.h"

#include <utility>

InstructionMemory::InstructionMemory(double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::InstructionMemory, 0.3, 0.85) {
    createInputPort(0, 0, 0.5, PortSide::Left, "Address", false, false, true, 0.02, 0.48, 0, 32);
    createOutputPort(1, 1, 0.5, PortSide::Right, "Instruction", false, false, true, 0.55, 0.48);
}
