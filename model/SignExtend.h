// Sign-extends the 16-bit immediate to 32 bits.
#pragma once

#include "model/Control.h"
#include "model/Part.h"

class SignExtend : public Part<SignExtend, Control> {
public:
    enum Port { Input = 0, Output = 1 };

    SignExtend(double x, double y, double width, double height, std::string name);

    static constexpr ReadyPorts Ready = EveryInput;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);
};

template <class Ports>
void SignExtend::compute(const Ports& p) {
    const uint64_t v = p.in(Input);
    p.set(Output, (v & 0x8000) != 0 ? v + 0xFFFF0000ull : v);
}
