#include "sim/ClockEngine.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>

#include "model/PartClasses.h"
#include "model/Schedule.h"
#include "sim/layouts/Netlist.h"

namespace {

constexpr float Dimmed = 0.7f;

// The bit field an input presents, as InputLink::value computes it.
PortRef inputRef(uint32_t slot, const InputLink& in) {
    if (in.lowBit() < 0 || in.lowBit() >= 64 || in.bitCount() <= 0) return {slot, 0, 0};
    const uint64_t mask = in.bitCount() >= 64 ? ~uint64_t(0) : (uint64_t(1) << in.bitCount()) - 1;
    return {slot, uint32_t(in.lowBit()), mask};
}

// The kind the engine dispatches a component on: its own, when it is of the
// class that kind names (the engine casts to it), else Other. Junctions are
// never evaluated.
ComponentKind dispatchKind(const Component& c) {
    return visitKind(c.kind, [&]<class T>(std::type_identity<T>) {
        return typeid(c) == typeid(T) && !hasTrait(c.kind, PartTrait::Junction) ? c.kind : ComponentKind::Other;
    });
}

// What a kind needs valid before it activates (the class's own Ready).
ReadyPorts readyPortsOf(ComponentKind kind) {
    return visitKind(kind, []<class T>(std::type_identity<T>) { return T::Ready; });
}

// Whether a part counts its passes (model/Countdown.h) in whole cycles per
// step: then every step starts alike and one plan of its passes serves them all.
bool countedWhole(ComponentKind kind, const Component& c, int passes) {
    return visitKind(kind, [&]<class T>(std::type_identity<T>) {
        if constexpr (std::is_base_of_v<Countdown, T>)
            return passes % static_cast<const T&>(c).cycle() == 0;
        else
            return false;
    });
}

// The input that clears a part's fields at once, or -1 (only pipeline registers have one).
int clearPortOf(const Component& c) {
    const auto* r = dynamic_cast<const PipelineRegister*>(&c);
    return r ? r->clearPort() : -1;
}

// Activity flags come in arrays padded to whole words.
constexpr size_t paddedEntries(size_t n) { return (n + 7) / 8 * 8; }

constexpr uint64_t lowBits(size_t n) { return n >= 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1; }

// The first n flags of from, eight at a time; the flags after them stay.
inline void copyFlags(bool* to, const bool* from, size_t n) {
    for (size_t i = 0; i < n; i += 8) {
        uint64_t source, target;
        std::memcpy(&source, from + i, sizeof source);
        std::memcpy(&target, to + i, sizeof target);
        const uint64_t taken = n - i >= 8 ? ~uint64_t(0) : lowBits((n - i) * 8);
        target = (source & taken) | (target & ~taken);
        std::memcpy(to + i, &target, sizeof target);
    }
}

// Bits 0..n-1 from n flags (n <= 64), eight at a time where the byte order allows.
inline uint64_t packFlags(const bool* flags, size_t n) {
    uint64_t bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (size_t i = 0; i < n; i += 8) {
            uint64_t word;
            std::memcpy(&word, flags + i, sizeof word);
            bits |= ((word * 0x0102040810204080ull) >> 56) << i;
        }
    } else {
        for (size_t i = 0; i < n; ++i) bits |= uint64_t(flags[i]) << i;
    }
    return bits & lowBits(n);
}

}  // namespace

// Returns the part's bit when its outputs are as before: a compute that
// returns false wrote none (a register that did not latch, a PC that did not drive).
template <class T>
inline uint64_t ClockEngine::evaluatePart(size_t i) {
    if constexpr (requires(T & t, const FlatPorts& p) { t.compute(p); }) {
        const Part& part = parts[i];
        const FlatPorts p(part.refs, latched.get(), outputs.get());
        auto* c = static_cast<T*>(part.object);
        // The passes it sat out only counted: count them now, before it acts.
        if constexpr (std::is_base_of_v<Countdown, T>) {
            if (countingParts >> i & 1) c->resumeAt(countBefore[i * MaxPasses + size_t(passIndex)]);
        }
        if constexpr (std::is_same_v<decltype(c->compute(p)), bool>)
            return c->compute(p) ? 0 : uint64_t(1) << i;
        else
            c->compute(p);
    }
    // A component of no listed class has no behaviour of its own.
    return 0;
}

