// The clock pass over flat arrays. After a layout build the engine takes over
// the storage of everything a pass changes: every port value, every
// component's activity and fade. The components keep reading and writing the
// same values through their Bound fields, so the window, the runner and the
// model's own operations see exactly what the engine computes, with no copying.
//
// Values: outputs[] holds every output of every non-junction component;
// latched[] holds what the inputs latched at the end of the last pass. An
// input does not own a copy: it reads the latched value of the real output
// behind it (junctions resolved once), so latching copies each output once.
// Unconnected inputs keep their constant in latched[], past the copied part.
//
// Only what can have changed is done: a pass latches the outputs of the parts
// it evaluated, and a pure part (same inputs, same outputs, nothing else)
// evaluates only when an input it reads changed. A step starts over from
// everything only when something was changed from outside since the last one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/Component.h"
#include "model/Countdown.h"
#include "model/Memory.h"
#include "model/PortAccess.h"
#include "model/Types.h"

class ClockEngine {
public:
    // The clock keeps sets of parts as 64-bit masks: at most this many parts
    // besides the junctions, and as many junctions (checked when a layout table compiles).
    static constexpr size_t MaxParts = 64;
    static constexpr size_t MaxJunctions = 64;

    ClockEngine() = default;
    ClockEngine(const ClockEngine&) = delete;
    ClockEngine& operator=(const ClockEngine&) = delete;

    // Binds the components of a built layout, in registry order. The connections,
    // bit fields and default validity are read here, once; the layout must not
    // change them afterwards. Throws std::logic_error when inputs fed by one
    // output do not hold the same value (they share one latched slot), when
    // the layout has more than 64 components besides its junctions, or when a
    // component belongs to a clock already (model/Bound.h).
    void prepare(const std::vector<Component*>& registry, LayoutKind kind, Component* pc);
    // The passes of one clock step (the instruction tracking is the simulator's).
    void step();
    // Pipelined layouts, after the passes: the combinational parts evaluate and
    // every input latches again until no output changes. No state element acts,
    // but a register file that writes at rest (model/Schedule.h): it writes once
    // the values have settled, and what its reads changed settles in turn.
    // Returns the rounds that changed something.
    int settle();
    bool prepared() const { return !kinds.empty(); }

private:
    using Kind = ComponentKind;
    // The components a set of inputs waits for; never when one of them can never be valid.
    struct Needs {
        uint64_t bits = 0;
        bool never = false;
    };
    struct Plan;

    // The steps of prepare, in order.
    void sortParts(Plan& plan, const std::vector<Component*>& registry);
    void assignSlots(Plan& plan);
    void bindPorts(Plan& plan);
    void computeReadiness(Plan& plan, const Component* pc);
    void computePurity(Plan& plan, int passes);
    void takeStorage(Plan& plan, const std::vector<Component*>& registry);
    void adopt(Plan& plan, LayoutKind kind);
    void bindStoresAndCounters();

    template <class T>
    uint64_t evaluatePart(size_t i);
    uint64_t activeBits() const;
    void planCounting();
    void finishCounting();
    bool ready(size_t i, uint64_t activeNow) const { return (needs[i] & ~activeNow) == 0; }
    void activateReady();
    void singleCyclePass(bool latchEverything);
    void pipelinedPass(bool latchEverything);
    uint64_t evaluate(uint64_t due);
    void noticeStores(uint64_t among);
    void takeStores(uint64_t among);
    template <bool Settling>
    bool latchOutputsOf(uint64_t written);
    void writeAtRest();

    bool pipelined = false;
    int passes = 1;
    size_t clockedCount = 0;   // non-junction components, indices 0..clockedCount-1
    size_t junctionCount = 0;  // junctions follow them in the activity arrays
    size_t alwaysActive = 0;   // two constant entries after the junctions
    size_t neverActive = 0;

