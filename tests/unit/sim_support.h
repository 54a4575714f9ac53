// Helpers shared by the simulator tests: load a program the way the editor
// does, name components by their netlist instance, read registers and data.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/PC.h"
#include "sim/Simulator.h"
#include "sim/layouts/Netlist.h"

namespace simtest {

inline const char* layoutName(LayoutKind kind) {
    switch (kind) {
    case LayoutKind::Pipelined: return "pipelined";
    case LayoutKind::Forwarding: return "forwarding";
    case LayoutKind::Hazard: return "hazard";
    case LayoutKind::Simple: break;
    }
    return "simple";
}

// The Parse button: the text assembled with these words as its initial data
// (every other word 0), then the run restarted with them.
inline void loadProgram(Simulator& sim, LayoutKind kind, const std::string& text,
                        const std::map<uint64_t, int64_t>& data = {}) {
    sim.SetLayout(kind);
    std::vector<int64_t> words(DataWords, 0);
    for (const auto& [index, value] : data)
        if (index < DataWords) words[index] = int32_t(uint32_t(value));
    ASSERT_EQ(sim.Parse(text, words), Simulator::Load::Ready) << sim.ErrorMessage(0);
}

inline int instanceIndex(LayoutKind kind, const char* instance) {
    const Netlist& n = netlistFor(kind);
    for (size_t i = 0; i < n.components.size(); ++i)
        if (std::strcmp(n.components[i].instance, instance) == 0) return int(i);
    throw std::logic_error(std::string("test names an unknown instance ") + instance);
}

inline const Component& named(const Simulator& sim, const char* instance) {
    return *sim.components()[size_t(instanceIndex(sim.layout(), instance))];
}
inline Component& named(Simulator& sim, const char* instance) {
    return *sim.components()[size_t(instanceIndex(sim.layout(), instance))];
}

// Full brightness again, as the clock leaves every part after a step; the
// pending activity stays as it was.
inline void undim(Component& c) {
    const bool pending = c.isPendingActive();
    c.setPendingActive(false);
    c.setPendingActive(pending);
}

inline const Link& portOf(const Simulator& sim, const char* instance, int index) {
    const Link* p = named(sim, instance).port(index);
    if (!p) throw std::logic_error(std::string("test names an unknown port of ") + instance);
    return *p;
}

// What every output port of c holds, by port index (0 where there is no output).
inline std::vector<uint64_t> OutputValues(const Component& c) {
    std::vector<uint64_t> values(size_t(c.portCount()), 0);
    for (int i = 0; i < c.portCount(); ++i)
        if (const Link* p = c.port(i); p && p->isOutput()) values[size_t(i)] = p->storedValue();
    return values;
}

inline int32_t reg(const Simulator& sim, int r) { return int32_t(uint32_t(sim.MemoryAt(1)->Read(uint64_t(r)))); }
inline int32_t dataAt(const Simulator& sim, uint64_t a) { return int32_t(uint32_t(sim.MemoryAt(2)->Read(a))); }
inline uint64_t pcValue(const Simulator& sim) { return sim.pc()->port(PC::Output)->value(); }

// Everything a user can see of a datapath: every port value, activity and fade,
// the instructions in flight, the colour ring, registers and data.
struct Snapshot {
    std::vector<uint64_t> values;
    std::vector<bool> active;
    std::vector<float> fades;
    std::vector<uint64_t> slots;
    std::vector<int> kinds;
    int ring = 0;
    std::array<uint8_t, 5> ringSlots{};
    std::vector<uint64_t> memory;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

inline Snapshot snapshot(const Simulator& sim) {
    Snapshot s;
    for (const auto& c : sim.components()) {
        for (int i = 0; i < c->portCount(); ++i)
            if (const Link* p = c->port(i)) s.values.push_back(p->value());
        s.active.push_back(c->isActive());
        s.fades.push_back(c->fade());
    }
    s.slots.assign(sim.slotAddresses().begin(), sim.slotAddresses().end());
    for (Mnemonic k : sim.stageKinds()) s.kinds.push_back(int(k));
    s.ring = sim.ringIndex();
    s.ringSlots = sim.stageRing().slotOfStage;
    for (uint64_t r = 0; r < 32; ++r) s.memory.push_back(sim.MemoryAt(1)->Read(r));
    for (uint64_t a = 0; a < 512; ++a) s.memory.push_back(sim.MemoryAt(2)->Read(a));
    return s;
}

inline void steps(Simulator& sim, int n) {
    for (int i = 0; i < n; ++i) sim.Step();
}

// Steps until the program counter moves on; returns the steps taken.
inline int stepUntilPcChanges(Simulator& sim, int limit = 50) {
    const uint64_t before = pcValue(sim);
    for (int n = 1; n <= limit; ++n) {
        sim.Step();
        if (pcValue(sim) != before) return n;
    }
    return -1;
}

}  // namespace simtest
