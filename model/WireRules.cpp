#include "model/WireRules.h"

#include "model/Component.h"

namespace {
bool highlightOn(const ViewState& view, bool singleCycle) {
    return view.options.highlightSingleInstruction && !singleCycle;
}

bool hasHighlight(const ViewState& view) { return view.highlightStage >= 0 && view.highlightStage <= 4; }
}  // namespace

WireColourChoice wireColourKey(const ViewState& view, const Link* port, const Component& owner,
                               const StageKinds& stageKinds, bool singleCycle) {
    const WireColourChoice inactive{};
    if (!owner.isActive()) return inactive;
    const bool hl = highlightOn(view, singleCycle);
    const bool hasH = hasHighlight(view);
    const int i = (hl && hasH) ? view.highlightStage : owner.stage();
    if (i < 0 || i > 4) return inactive;
    if (!port || !port->isActiveFor(int(stageKinds[size_t(i)]))) return inactive;
    if (hl && (!hasH || view.highlightStage < owner.stage())) return inactive;
    return WireColourChoice{view.stageColourKey(i), owner.fade()};
}

Colour wireColour(const ViewState& view, const Link* port, const Component& owner, const StageKinds& stageKinds,
                  bool singleCycle) {
    const WireColourChoice choice = wireColourKey(view, port, owner, stageKinds, singleCycle);
    Colour c = view.colours[choice.key];
    if (choice.key != ColourKey::InactiveLink) {
        c.r *= choice.fade;
        c.g *= choice.fade;
        c.b *= choice.fade;
        c.a = 1.0f;
    }
    return c;
}

bool isBoldSource(const ViewState& view, const Component& owner, bool singleCycle) {
    const bool hl = highlightOn(view, singleCycle);
    const bool shown = !hl || (hasHighlight(view) && view.highlightStage >= owner.stage());
    return (owner.isActive() && shown) || view.options.boldDataLines;
}

bool isDataWire(const Link& port, const Component& owner, const Component& destination) {
    return !destination.isControl() && !owner.isControl() && !port.isControl();
}

bool isBoldWire(const ViewState& view, const Link& port, const Component& owner, const Component& destination,
                bool singleCycle) {
    return isBoldSource(view, owner, singleCycle) && isDataWire(port, owner, destination);
}
