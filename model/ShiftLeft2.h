// Multiplies by four within 32 bits: word offsets to byte offsets.
#pragma once

#include "model/Control.h"
#include "model/Part.h"

class ShiftLeft2 : public Part<ShiftLeft2, Control> {
public:
    enum Port { Input = 0, Output = 1 };

    ShiftLeft2(double x, double y, double width, double height, std::string name, bool isPcPath);

    static constexpr ReadyPorts Ready = EveryInput;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);
};

template <class Ports>
void ShiftLeft2::compute(const Ports& p) {
    p.set(Output, (p.in(Input)*4) & 0xFFFFFFFFull);
}
