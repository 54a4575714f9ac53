// The register file: two read ports, one write port.
#pragma once

#include <string>

#include "model/Memory.h"

class Registers : public Memory {
public:
    Registers(LayoutKind layout, double x, double y, double width, double height, std::string name);

    void reset() override;
    void evaluate() override;
    bool inputsValid() const override;

    int phase = 0;
    int period;

private:
    void writeBack();

    bool singleCycle;
    int passesSinceWrite = 0;  // single-cycle layout only
    InputLink* regWrite;
    InputLink* writeData;
    InputLink* readReg1;
    InputLink* readReg2;
    InputLink* writeReg;
    OutputLink* readData1;
    OutputLink* readData2;
};
