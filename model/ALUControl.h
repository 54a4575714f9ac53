// Turns the ALU operation class and the function field into an ALU code.
#pragma once

#include "model/Control.h"

class ALUControl : public Control {
public:
    enum Port { ALUOp = 0, Function = 1, Output = 2 };

    ALUControl(double x, double y, double width, double height, std::string name);

    static constexpr ReadyPorts Ready = EveryInput;
    void evaluate() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h).
    template <class Ports>
    void compute(const Ports& p);
};
