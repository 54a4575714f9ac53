// The program counter: samples its input and drives its output at fixed
// passes of its own cycle.
#pragma once

#include <cstdint>
#include <string>

#include "model/Component.h"
#include "model/Schedule.h"

class PC : public Component {
public:
    PC(LayoutKind layout, double x, double y, double width, double height, std::string name);

    void reset() override;
    void draw(const DrawContext& dc) override;
    static constexpr ReadyPorts Ready = NeverReady;
    void evaluate() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);

    int counter;
    int period;
    int samplePhase;
    int drivePhase;
    uint64_t held = 0;
};

// No activity ending: the layout activates the PC once and it stays active.
template <class Ports>
void PC::compute(const Ports& p) {
    --counter;
    if (counter == samplePhase) held = p.in(0);
    if (counter == drivePhase) p.set(1, held);
    if (counter == 0) counter = period;
}
