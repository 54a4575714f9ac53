// The program counter: samples its input and drives its output at fixed
// passes of its own cycle.
#pragma once

#include <cstdint>
#include <string>

#include "model/Component.h"
#include "model/Countdown.h"
#include "model/Part.h"
#include "model/PartSetup.h"

class PC : public Part<PC>, public Countdown {
public:
    PC(const PartSetup& setup, double x, double y, double width, double height, std::string name);

    void reset() override;
    void draw(const DrawContext& dc) override;
    static constexpr ReadyPorts Ready = NeverReady;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    // Returns whether it drove its output.
    template <class Ports>
    bool compute(const Ports& p);

    // The value sampled at the input.
    uint64_t held() const { return heldValue; }

    // The hazard layout's PC samples only when told to: by the hazard detection
    // unit's write enable, or by a taken branch, which overrides a stall.
    enum Port { Input = 0, Output = 1, Write = 2, Branch = 3 };

private:
    const int samplePhase;
    const int drivePhase;
    const bool gated;
    uint64_t heldValue = 0;
};

// No activity ending: the layout activates the PC once and it stays active.
template <class Ports>
bool PC::compute(const Ports& p) {
    const int v = tick();
    if (v == samplePhase && (!gated || p.in(Write) != 0 || p.in(Branch) != 0)) heldValue = p.in(Input);
    const bool drives = v == drivePhase;
    if (drives) p.set(Output, heldValue);
    return drives;
}
