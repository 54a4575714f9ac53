// The values on the wires (Layout > Show Values): each bold wire's value in the number
// format, beside the port it leaves, where it covers no part and no other label.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "asm/Isa.h"

class OutputLink;
class Painter;
class Simulator;

// A label's box in world units.
struct LabelBox {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool overlaps(const LabelBox& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

struct WireValueLabel {
    const OutputLink* port = nullptr;
    ValueText text;
    double x = 0, y = 0;  // the baseline's start
    LabelBox box;         // the glyphs with a little margin
};

class WireValueLabels {
public:
    // What the labels must keep clear of: the parts and their labels as drawn now. Done
    // once per build of the layout; Place does it itself when the shown lines have changed.
    void Prepare(const Simulator& sim);
    // Where the labels go for the simulator's current values; allocates nothing once prepared.
    void Place(const Simulator& sim);
    void Draw(const Simulator& sim, Painter& painter) const;
    std::span<const WireValueLabel> labels() const { return {placed.data(), count}; }
    // Bold wires whose value found no free place near its port, so it is not shown.
    int unplaced() const { return left; }

private:
    // The drawing's parts and labels, as the layout last prepared drew them.
    std::vector<LabelBox> obstacles;
    std::vector<WireValueLabel> placed;
    size_t count = 0;
    int left = 0;
    uint64_t preparedFor = ~uint64_t(0);
    bool preparedControl = false, preparedPc = false;
};

// The glyph box of text whose baseline starts at (x, y), at the label size, in world units.
LabelBox TextBox(double x, double y, std::string_view text);