    std::vector<Kind> kinds;
    std::vector<Component*> objects;
    std::vector<PortRef> refs;  // by component, then by port index
    std::vector<uint32_t> refStart;
    // The class's evaluation, chosen once when the layout is bound, so a pass
    // calls it directly instead of switching on the kind.
    using Evaluation = uint64_t (*)(ClockEngine&, size_t);
    // What evaluating component i needs, in one place.
    struct Part {
        Component* object;
        const PortRef* refs;
        Kind kind;
        Evaluation evaluation;
    };
    template <class T>
    static uint64_t evaluateAs(ClockEngine& e, size_t i);
    std::vector<Part> parts;
    std::unique_ptr<uint64_t[]> outputs;
    std::unique_ptr<uint64_t[]> latched;
    size_t outputCount = 0;
    size_t slotCount = 0;
    // Writes made to the slots through the components' ports, which are all
    // from outside the clock but for a flush; the count at the end of the last step.
    uint64_t outsideWrites = 0;
    uint64_t writesSeen = 0;
    // The last step left every slot latched and every pure part consistent with
    // its inputs, so a step that finds nothing changed from outside need not
    // start over from everything.
    bool settled = false;
    // Pipelined: every component active and pending when the last step began, as
    // the pipelined layouts keep them unless someone switched one off.
    bool steady = false;

    // Activity entries are padded to whole words so they can be read eight at a time.
    std::unique_ptr<bool[]> active;
    std::unique_ptr<bool[]> pending;
    std::unique_ptr<float[]> fade;
    std::vector<uint64_t> junctionsOf;  // by component: the junctions it drives (at most 64)
    uint64_t litJunctions = 0;          // junctions whose validity is constant true
    // Single-cycle: what the current instruction dimmed already (fades are the clock's alone).
    uint64_t dimmedParts = 0, dimmedJunctions = 0;

    // Readiness as driver masks over the components (at most 64): bit k of
    // needs[i] says component i waits for component k to be active.
    uint64_t activating = 0;  // components that run the activity step and can ever be ready
    std::vector<uint64_t> needs;
    size_t pcIndex = 0;
    bool pcNeverReady = false;
    uint64_t pcNeedsCommitted = 0;  // components before the PC: read after their commit
    uint64_t pcNeedsActive = 0;     // the PC itself and those after it

    // Re-evaluation only where something changed. A pure part gives the same
    // outputs from the same inputs and does nothing else, so within a step it
    // evaluates only when an input it reads changed at the last latch.
    uint64_t pureParts = 0;
    uint64_t reportingParts = 0;        // pure parts that can report invalid input
    std::vector<uint32_t> reportsSeen;  // by component: its report count after its last evaluation
    uint64_t timedParts = 0;            // pure between the passes they act on (PartTrait::Timed)
    // Pure parts that read a memory: due again when it changed, from outside or by their own write.
    struct Store {
        const Memory* memory;
        uint64_t part;
        uint64_t seen;
    };
    std::vector<Store> stores;
    std::vector<uint32_t> storeOf;  // by component: its entry in stores
    uint64_t storeParts = 0;
    uint64_t combinationalParts = 0;  // what settling evaluates
    size_t settleLimit = 1;
    uint64_t dirty = 0;                       // pure parts whose inputs changed
    std::vector<uint64_t> readersOf;          // by output slot: the pure parts reading it
    std::vector<uint64_t> combinationalSlot;  // by output slot: all ones when a combinational part writes it
    std::vector<uint32_t> firstOutput;        // by component: its output slots are consecutive
    std::vector<uint32_t> endOutput;
    // The register file that writes after settling (none: 0), and its index.
    uint64_t restWriterBit = 0;
    size_t restWriter = 0;
    // Registers with an asynchronous clear (model/PipelineRegister.h), and what the last pass cleared.
    struct Clearing {
        uint32_t part;
        PortRef input;
    };
    std::vector<Clearing> clearing;
    uint64_t flushed = 0;

    // State elements that count passes (model/Countdown.h): on the passes where
    // they only count, scheduled[pass] leaves them out, and the counter is set where those passes would
    // have left it before each pass it acts on (a counted cycle divides the step,
    // so a counter is at most MaxPasses).
    struct Counted {
        Countdown* clock;
        uint32_t part;
        uint64_t bit;
        int plannedAt;  // the counter when the plan was made
    };
    std::vector<Counted> counted;
    uint64_t countingParts = 0;
    std::vector<uint8_t> countBefore;  // by component and pass: its counter before that pass
    static constexpr size_t MaxPasses = 8;
    // By pass: what evaluates whatever changed, the impure parts and the timed
    // ones on the passes they do not sit out.
    std::array<uint64_t, MaxPasses> scheduled{};
    uint64_t everyPass() const;
    bool planned = false;
    int passIndex = 0;
};
