/*
 * Finds what lies under a world point and fills a pop-up with its text, stay-open area and line
 * width. The plain lookup tries a part, then a port; the wire variant runs that lookup first and
 * adds a hit test for wires when it found empty space.
 */
#include "sim/Popup.h"

#include "sim/Readout.h"
#include "sim/Simulator.h"

std::optional<Popup> PopupAt(const Simulator& sim, int x, int y, const DisplayOptions& options) {
    if (!options.showPopups) return std::nullopt;
    const PopupQuery query{x, options.numberFormat, options.showInstructionsInFields ? &sim.program() : nullptr};
    Popup popup;
    if (const Component* c = sim.ComponentAt(x, y)) {
        if (HiddenItem(*c, options)) return std::nullopt;
        popup.component = c;
        popup.text = c->popupText(query);
        popup.area = c->popupArea(x);
        popup.lineWidth = PartPopupWidth;
    } else if (const Link* p = sim.PortAt(x, y)) {
        if (HiddenItem(*p, options)) return std::nullopt;
        popup.port = p;
        popup.text = p->owner()->portPopupText(*p, query);
        // hitBound numbers its sides differently from WorldRect's left, top, right, bottom order,
        // hence the shuffled indices.
        popup.area = {p->hitBound(2), p->hitBound(1), p->hitBound(3), p->hitBound(0)};
        popup.lineWidth = PortPopupWidth;
    }
    return popup;
}

std::optional<Popup> PopupAlongWiresAt(const Simulator& sim, int x, int y, const DisplayOptions& options) {
    std::optional<Popup> popup = PopupAt(sim, x, y, options);
    // No value means off or hidden and is passed on as it is; an engaged but empty pop-up goes on
    // to the wire test.
    if (!popup || !popup->empty()) return popup;
    const OutputLink* wire = Readout::WireAt(sim, x, y, options);
    if (!wire) return popup;
    const PopupQuery query{x, options.numberFormat, options.showInstructionsInFields ? &sim.program() : nullptr};
    popup->port = wire;
    popup->text = wire->owner()->portPopupText(*wire, query);
    popup->area = {x - 1, y - 1, x + 1, y + 1};
    popup->lineWidth = PortPopupWidth;
    return popup;
}
