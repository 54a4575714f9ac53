// Two-input AND gate combining the branch signal with the ALU's zero flag.
#pragma once

#include "model/Component.h"
#include "model/Part.h"

class AndGate : public Part<AndGate> {
public:
    enum Port { Input1 = 0, Input2 = 1, Output = 2 };

    AndGate(double x, double y, double width, double height, std::string name, bool isPcPath);

    void draw(const DrawContext& dc) override;
    static constexpr ReadyPorts Ready = EveryInput;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);
};

template <class Ports>
void AndGate::compute(const Ports& p) {
    p.set(Output, p.in(Input1)&p.in(Input2));
}
