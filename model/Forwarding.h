// Forwarding unit: picks, for each ALU operand, the register value or a
// result still on its way to the register file.
#pragma once

#include <cstdint>
#include <string>

#include "model/Component.h"

class Forwarding : public Component {
public:
    Forwarding(double x, double y, double width, double height, std::string name);

    void draw(const DrawContext& dc) override;
    enum Port { ReadReg2 = 0, ReadReg1 = 1, MemWbWriteReg = 2, ExMemWriteReg = 3, ForwardB = 4, ForwardA = 5 };
    static constexpr ReadyPorts Ready = portBit(ReadReg1) | portBit(ReadReg2);
    void evaluate() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h).
    template <class Ports>
    void compute(const Ports& p);

};
