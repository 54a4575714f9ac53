/*
 * Runs the datapath in passes of two phases: parts compute from the inputs they already hold, then
 * inputs are pulled from their sources. Because nothing is pulled while parts compute, registry
 * order does not affect the values within a pass. Activity follows the same pattern, staying
 * pending until it is committed after the latch. prepare must come before step, and settle follows
 * step on pipelined layouts.
 */
#include "sim/ReferenceClock.h"

#include <typeinfo>

#include "model/PartClasses.h"
#include "model/PortAccess.h"
#include "model/Schedule.h"
#include "sim/layouts/Netlist.h"

namespace reference_clock {

bool portsValid(const Component& c, ReadyPorts ports) {
    for (int i = 0; i < c.portCount(); ++i) {
        const Link* p = c.port(i);
        if (!p || p->isOutput()) continue;
        // A mask can name only ports 0 to 31, so a port such as 40 is checked under EveryInput
        // alone.
        if (ports != EveryInput && (i >= 32 || !(ports & portBit(i)))) continue;
        if (!p->isValid()) return false;
    }
    return true;
}

namespace {
void activateWhenReady(Component& c, ReadyPorts ready) {
    if (ready != NeverReady && !c.isActive() && portsValid(c, ready)) c.setPendingActive(true);
}
}  // namespace

void evaluate(Component& c) {
    visitKind(c.kind, [&]<class T>(std::type_identity<T>) {
        if constexpr (requires(T & t, const OwnPorts& p) { t.compute(p); }) {
            // The match is on the exact class, so an object derived from T does not run T's
            // compute here.
            if (typeid(c) == typeid(T)) {
                static_cast<T&>(c).compute(OwnPorts(c));
                activateWhenReady(c, T::Ready);
                return;
            }
        }
        if (c.kind == ComponentKind::Other) activateWhenReady(c, EveryInput);
    });
}

void latchInputs(Component& c) {
    // Activity is not yet committed for this pass, so a part that becomes active now first dims in
    // the next one.
    if (c.isActive()) c.setFade(0.7f);
    if (c.kind == ComponentKind::Node) return;
    c.pullInputs();
}

}  // namespace reference_clock

using namespace reference_clock;

namespace {
bool junction(const Component* c) { return c->kind == ComponentKind::Node; }
}  // namespace

void ReferenceClock::prepare(std::span<Component* const> registry, LayoutKind kind, Component* pcPart) {
    // The pointers are borrowed, so a rebuilt layout needs a new prepare.
    all.assign(registry.begin(), registry.end());
    pc = pcPart;
    pipelined = kind != LayoutKind::Simple;
    passes = scheduleFor(kind).passesPerStep;
}

void ReferenceClock::step() {
    for (int pass = 0; pass < passes; ++pass) {
        for (Component* c : all)
            if (!junction(c)) evaluate(*c);
        for (Component* c : all) latchInputs(*c);
        bool pcReady = false;
        for (Component* c : all) {
            if (junction(c)) continue;
            // Read after the latch, so a PC input that became valid in this pass counts.
            if (c == pc) pcReady = inputsValid(*c);
            c->commitActivity();
        }
        if (pipelined) {
            // A register's clear input acts at once on what it latched in this pass.
            for (Component* c : all)
                if (auto* r = dynamic_cast<PipelineRegister*>(c);
                    r && r->clearPort() >= 0 && r->portValue(r->clearPort()) == 1)
                    r->clearFields(OwnPorts(*r));
            // Everything stays active and at full brightness.
            for (Component* c : all) {
                if (!junction(c)) c->setPendingActive(true);
                c->setFade(1.0f);
            }
        } else if (pcReady) {
            // The next instruction starts: everything but the PC goes dark again.
            for (Component* c : all) {
                if (c == pc) continue;
                c->setPendingActive(false);
                if (!junction(c)) c->commitActivity();
            }
            pc->setFade(1.0f);
        }
    }
}

int ReferenceClock::settle() {
    int rounds = settleCombinational();
    Registers* file = nullptr;
    for (Component* c : all)
        if (auto* r = dynamic_cast<Registers*>(c); r && r->writesAtRest()) file = r;
    if (!file) return rounds;
    // The write waits for the first settling so that it uses settled inputs; the second carries
    // its effects onward.
    file->writeBack(OwnPorts(*file));
    for (Component* c : all)
        if (!junction(c)) c->pullInputs();
    return rounds + settleCombinational();
}

// A change crosses one part per round, since inputs are pulled only after the whole sweep. In a
// chain of three parts whose outputs all change in turn, rounds 1 to 3 count and a quiet fourth
// ends the loop, returning 3. There is no round limit, so the outputs must reach a fixed point.
int ReferenceClock::settleCombinational() {
    int rounds = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (Component* c : all) {
            if (!isCombinational(c->kind)) continue;
            before.clear();
            for (int i = 0; i < c->portSpan(); ++i)
                if (const Link* p = c->port(i); p && p->isOutput()) before.push_back(p->storedValue());
            evaluate(*c);
            size_t k = 0;
            for (int i = 0; i < c->portSpan(); ++i)
                if (const Link* p = c->port(i); p && p->isOutput() && p->storedValue() != before[k++]) changed = true;
        }
        for (Component* c : all)
            if (!junction(c)) c->pullInputs();
        rounds += changed ? 1 : 0;
    }
    return rounds;
}
