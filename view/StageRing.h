// Where the instructions in flight sit in the colour ring and which stage is highlighted.
// The simulator turns it with the clock; the drawing, the captions and the lists read it there.
#pragma once

#include "view/Colour.h"

struct StageRing {
    // Turns stage numbers into ring slots: the instruction in stage s sits in slot (10 - rotation - s) mod 5.
    unsigned rotation = 0;
    // Stage of the instruction selected in the instruction list, -1 for none.
    int highlightStage = 0;

    // Colour-table key of the instruction in a stage: Stage1 + (10 - rotation - stage) mod 5.
    ColourKey stageColourKey(int stage) const;
    bool hasHighlight() const { return highlightStage >= 0 && highlightStage <= 4; }
};
