// Two-input multiplexer: any nonzero control selects the second input.
#pragma once

#include "model/MuxBase.h"
#include "model/Part.h"

class Mux : public Part<Mux, MuxBase> {
public:
    enum Port { Input1 = 0, Input2 = 1, Control = 2, Output = 3 };

    Mux(double x, double y, double width, double height, std::string name, bool isPcPath);

    static constexpr ReadyPorts Ready = EveryInput;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);
};

template <class Ports>
void Mux::compute(const Ports& p) {
    p.set(Output, p.in(Control) != 0 ? p.in(Input2) : p.in(Input1));
}
