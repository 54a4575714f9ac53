/*
 * Maps stages to ring colours; a stage outside 0..4 gets slot 0, Stage1.
 */
#include "view/StageRing.h"

ColourKey StageRing::stageColourKey(int stage) const {
    const int slot = stage >= 0 && stage <= 4 ? slotOfStage[size_t(stage)] : 0;
    return ColourKey(int(ColourKey::Stage1) + slot);
}

void StageRing::setRotation(unsigned rotation) {
    // Rotation 1 puts stages 0..4 in slots 4, 3, 2, 1, 0.
    for (int s = 0; s < 5; ++s) slotOfStage[size_t(s)] = uint8_t(((10 - int(rotation % 5) - s) % 5 + 5) % 5);
}