template <class T>
uint64_t ClockEngine::evaluateAs(ClockEngine& e, size_t i) {
    return e.evaluatePart<T>(i);
}

// What prepare works out before it takes anything over: the engine's new
// arrays and masks, by component in clocked order.
struct ClockEngine::Plan {
    std::vector<Component*> clocked, junctions;
    std::unordered_map<const Component*, uint32_t> entryOf;
    uint32_t always = 0, never = 0;  // the constant entries after the junctions

    std::unordered_map<const Link*, uint32_t> slotOf;
    size_t copied = 0;  // output slots, latched by copying
    uint32_t zeroSlot = 0, sinkSlot = 0;
    size_t slots = 0;
    std::unique_ptr<uint64_t[]> outputs, latched;
    std::vector<uint8_t> latchedSet;

    std::vector<Kind> kinds;
    std::vector<PortRef> refs;
    std::vector<uint32_t> refStart;

    uint64_t activating = 0;
    std::vector<uint64_t> needs;
    std::vector<uint32_t> junctionDriver;
    Needs pcNeeds;
    uint32_t pcEntry = 0;

    uint64_t pure = 0, combinational = 0, reporting = 0, timed = 0;
    std::vector<uint64_t> readersOf, combinationalSlot;
    std::vector<uint32_t> firstOutput, endOutput;

    // The entry of the activity arrays that says whether an input is valid.
    uint32_t validityEntry(const InputLink& in) const {
        if (!in.isConnected()) return in.defaultValid() ? always : never;
        const OutputLink* driver = resolveJunctions(in.source());
        if (driver) return entryOf.at(driver->owner());
        // A junction chain without a driver, or a loop: its validity never changes.
        return in.isValid() ? always : never;
    }
    // The components whose activity the given inputs wait for.
    Needs needsOf(const Component& c, ReadyPorts wanted) const {
        Needs out;
        for (int k = 0; k < c.portCount(); ++k) {
            const Link* p = c.port(k);
            if (!p || p->isOutput()) continue;
            if (wanted != EveryInput && (k >= 32 || !(wanted & portBit(int(k))))) continue;
            const uint32_t e = validityEntry(static_cast<const InputLink&>(*p));
            if (e == never)
                out.never = true;
            else if (e != always)
                out.bits |= uint64_t(1) << e;
        }
        return out;
    }
};

void ClockEngine::prepare(const std::vector<Component*>& registry, LayoutKind kind, Component* pc) {
    Plan plan;
    sortParts(plan, registry);
    assignSlots(plan);
    bindPorts(plan);
    computeReadiness(plan, pc);
    computePurity(plan, scheduleFor(kind).passesPerStep);
    // Nothing above changed a component and nothing below can fail.
    takeStorage(plan, registry);
    adopt(plan, kind);
}

// Junctions apart; activity entries for the components in clocked order, then
// the junctions, then the two constants.
void ClockEngine::sortParts(Plan& plan, const std::vector<Component*>& registry) {
    for (Component* c : registry) {
        // The clock state has one owner: a component another clock took stays with it.
        if (c->clockOwned()) throw std::logic_error("clock: a component belongs to another clock");
        (isJunction(c->kind) ? plan.junctions : plan.clocked).push_back(c);
    }
    const size_t n = plan.clocked.size(), j = plan.junctions.size();
    if (n > MaxParts) throw std::logic_error("clock: more than 64 components besides the junctions");
    if (j > MaxJunctions) throw std::logic_error("clock: more than 64 junctions");
    for (size_t i = 0; i < n; ++i) plan.entryOf[plan.clocked[i]] = uint32_t(i);
    for (size_t i = 0; i < j; ++i) plan.entryOf[plan.junctions[i]] = uint32_t(n + i);
    plan.always = uint32_t(n + j);
    plan.never = uint32_t(n + j + 1);
}

