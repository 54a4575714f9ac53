// Everything the drawing reads besides the datapath itself. Owned by whoever draws
// (the main window, the command-line runner, a test); the simulator it is given to
// turns the colour ring and moves the highlight as the clock runs.
#pragma once

#include "settings/Settings.h"
#include "view/Colour.h"
#include "view/DisplayOptions.h"

struct ViewState {
    ColourTable colours;
    DisplayOptions options;
    // Turns stage numbers into ring slots: the instruction in stage s sits in slot (10 - rotation - s) mod 5.
    unsigned rotation = 0;
    // Stage of the instruction selected in the instruction list, -1 for none.
    int highlightStage = 0;
    // Labels, captions and the cycle counter at this many times their normal size
    // (the window's text size preference); pictures and the runner keep 1.
    double textScale = 1.0;

    // Colours and display options as the settings store holds them.
    static ViewState FromSettings(const Settings& settings);

    // Colour-table key of the instruction in a stage: Stage1 + (10 - rotation - stage) mod 5.
    ColourKey stageColourKey(int stage) const;
    const Colour& stageColour(int stage) const { return colours[stageColourKey(stage)]; }
};

// Changes to a view state that last for one scope: everything is put back on exit.
class ViewOverride {
public:
    explicit ViewOverride(ViewState& view) : view(view), saved(view) {}
    ~ViewOverride() { view = saved; }
    ViewOverride(const ViewOverride&) = delete;
    ViewOverride& operator=(const ViewOverride&) = delete;
    ViewState* operator->() { return &view; }
    ViewState& operator*() { return view; }

private:
    ViewState& view;
    ViewState saved;
};
