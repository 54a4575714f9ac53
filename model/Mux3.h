// Three-input multiplexer of the forwarding paths; selectors 0..2 only.
#pragma once

#include "model/MuxBase.h"
#include "model/Part.h"

class Mux3 : public Part<Mux3, MuxBase> {
public:
    enum Port { Input1 = 0, Input2 = 1, Input3 = 2, Control = 3, Output = 4 };

    Mux3(double x, double y, double width, double height, std::string name);

    static constexpr ReadyPorts Ready = portBit(Input1) | portBit(Control);
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);
};

template <class Ports>
void Mux3::compute(const Ports& p) {
    const auto s = int32_t(uint32_t(p.in(Control)));
    try {
        if (s < 0 || s > 2) throw InvalidInputException();
        p.set(Output, p.in(Input1 + s));
    } catch (const InvalidInputException& e) {
        reportInvalidInput(e);
    }
}
