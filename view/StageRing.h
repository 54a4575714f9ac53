// Where the instructions in flight sit in the colour ring and which stage is highlighted.
// The simulator turns it with the clock; the drawing, the captions and the lists read it there.
#pragma once

#include <array>
#include <cstdint>

#include "view/Colour.h"

struct StageRing {
    // The ring slot, and so the colour, of the instruction in each stage IF..WB. Every
    // step moves each instruction one stage on and the fetched one takes the slot WB
    // freed; a stall keeps IF and ID where they are and gives the freed slot to the bubble.
    std::array<uint8_t, 5> slotOfStage{0, 4, 3, 2, 1};
    // Stage of the instruction selected in the instruction list, -1 for none.
    int highlightStage = 0;

    // Colour-table key of the instruction in a stage: Stage1 + its slot.
    ColourKey stageColourKey(int stage) const;
    bool hasHighlight() const { return highlightStage >= 0 && highlightStage <= 4; }
    // The ring at a rotation: the instruction in stage s sits in slot (10 - rotation - s) mod 5.
    // Each step without a stall turns it from r to (r + 4) mod 5.
    void setRotation(unsigned rotation);
};
