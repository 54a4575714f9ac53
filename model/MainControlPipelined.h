// The pipelined main control: the same decoding packed into the WB, MEM and
// EX groups that travel down the pipeline registers.
#pragma once

#include "model/Control.h"

class MainControlPipelined : public Control {
public:
    enum Port { Input = 0, WB = 1, MEM = 2, EX = 3 };

    MainControlPipelined(LayoutKind layout, double x, double y, double width, double height, std::string name);

    static constexpr ReadyPorts Ready = EveryInput;
    void evaluate() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h).
    template <class Ports>
    void compute(const Ports& p);
};
