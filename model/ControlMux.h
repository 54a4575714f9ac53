// A multiplexer on the control groups: passes them on, or zeros for all of them
// (a bubble) while the hazard detection unit stalls or a taken branch flushes
// the instruction they belong to.
#pragma once

#include "model/MuxBase.h"
#include "model/Part.h"

class ControlMux : public Part<ControlMux, MuxBase> {
public:
    enum Port { WbIn = 0, MemIn = 1, ExIn = 2, Stall = 3, WbOut = 4, MemOut = 5, ExOut = 6, Flush = 7 };

    ControlMux(double x, double y, double width, double height, std::string name);

    static constexpr ReadyPorts Ready = EveryInput;
    template <class Ports>
    void compute(const Ports& p);
};

template <class Ports>
void ControlMux::compute(const Ports& p) {
    const bool bubble = p.in(Stall) != 0 || p.in(Flush) != 0;
    p.set(WbOut, bubble ? 0 : p.in(WbIn));
    p.set(MemOut, bubble ? 0 : p.in(MemIn));
    p.set(ExOut, bubble ? 0 : p.in(ExIn));
}
