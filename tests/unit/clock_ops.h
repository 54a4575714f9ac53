// The clock's operations on single components, for the tests: the program runs
// them only inside the clock engine, on its arrays, so the model keeps no copy.
// These follow the datapath's definition on the components' own ports, which
// keeps the reference (sim_clock_reference_test.cpp) independent of the engine.
#pragma once

#include <typeinfo>

#include "model/Component.h"
#include "model/PartClasses.h"
#include "model/PortAccess.h"

namespace clockops {

// Every input port named in ports is valid (EveryInput: every input port).
inline bool portsValid(const Component& c, ReadyPorts ports) {
    for (int i = 0; i < c.portCount(); ++i) {
        const Link* p = c.port(i);
        if (!p || p->isOutput()) continue;
        if (ports != EveryInput && (i >= 32 || !(ports & portBit(i)))) continue;
        if (!p->isValid()) return false;
    }
    return true;
}

inline bool inputsValid(const Component& c) { return portsValid(c, EveryInput); }

// The activity step that ends every evaluation: active once the ready inputs are valid.
inline void activateWhenReady(Component& c, ReadyPorts ready) {
    if (ready != NeverReady && !c.isActive() && portsValid(c, ready)) c.setPendingActive(true);
}

// A part's behaviour on its own ports, then its activity step. A component of
// no listed class (a test's own) only activates once every input is valid.
inline void evaluate(Component& c) {
    visitKind(c.kind, [&]<class T>(std::type_identity<T>) {
        if constexpr (requires(T & t, const OwnPorts& p) { t.compute(p); }) {
            if (typeid(c) == typeid(T)) {
                static_cast<T&>(c).compute(OwnPorts(c));
                activateWhenReady(c, T::Ready);
                return;
            }
        }
        if (c.kind == ComponentKind::Other) activateWhenReady(c, EveryInput);
    });
}

// Latching: what is active dims, then every input takes its source's value.
inline void latchInputs(Component& c) {
    if (c.isActive()) c.setFade(0.7f);
    if (c.kind == ComponentKind::Node) return;
    c.pullInputs();
}

}  // namespace clockops
