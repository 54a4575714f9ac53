// The colour and bold rules of wires, arrowheads and junction dots: one place for both.
#pragma once

#include "model/Link.h"
#include "model/Types.h"
#include "view/StageRing.h"
#include "view/ViewState.h"

class Component;

// The colour a wire or arrowhead gets before it becomes RGB: a table key and the
// brightness factor (the owner's fade for a stage colour, 1 for InactiveLink).
struct WireColourChoice {
    ColourKey key = ColourKey::InactiveLink;
    float fade = 1.0f;
    friend bool operator==(const WireColourChoice&, const WireColourChoice&) = default;
};

// The colour rule for port P (may be null: active for no kind) of owner O.
WireColourChoice wireColourKey(const ViewState& view, const StageRing& ring, const Link* port, const Component& owner,
                               const StageKinds& stageKinds, bool singleCycle);
Colour wireColour(const ViewState& view, const StageRing& ring, const Link* port, const Component& owner,
                  const StageKinds& stageKinds, bool singleCycle);

// First half of the bold rule: the source is active and not hidden by the
// single-instruction highlight, or every data line is bold.
bool isBoldSource(const ViewState& view, const StageRing& ring, const Component& owner, bool singleCycle);
// Second half: a wire from port P (owner O) into D that carries data, not control.
// It depends only on how the layout is wired, so it can be worked out once per build.
bool isDataWire(const Link& port, const Component& owner, const Component& destination);
// Bold rule for a wire or arrowhead from port P (owner O) into D.
bool isBoldWire(const ViewState& view, const StageRing& ring, const Link& port, const Component& owner,
                const Component& destination, bool singleCycle);
