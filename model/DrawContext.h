// What every component's drawing operations receive: where to draw, the view state,
// the instruction kinds by stage and which lines are shown.
#pragma once

#include "model/Types.h"
#include "view/Painter.h"
#include "view/ViewState.h"

struct DrawContext {
    Painter& painter;
    const ViewState& view;
    const StageKinds& stageKinds;
    bool showControl = true;
    bool showPcLines = true;
    bool singleCycle = false;
};