// Output slots first, in component and port order; then the zero slot read by
// wires without a driver, a sink for ports that do not exist, then constants.
void ClockEngine::assignSlots(Plan& plan) {
    uint32_t next = 0;
    for (Component* c : plan.clocked)
        for (int k = 0; k < c->portSpan(); ++k)
            if (const Link* p = c->port(k); p && p->isOutput()) plan.slotOf[p] = next++;
    plan.copied = next;
    plan.zeroSlot = next++;
    plan.sinkSlot = next++;
    for (Component* c : plan.clocked)
        for (int k = 0; k < c->portSpan(); ++k)
            if (const Link* p = c->port(k); p && !p->isOutput() && !p->isConnected()) plan.slotOf[p] = next++;
    plan.slots = next;
    plan.outputs = std::make_unique<uint64_t[]>(plan.slots);
    plan.latched = std::make_unique<uint64_t[]>(plan.slots);
    plan.latchedSet.assign(plan.slots, 0);
}

// Every port's slot, and what every input latched last; the dispatch kind of each component.
void ClockEngine::bindPorts(Plan& plan) {
    const size_t n = plan.clocked.size();
    plan.kinds.assign(n, Kind::Other);
    for (size_t i = 0; i < n; ++i) {
        Component& c = *plan.clocked[i];
        plan.kinds[i] = dispatchKind(c);
        plan.refStart.push_back(uint32_t(plan.refs.size()));
        for (int k = 0; k < c.portSpan(); ++k) {
            const Link* p = c.port(k);
            if (!p) {
                plan.refs.push_back({plan.sinkSlot, 0, 0});
                continue;
            }
            if (p->isOutput()) {
                plan.refs.push_back({plan.slotOf.at(p), 0, ~uint64_t(0)});
                continue;
            }
            const auto& in = static_cast<const InputLink&>(*p);
            uint32_t slot = plan.zeroSlot;
            if (!in.isConnected()) {
                slot = plan.slotOf.at(p);
            } else if (const OutputLink* driver = resolveJunctions(in.source())) {
                slot = plan.slotOf.at(driver);
            }
            // Inputs sharing a slot must agree on what they latched last.
            if (plan.latchedSet[slot] && plan.latched[slot] != in.storedValue())
                throw std::logic_error("clock: inputs fed by one output hold different values");
            plan.latchedSet[slot] = 1;
            plan.latched[slot] = in.storedValue();
            plan.refs.push_back(inputRef(slot, in));
        }
    }
}

// Whom each component waits for before it activates (its class's Ready ports),
// what each junction shows, and what the PC waits for.
void ClockEngine::computeReadiness(Plan& plan, const Component* pc) {
    const size_t n = plan.clocked.size();
    plan.needs.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const ReadyPorts wanted = readyPortsOf(plan.kinds[i]);
        if (plan.kinds[i] == Kind::Other || wanted == NeverReady) continue;
        const Needs found = plan.needsOf(*plan.clocked[i], wanted);
        plan.needs[i] = found.bits;
        if (!found.never) plan.activating |= uint64_t(1) << i;
    }
    for (Component* c : plan.junctions) {
        const OutputLink* driver = resolveJunctions(static_cast<const Node*>(c)->drivingSource());
        plan.junctionDriver.push_back(driver ? plan.entryOf.at(driver->owner())
                                             : (c->isActive() ? plan.always : plan.never));
    }
    if (pc) {
        plan.pcEntry = plan.entryOf.at(pc);
        plan.pcNeeds = plan.needsOf(*pc, EveryInput);
    }
}

