// Sign-extends the 16-bit immediate to 32 bits.
#pragma once

#include "model/Control.h"

class SignExtend : public Control {
public:
    enum Port { Input = 0, Output = 1 };

    SignExtend(double x, double y, double width, double height, std::string name);

    static constexpr ReadyPorts Ready = EveryInput;
    void evaluate() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h).
    template <class Ports>
    void compute(const Ports& p);
};
