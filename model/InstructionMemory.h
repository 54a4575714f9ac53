// Program store: presents the word at the address on its input.
#pragma once

#include <cstdint>
#include <string>

#include "model/Memory.h"

class InstructionMemory : public Memory {
public:
    InstructionMemory(double x, double y, double width, double height, std::string name);

    void evaluate() override;

    uint64_t lastAddress = ~uint64_t(0);

private:
    InputLink* address;
    OutputLink* instruction;
};