// Which parts may be skipped while their inputs hold still (the part list's
// traits), who reads each output slot, and each component's run of output slots.
void ClockEngine::computePurity(Plan& plan, int passes) {
    const size_t n = plan.clocked.size();
    for (size_t i = 0; i < n; ++i) {
        const uint64_t bit = uint64_t(1) << i;
        if (isCombinational(plan.clocked[i]->kind)) plan.combinational |= bit;
        if (hasTrait(plan.kinds[i], PartTrait::Pure)) plan.pure |= bit;
        if (hasTrait(plan.kinds[i], PartTrait::Timed) && countedWhole(plan.kinds[i], *plan.clocked[i], passes)) {
            plan.pure |= bit;
            plan.timed |= bit;
        }
        if (hasTrait(plan.kinds[i], PartTrait::Reports)) plan.reporting |= bit;
    }
    // A clear between a pass and the settling must not look like a combinational change.
    for (size_t i = 0; i < n; ++i)
        if (clearPortOf(*plan.clocked[i]) >= 0 && (plan.combinational >> i & 1))
            throw std::logic_error("clock: a register with a clear input is combinational");
    plan.readersOf.assign(plan.copied, 0);
    plan.combinationalSlot.assign(plan.copied, 0);
    plan.firstOutput.assign(n, 0);
    plan.endOutput.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const Component& c = *plan.clocked[i];
        bool first = true;
        for (int k = 0; k < c.portSpan(); ++k) {
            const Link* p = c.port(k);
            if (!p) continue;
            const uint32_t slot = plan.refs[plan.refStart[i] + uint32_t(k)].slot;
            if (!p->isOutput()) {
                if (slot < plan.copied && (plan.pure >> i & 1)) plan.readersOf[slot] |= uint64_t(1) << i;
                continue;
            }
            if (first)
                plan.firstOutput[i] = slot;
            else if (slot != plan.endOutput[i])
                throw std::logic_error("clock: output slots out of order");
            plan.endOutput[i] = slot + 1;
            first = false;
            plan.combinationalSlot[slot] = (plan.combinational >> i & 1) ? ~uint64_t(0) : 0;
        }
    }
}

// Every port value and every component's activity and fade move into the
// engine's arrays (model/Bound.h).
void ClockEngine::takeStorage(Plan& plan, const std::vector<Component*>& registry) {
    const size_t entries = paddedEntries(plan.clocked.size() + plan.junctions.size() + 2);
    auto newActive = std::make_unique<bool[]>(entries);
    auto newPending = std::make_unique<bool[]>(entries);
    auto newFade = std::make_unique<float[]>(entries);
    for (size_t i = 0; i < plan.clocked.size(); ++i) {
        Component* c = plan.clocked[i];
        for (int k = 0; k < c->portSpan(); ++k) {
            Link* p = c->port(k);
            if (!p) continue;
            if (p->isOutput()) {
                const uint32_t slot = plan.slotOf.at(p);
                p->bindValueTo(&plan.outputs[slot], &outsideWrites);
                if (!plan.latchedSet[slot]) plan.latched[slot] = plan.outputs[slot];
            } else {
                p->bindValueTo(&plan.latched[plan.refs[plan.refStart[i] + uint32_t(k)].slot], &outsideWrites);
            }
        }
    }
    plan.latched[plan.zeroSlot] = plan.outputs[plan.zeroSlot] = 0;
    for (Component* c : registry) {
        const uint32_t e = plan.entryOf.at(c);
        c->bindClockState(&newActive[e], &newPending[e], &newFade[e], &outsideWrites);
    }
    newActive[plan.always] = newPending[plan.always] = true;
    newActive[plan.never] = newPending[plan.never] = false;
    active = std::move(newActive);
    pending = std::move(newPending);
    fade = std::move(newFade);
}

