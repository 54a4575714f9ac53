// The inspector line: one line under the drawing that names the part or wire under
// the mouse and each of its values, beside the pop-ups (which it leaves as they are).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/Component.h"
#include "view/DisplayOptions.h"

class Simulator;
struct PartName;

class Readout {
public:
    // What the line says while the mouse is on nothing.
    static constexpr std::string_view Hint = "Rest the mouse on a part or a wire to see its values here.";

    // The line for world point (x, y) in the options' number format: the part there, else
    // the wire end (a port), else the wire; empty over empty space and over an item that
    // is not drawn. It names the item whether or not pop-ups are on. The text lasts until
    // the next call; nothing is allocated once the layout has been seen.
    std::string_view LineAt(const Simulator& sim, int x, int y, const DisplayOptions& options);

    // The line for one part (mouseX picks a pipeline register's half), one port, one wire.
    std::string_view PartLine(const Simulator& sim, const Component& part, int mouseX, NumberFormat format);
    std::string_view PortLine(const Simulator& sim, const Link& port, NumberFormat format);
    std::string_view WireLine(const Simulator& sim, const OutputLink& from, NumberFormat format);

    // The drawn wire within a world unit of (x, y), nearest first; null for none.
    static const OutputLink* WireAt(const Simulator& sim, int x, int y, const DisplayOptions& options);

private:
    void Follow(const Simulator& sim);
    const PartName* NameOf(const Simulator& sim, const Component& part) const;

    void Put(std::string_view text);
    void PutValue(uint64_t value, bool halfWord);
    void PutTitle(const Simulator& sim, const Component& part, bool inputsHalf);
    // A port's name and value ("Read Data 1 5"; a control group as its signals).
    void PutPort(const Simulator& sim, const Link& port, bool withName = true);
    void PutPortName(const Simulator& sim, const Link& port);
    void PutEnds(const Simulator& sim, const OutputLink& from, int depth, bool& first);
    void PutPipelineHalf(const Simulator& sim, const Component& reg, bool inputs);
    void PutHazardUnit(const Component& unit);
    void PutForwardingUnit(const Component& unit);
    void PutControlMux(const Component& mux);
    void PutGeneric(const Simulator& sim, const Component& part);
    std::string_view Done() const { return {text.data(), length}; }

    std::array<char, 1024> text{};
    size_t length = 0;
    NumberFormat format = NumberFormat::Decimal;
    // Names by component index for the layout last seen.
    std::vector<const PartName*> names;
    uint64_t namedReset = ~uint64_t(0);
    int firstId = -1;
};
