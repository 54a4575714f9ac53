// What every component's drawing operations receive: where to draw, the view state,
// the instruction kinds by stage, which lines are shown and the simulator's stage ring.
#pragma once

#include "model/Types.h"
#include "view/Painter.h"
#include "view/StageRing.h"
#include "view/ViewState.h"

struct DrawContext {
    Painter& painter;
    const ViewState& view;
    const StageKinds& stageKinds;
    bool showControl = true;
    bool showPcLines = true;
    bool singleCycle = false;
    StageRing ring{};
};