// The plan becomes the engine's, with what follows from it.
void ClockEngine::adopt(Plan& plan, LayoutKind kind) {
    const size_t n = plan.clocked.size(), j = plan.junctions.size();
    pipelined = kind != LayoutKind::Simple;
    steady = false;
    static_assert(SingleCycleSchedule.passesPerStep <= int(MaxPasses) &&
                      PipelinedSchedule.passesPerStep <= int(MaxPasses) &&
                      HazardSchedule.passesPerStep <= int(MaxPasses),
                  "a step's passes must fit the counting plan");
    passes = scheduleFor(kind).passesPerStep;
    clockedCount = n;
    junctionCount = j;
    alwaysActive = plan.always;
    neverActive = plan.never;
    kinds = std::move(plan.kinds);
    objects = std::move(plan.clocked);
    refs = std::move(plan.refs);
    refStart = std::move(plan.refStart);
    outputs = std::move(plan.outputs);
    latched = std::move(plan.latched);
    outputCount = plan.copied;
    slotCount = plan.slots;
    writesSeen = outsideWrites;
    settled = false;
    // Which junctions dim with each component, and those that always do.
    junctionsOf.assign(n, 0);
    litJunctions = 0;
    dimmedParts = dimmedJunctions = 0;
    for (size_t k = 0; k < j; ++k) {
        const uint32_t driver = plan.junctionDriver[k];
        if (driver < n)
            junctionsOf[driver] |= uint64_t(1) << k;
        else if (driver == plan.always)
            litJunctions |= uint64_t(1) << k;
    }
    activating = plan.activating;
    needs = std::move(plan.needs);
    pcIndex = plan.pcEntry;
    pcNeverReady = plan.pcNeeds.never;
    pcNeedsCommitted = plan.pcNeeds.bits & lowBits(plan.pcEntry);
    pcNeedsActive = plan.pcNeeds.bits & ~lowBits(plan.pcEntry);
    pureParts = plan.pure;
    timedParts = plan.timed;
    reportingParts = plan.reporting;
    reportsSeen.assign(n, 0);
    for (size_t i = 0; i < n; ++i) reportsSeen[i] = objects[i]->invalidReportCount();
    combinationalParts = plan.combinational;
    // Without a loop in the logic, one round per component is more than enough.
    settleLimit = size_t(std::popcount(plan.combinational)) + 1;
    dirty = lowBits(n);
    // The registers with an asynchronous clear, and the input that clears each.
    clearing.clear();
    for (size_t i = 0; i < n; ++i)
        if (const int k = clearPortOf(*objects[i]); k >= 0)
            clearing.push_back({uint32_t(i), refs[refStart[i] + uint32_t(k)]});
    flushed = 0;
    readersOf = std::move(plan.readersOf);
    combinationalSlot = std::move(plan.combinationalSlot);
    firstOutput = std::move(plan.firstOutput);
    endOutput = std::move(plan.endOutput);
    parts.clear();
    for (size_t i = 0; i < n; ++i)
        parts.push_back(
            {objects[i], refs.data() + refStart[i], kinds[i],
             visitKind(kinds[i], []<class T>(std::type_identity<T>) -> Evaluation { return &evaluateAs<T>; })});
    bindStoresAndCounters();
}

// Pure parts that read a store, and the state elements that count passes.
void ClockEngine::bindStoresAndCounters() {
    stores.clear();
    storeOf.assign(clockedCount, 0);
    storeParts = 0;
    counted.clear();
    countingParts = 0;
    restWriterBit = 0;
    restWriter = 0;
    for (size_t i = 0; i < clockedCount; ++i) {
        const uint64_t bit = uint64_t(1) << i;
        if (kinds[i] == Kind::Registers && pipelined && !restWriterBit &&
            static_cast<const Registers*>(objects[i])->writesAtRest()) {
            restWriterBit = bit;
            restWriter = i;
        }
        visitKind(kinds[i], [&]<class T>(std::type_identity<T>) {
            if constexpr (std::is_base_of_v<Memory, T>) {
                if (hasTrait(kinds[i], PartTrait::ReadsStore) || (timedParts & bit)) {
                    const auto* m = static_cast<const T*>(objects[i]);
                    storeOf[i] = uint32_t(stores.size());
                    stores.push_back({m, bit, m->changeCount()});
                    storeParts |= bit;
                }
            }
            if constexpr (std::is_base_of_v<Countdown, T>) {
                auto* clock = static_cast<T*>(objects[i]);
                if (countedWhole(kinds[i], *clock, passes)) {
                    counted.push_back({clock, uint32_t(i), bit, 0});
                    countingParts |= bit;
                }
            }
        });
    }
    // Its write takes a turn of the settling rounds.
    if (restWriterBit) ++settleLimit;
    countBefore.assign(clockedCount * MaxPasses, 0);
    // Without counted parts no pass is sat out and no plan is made.
    scheduled.fill(everyPass());
    planned = false;
}

