#include "model/InstructionMemory.h"

#include <utility>

InstructionMemory::InstructionMemory(double x, double y, double width, double height, std::string name)
    : Memory(x, y, width, height, std::move(name), ComponentType::InstructionMemory, 0.3, 0.85) {
    address = createInputPort(0, 0, 0.5, PortSide::Left, "Address", false, false, true, 0.02, 0.48, 0, 32);
    instruction = createOutputPort(1, 1, 0.5, PortSide::Right, "Instruction", false, false, true, 0.55, 0.48);
}

void InstructionMemory::evaluate() {
    lastAddress = address->value();
    // Beyond the program, or off a word boundary, the word is 0: a NOP.
    instruction->storedValue = Read(lastAddress);
    activateWhenReady([&] { return inputsValid(); });
}
