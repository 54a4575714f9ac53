// Multiplies by four within 32 bits: word offsets to byte offsets.
#pragma once

#include "model/Control.h"

class ShiftLeft2 : public Control {
public:
    enum Port { Input = 0, Output = 1 };

    ShiftLeft2(double x, double y, double width, double height, std::string name, bool isPcPath);

    static constexpr ReadyPorts Ready = EveryInput;
    void evaluate() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h).
    template <class Ports>
    void compute(const Ports& p);
};
