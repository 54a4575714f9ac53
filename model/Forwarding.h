// Forwarding unit: picks, for each ALU operand, the register value or a
// result still on its way to the register file.
#pragma once

#include <cstdint>
#include <string>

#include "model/Component.h"

class Forwarding : public Component {
public:
    Forwarding(double x, double y, double width, double height, std::string name);

    void draw(bool showControl, bool showPcLines, const StageKinds& stageKinds, bool singleCycle) override;
    void evaluate() override;

private:
    InputLink* readReg2;
    InputLink* readReg1;
    InputLink* memWbWriteReg;
    InputLink* exMemWriteReg;
    OutputLink* forwardB;
    OutputLink* forwardA;
};
