// Data store: written on the late passes of a step, read on every evaluation.
#pragma once

#include <string>

#include "model/Memory.h"

class DataMemory : public Memory {
public:
    DataMemory(LayoutKind layout, double x, double y, double width, double height, std::string name);

    void reset() override;
    void evaluate() override;

    int phase = 0;
    int period;
    int writeFrom;

private:
    InputLink* memWrite;
    InputLink* memRead;
    InputLink* address;
    InputLink* writeData;
    OutputLink* readData;
};