inline uint64_t ClockEngine::activeBits() const { return packFlags(active.get(), clockedCount); }

// The activity step that ends every evaluate, for all components at once: it
// reads only committed activity, so doing it after the evaluations changes nothing.
void ClockEngine::activateReady() {
    const uint64_t now = activeBits();
    for (uint64_t waiting = activating & ~now; waiting != 0; waiting &= waiting - 1) {
        const size_t i = size_t(std::countr_zero(waiting));
        if (ready(i, now)) pending[i] = true;
    }
}

// latchEverything: something may have been changed from outside. Otherwise a
// pass latches what it evaluated, leaving out a PC that did not drive.
[[gnu::always_inline]] inline void ClockEngine::singleCyclePass(bool latchEverything) {
    const size_t n = clockedCount;
    const uint64_t evaluated = scheduled[size_t(passIndex)] | (dirty & pureParts);
    const uint64_t idle = evaluate(evaluated);
    // The activity step of every part, on committed activity.
    const uint64_t now = activeBits();
    uint64_t next = packFlags(pending.get(), n);
    for (uint64_t waiting = activating & ~now; waiting != 0; waiting &= waiting - 1) {
        const size_t i = size_t(std::countr_zero(waiting));
        if (ready(i, now)) {
            pending[i] = true;
            next |= uint64_t(1) << i;
        }
    }
    // Latch: what is active dims, then every value moves one wire on. What
    // dimmed since the instruction started stays dim, so only the newly lit dim now.
    float* const dim = fade.get();
    uint64_t dimJunctions = litJunctions;
    for (uint64_t lit = now & ~dimmedParts; lit != 0; lit &= lit - 1) {
        const size_t i = size_t(std::countr_zero(lit));
        dim[i] = Dimmed;
        dimJunctions |= junctionsOf[i];
    }
    dimmedParts |= now;
    for (dimJunctions &= ~dimmedJunctions; dimJunctions != 0; dimJunctions &= dimJunctions - 1) {
        const size_t k = size_t(std::countr_zero(dimJunctions));
        dim[n + k] = Dimmed;
        dimmedJunctions |= uint64_t(1) << k;
    }
    latchOutputsOf<false>(latchEverything ? lowBits(n) : evaluated & ~idle);
    // The PC's readiness is read during the commit, at the PC's turn: components
    // before it in the registry have committed already.
    const bool pcReady = !pcNeverReady && (pcNeedsCommitted & ~next) == 0 && (pcNeedsActive & ~now) == 0;
    copyFlags(active.get(), pending.get(), n);
    if (!pcReady) return;
    // The next instruction starts: everything but the PC goes dark again.
    const bool pcActivity = pending[pcIndex];  // committed already: the PC keeps it
    std::fill_n(pending.get(), clockedCount + junctionCount, false);
    std::fill_n(active.get(), clockedCount, false);
    std::fill_n(fade.get(), clockedCount + junctionCount, 1.0f);
    dimmedParts = dimmedJunctions = 0;
    pending[pcIndex] = active[pcIndex] = pcActivity;
}

// Evaluates the given parts in registry order. Returns those of them that left
// their outputs as they were (a register that did not latch, a PC that did not drive).
[[gnu::flatten]] inline uint64_t ClockEngine::evaluate(uint64_t due) {
    dirty &= ~due;
    uint64_t idle = 0;
    for (uint64_t left = due; left != 0; left &= left - 1) {
        const size_t i = size_t(std::countr_zero(left));
        idle |= parts[i].evaluation(*this, i);
    }
    for (uint64_t r = due & reportingParts; r != 0; r &= r - 1) {
        const size_t i = size_t(std::countr_zero(r));
        const uint32_t made = objects[i]->invalidReportCount();
        if (made != reportsSeen[i]) {
            reportsSeen[i] = made;
            dirty |= uint64_t(1) << i;
        }
    }
    // What the parts read of their stores is now up to date: each reads after its own write.
    if (due & storeParts) takeStores(due);
    return idle;
}

