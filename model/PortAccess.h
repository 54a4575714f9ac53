// The two ways a component's behaviour reaches its ports. Each class writes
// its behaviour once, as compute(Ports&), against this small interface:
//   in(i)   the value input port i presents (its bit field of the latched value),
//   out(i)  the value output port i holds now,
//   set(i, v) writes output port i.
// OwnPorts goes through the component's port objects (the component's own
// evaluate); FlatPorts reads the clock engine's arrays directly.
#pragma once

#include <cstdint>

#include "model/Component.h"

class OwnPorts {
public:
    explicit OwnPorts(Component& c) : c(c) {}
    uint64_t in(int i) const { return c.portValue(i); }
    uint64_t out(int i) const {
        const Link* p = c.port(i);
        return p ? uint64_t(p->storedValue()) : 0;
    }
    void set(int i, uint64_t v) const { c.setPortValue(i, v); }

private:
    Component& c;
};

// One port of a component as the engine sees it: an input reads
// (latched[slot] >> shift) & mask, an output lives in outputs[slot].
struct PortRef {
    uint32_t slot;
    uint32_t shift;
    uint64_t mask;
};

class FlatPorts {
public:
    FlatPorts(const PortRef* refs, const uint64_t* latched, uint64_t* outputs)
        : refs(refs), latched(latched), outputs(outputs) {}
    uint64_t in(int i) const {
        const PortRef& r = refs[i];
        return (latched[r.slot] >> r.shift) & r.mask;
    }
    uint64_t out(int i) const { return outputs[refs[i].slot]; }
    void set(int i, uint64_t v) const { outputs[refs[i].slot] = v; }

private:
    const PortRef* refs;
    const uint64_t* latched;
    uint64_t* outputs;
};
