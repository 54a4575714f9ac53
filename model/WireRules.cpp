/*
 * Decides how a wire is coloured and whether it is bold, from the view options, the highlighted
 * stage and the source component. wireColourKey makes the choice as a table key and a fade, and
 * wireColour turns that into RGB. Both rules ask highlightOn first, so single-cycle layouts ignore
 * the highlight option.
 */
#include "model/WireRules.h"

#include "model/Component.h"

namespace {
bool highlightOn(const ViewState& view, bool singleCycle) {
    return view.options.highlightSingleInstruction && !singleCycle;
}
}  // namespace

WireColourChoice wireColourKey(const ViewState& view, const StageRing& ring, const Link* port, const Component& owner,
                               const StageKinds& stageKinds, bool singleCycle) {
    const WireColourChoice inactive{};
    if (!owner.isActive()) return inactive;
    const bool hl = highlightOn(view, singleCycle);
    const bool hasH = ring.hasHighlight();
    // With a highlight, the port is judged by the instruction in the highlighted stage, not by the
    // one in the owner's stage.
    const int i = (hl && hasH) ? ring.highlightStage : owner.stage();
    if (i < 0 || i > 4) return inactive;
    if (!port || !port->isActiveFor(int(stageKinds[size_t(i)]))) return inactive;
    // With the highlight at stage 2, owners in stages 0 to 2 keep a stage colour and one in stage
    // 3 goes inactive.
    if (hl && (!hasH || ring.highlightStage < owner.stage())) return inactive;
    return WireColourChoice{ring.stageColourKey(i), owner.fade()};
}

Colour wireColour(const ViewState& view, const StageRing& ring, const Link* port, const Component& owner,
                  const StageKinds& stageKinds, bool singleCycle) {
    const WireColourChoice choice = wireColourKey(view, ring, port, owner, stageKinds, singleCycle);
    Colour c = view.colours[choice.key];
    if (choice.key != ColourKey::InactiveLink) {
        c.r *= choice.fade;
        c.g *= choice.fade;
        c.b *= choice.fade;
        c.a = 1.0f;
    }
    return c;
}

bool isBoldSource(const ViewState& view, const StageRing& ring, const Component& owner, bool singleCycle) {
    const bool hl = highlightOn(view, singleCycle);
    const bool shown = !hl || (ring.hasHighlight() && ring.highlightStage >= owner.stage());
    // The bold option overrides both inactivity and the highlight.
    return (owner.isActive() && shown) || view.options.boldDataLines;
}

bool isDataWire(const Link& port, const Component& owner, const Component& destination) {
    return !destination.isControl() && !owner.isControl() && !port.isControl();
}

bool isBoldWire(const ViewState& view, const StageRing& ring, const Link& port, const Component& owner,
                const Component& destination, bool singleCycle) {
    return isBoldSource(view, ring, owner, singleCycle) && isDataWire(port, owner, destination);
}
