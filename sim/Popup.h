// What a pop-up says about the part or wire end at a point of the drawing.
#pragma once

#include <optional>
#include <string>

#include "model/Component.h"
#include "view/DisplayOptions.h"

class Simulator;

struct Popup {
    // What was hit: a part, or a wire end (a port); neither over empty space.
    const Component* component = nullptr;
    const Link* port = nullptr;
    std::string text;
    // Where the pop-up stays open, in world units.
    WorldRect area;
    // Widest line in pixels before the text wraps.
    int lineWidth = 0;

    bool empty() const { return !component && !port; }
};

// Whether a part or port is left out of the drawing by the options: such items get no pop-up.
template <class Item>
bool HiddenItem(const Item& item, const DisplayOptions& options) {
    return (!options.showControlLines && item.isControl()) || (!options.showPcLines && item.isPcPath());
}

inline constexpr int PortPopupWidth = 100;
inline constexpr int PartPopupWidth = 500;

// The pop-up for world point (x, y) in the options' number format. A part's box takes
// precedence over a port lying in it. Nothing when pop-ups are off or the item there
// is hidden with its lines: such points leave any open pop-up alone. Over empty space
// the pop-up is empty.
std::optional<Popup> PopupAt(const Simulator& sim, int x, int y, const DisplayOptions& options);

// The page's pop-up: as PopupAt, and over a drawn wire away from its ends (the inspector
// line's hit test, Readout::WireAt) the pop-up of the port that drives it, open around
// the point so it follows the mouse along the wire.
std::optional<Popup> PopupAlongWiresAt(const Simulator& sim, int x, int y, const DisplayOptions& options);
