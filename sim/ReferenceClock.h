// The clock as the datapath defines it, and the one the fast engine
// (sim/ClockEngine) must equal after every step: every part evaluated on its
// own ports in registry order, then every input latched from its source, pass
// by pass; on the pipelined layouts the logic then settles. Slow and plain on
// purpose; the runner's --reference runs it instead of the engine.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/Component.h"
#include "model/Types.h"

namespace reference_clock {

// Every input port named in ports is valid (EveryInput: every input port).
bool portsValid(const Component& c, ReadyPorts ports);
inline bool inputsValid(const Component& c) { return portsValid(c, EveryInput); }
// A part's behaviour on its own ports, then its activity step: active once the
// inputs its class names are valid. A component of no listed class (a test's
// own) only activates once every input is valid.
void evaluate(Component& c);
// Latching: what is active dims, then every input takes its source's value.
void latchInputs(Component& c);

}  // namespace reference_clock

class ReferenceClock {
public:
    // The components of a built layout in registry order, junctions included; they
    // keep their own values (no engine may have bound them).
    void prepare(std::span<Component* const> registry, LayoutKind kind, Component* pc);
    // The passes of one clock step.
    void step();
    // Pipelined layouts, after the passes: the combinational parts evaluate and every
    // input latches until no output changes; a register file that writes at rest
    // then writes, and what it read settles in turn. Returns the rounds that changed something.
    int settle();

private:
    int settleCombinational();
    std::vector<Component*> all;
    Component* pc = nullptr;
    bool pipelined = false;
    int passes = 1;
    std::vector<uint64_t> before;  // one part's outputs, while settling
};
