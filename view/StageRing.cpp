#include "view/StageRing.h"

ColourKey StageRing::stageColourKey(int stage) const {
    const int slot = ((10 - int(rotation % 5) - stage) % 5 + 5) % 5;
    return ColourKey(int(ColourKey::Stage1) + slot);
}
