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

    // Passes left in the current cycle, and the value sampled at the input.
    int counter() const { return count; }
    uint64_t held() const { return heldValue; }
    // Whether the next evaluation drives the output.
    bool drivesNext() const { return count - 1 == drivePhase; }

private:
    const int period;
    const int samplePhase;
    const int drivePhase;
    int count;
    uint64_t heldValue = 0;
};

// No activity ending: the layout activates the PC once and it stays active.
template <class Ports>
void PC::compute(const Ports& p) {
    --count;
    if (count == samplePhase) heldValue = p.in(0);
    if (count == drivePhase) p.set(1, heldValue);
    if (count == 0) count = period;
}