// Latches the output slots of the given components; pure parts reading a changed value become due. Every other output
// holds what it held at the last latch. When settling, returns whether a
// combinational output changed.
template <bool Settling>
inline bool ClockEngine::latchOutputsOf(uint64_t written) {
    uint64_t* const to = latched.get();
    const uint64_t* const from = outputs.get();
    const uint64_t* const readers = readersOf.data();
    const uint32_t* const first = firstOutput.data();
    const uint32_t* const last = endOutput.data();
    uint64_t woken = 0;
    bool changedCombinational = false;
    for (; written != 0; written &= written - 1) {
        const size_t i = size_t(std::countr_zero(written));
        const size_t end = last[i];
        size_t slot = first[i];
        // Most parts have one output: no loop for them.
        if (end == slot + 1) {
            const uint64_t v = from[slot];
            if (v != to[slot]) {
                to[slot] = v;
                woken |= readers[slot];
                if constexpr (Settling) changedCombinational |= combinationalSlot[slot] != 0;
            }
            continue;
        }
        for (; slot < end; ++slot) {
            const uint64_t v = from[slot];
            if (v == to[slot]) continue;
            to[slot] = v;
            woken |= readers[slot];
            if constexpr (Settling) changedCombinational |= combinationalSlot[slot] != 0;
        }
    }
    dirty |= woken;
    return changedCombinational;
}

// When steady, a pass leaves activity as it is. latchEverything: something may
// have been changed from outside. Otherwise a pass latches what it evaluated,
// leaving out the registers that did not latch, and what the last flush cleared.
[[gnu::always_inline]] inline void ClockEngine::pipelinedPass(bool latchEverything) {
    const uint64_t due = scheduled[size_t(passIndex)] | (dirty & pureParts);
    const uint64_t idle = evaluate(due);
    if (!steady && activeBits() != lowBits(clockedCount)) activateReady();
    latchOutputsOf<false>(latchEverything ? lowBits(clockedCount) : (due & ~idle) | flushed);
    if (!steady) std::memcpy(active.get(), pending.get(), clockedCount);
    flushed = 0;
    // An asynchronous clear acts on what its input latched in this very pass.
    for (const Clearing& k : clearing) {
        if (((latched[k.input.slot] >> k.input.shift) & k.input.mask) != 1) continue;
        const Part& part = parts[k.part];
        static_cast<const PipelineRegister*>(part.object)
            ->clearFields(FlatPorts(part.refs, latched.get(), outputs.get()));
        flushed |= uint64_t(1) << k.part;
    }
    if (!steady) std::fill_n(pending.get(), clockedCount, true);
}

// Rounds as the datapath defines them: every combinational part evaluates on
// the latched values, then every input latches, until no output changes.
// Parts whose inputs did not change compute what they hold already and are skipped.
int ClockEngine::settle() {
    // Activity does not change while settling, so one activity step is all the rounds' steps.
    if (!steady) {
        const uint64_t now = activeBits();
        for (uint64_t waiting = combinationalParts & activating & ~now; waiting != 0; waiting &= waiting - 1) {
            const size_t i = size_t(std::countr_zero(waiting));
            if (ready(i, now)) pending[i] = true;
        }
    }
    int rounds = 0;
    bool converged = false;
    // A register file that writes at rest writes once the rest has settled, so it
    // takes the settled write-back values (a write from an earlier round would
    // stay in the store); what its reads change settles in the rounds after it.
    bool written = restWriterBit == 0;
    for (size_t round = 0; round < settleLimit; ++round) {
        const uint64_t due = combinationalParts & (~pureParts | dirty);
        // Without anything to evaluate or a flush to latch, a round would change nothing.
        if (due != 0 || flushed != 0) {
            evaluate(due);
            // Before a round latched and unlatched values agree on every output but
            // those of a flush, which the first round latches too; a difference on a
            // combinational output is a change.
            const bool changed = latchOutputsOf<true>(due | flushed);
            flushed = 0;
            if (changed) {
                ++rounds;
                continue;
            }
        }
        if (written) {
            converged = true;
            break;
        }
        writeAtRest();
        written = true;
    }
    if (!written) writeAtRest();  // a loop in the logic that never settles loses no write
    settled = converged;
    writesSeen = outsideWrites;  // what the rounds did themselves (a flushed register) is theirs
    return rounds;
}

