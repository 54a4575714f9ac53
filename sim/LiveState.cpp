// A copy of a run that replays it from the program has every step's effect but none of the
// edits made by hand between steps; taking the live state over gives it those too.
#include "model/Memory.h"
#include "model/Types.h"
#include "sim/Simulator.h"

bool Simulator::TakeStateOf(const Simulator& live) {
    if (&live == this || live.layoutKind != layoutKind || live.everyComponent.size() != everyComponent.size() ||
        live.stepCount != stepCount || !pcRef || !live.pcRef)
        return false;
    for (size_t i = 0; i < everyComponent.size(); ++i)
        if (live.everyComponent[i]->kind != everyComponent[i]->kind ||
            live.everyComponent[i]->portCount() != everyComponent[i]->portCount())
            return false;
    for (size_t k = 0; k < memories.size(); ++k) {
        if (!memories[k] || !live.memories[k]) continue;
        memories[k]->Clear();
        live.memories[k]->ForEachNonZero([&](uint64_t address, uint64_t value) { memories[k]->Write(address, value); });
    }
    for (size_t i = 0; i < everyComponent.size(); ++i) {
        const Component& from = *live.everyComponent[i];
        Component& to = *everyComponent[i];
        for (int p = 0; p < to.portCount(); ++p)
            if (const Link* port = from.port(p)) to.setPortValue(p, port->storedValue());
        // A junction shows its driver's activity and keeps none of its own.
        if (isJunction(to.kind)) continue;
        to.setPendingActive(from.isActive());
        to.commitActivity();
        to.setPendingActive(from.isPendingActive());
        to.setFade(from.fade());
    }
    kinds = live.kinds;
    slotAddress = live.slotAddress;
    stageSlot = live.stageSlot;
    stages.slotOfStage = live.stages.slotOfStage;
    slotFlush = live.slotFlush;
    slotBubble = live.slotBubble;
    stalled = live.stalled;
    return true;
}