// The register file writes what write-back presents and reads again; the
// reads reach the inputs they feed, and whatever reads them becomes due.
void ClockEngine::writeAtRest() {
    const Part& part = parts[restWriter];
    static_cast<Registers*>(part.object)->writeBack(FlatPorts(part.refs, latched.get(), outputs.get()));
    // It read every input and its store just now, as an evaluation would.
    dirty &= ~restWriterBit;
    takeStores(restWriterBit);
    latchOutputsOf<true>(restWriterBit);
}

// The given parts read their stores as they are now.
void ClockEngine::takeStores(uint64_t among) {
    for (uint64_t left = among & storeParts; left != 0; left &= left - 1) {
        Store& s = stores[storeOf[size_t(std::countr_zero(left))]];
        s.seen = s.memory->changeCount();
    }
}

// The given parts whose store changed since they last read it are due again.
void ClockEngine::noticeStores(uint64_t among) {
    for (uint64_t left = among & storeParts; left != 0; left &= left - 1) {
        Store& s = stores[storeOf[size_t(std::countr_zero(left))]];
        const uint64_t now = s.memory->changeCount();
        if (now != s.seen) {
            s.seen = now;
            dirty |= s.part;
        }
    }
}

// What evaluates on a pass no counted part sits out.
uint64_t ClockEngine::everyPass() const { return lowBits(clockedCount) & (~pureParts | timedParts); }

// Which passes of this step each counting state element sits out. The plan
// is kept while the counters start a step where they started the last one.
void ClockEngine::planCounting() {
    int moved = planned ? 0 : 1;
    for (const Counted& k : counted) moved |= k.clock->counter() ^ k.plannedAt;
    if (moved == 0) return;
    std::fill_n(scheduled.begin(), passes, everyPass());
    for (Counted& k : counted) {
        k.plannedAt = k.clock->counter();
        const uint32_t acting = k.clock->actingEvaluations(passes);
        for (int pass = 0; pass < passes; ++pass) {
            if (!(acting >> pass & 1)) scheduled[size_t(pass)] &= ~k.bit;
            countBefore[k.part * MaxPasses + size_t(pass)] = uint8_t(k.clock->counterAfter(pass));
        }
    }
    planned = true;
}

// A step is whole cycles of every counter it plans, so each ends where it started.
void ClockEngine::finishCounting() {
    for (const Counted& k : counted) k.clock->resumeAt(k.plannedAt);
}

void ClockEngine::step() {
    if (!prepared()) return;
    // Values may have been changed from outside since the last step: then every
    // part evaluates and every slot latches.
    const bool fresh = outsideWrites == writesSeen;
    noticeStores(storeParts);
    if (!counted.empty()) planCounting();
    if (!pipelined) {
        if (!fresh) dirty = lowBits(clockedCount);
        for (passIndex = 0; passIndex < passes; ++passIndex) singleCyclePass(passIndex == 0 && !fresh);
        finishCounting();
        writesSeen = outsideWrites;
        return;
    }
    const bool resume = fresh && settled;
    settled = false;
    if (!resume) {
        dirty = lowBits(clockedCount);
        // The pipelined passes dim nothing: full brightness, unless set otherwise from outside.
        std::fill_n(fade.get(), clockedCount + junctionCount, 1.0f);
    }
    // Activity changes only from outside or while it is not yet steady.
    if (!resume || !steady)
        steady =
            activeBits() == lowBits(clockedCount) && packFlags(pending.get(), clockedCount) == lowBits(clockedCount);
    for (passIndex = 0; passIndex < passes; ++passIndex) pipelinedPass(passIndex == 0 && !resume);
    finishCounting();
    writesSeen = outsideWrites;  // the passes' own writes (a flushed register) are latched by them
}
