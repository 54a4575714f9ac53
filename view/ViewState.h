// Everything the drawing reads besides the datapath itself and the simulator's stage ring.
// Owned by whoever draws (the main window, the command-line runner, a test).
#pragma once

#include <cstdint>

#include "settings/Settings.h"
#include "view/Colour.h"
#include "view/DisplayOptions.h"

// Which front end draws: the captions' hints name that one's own controls.
enum class FrontEnd : uint8_t { Window, Page };

struct ViewState {
    ColourTable colours;
    DisplayOptions options;
    // Labels, captions and the cycle counter at this many times their normal size
    // (the window's text size preference); pictures and the runner keep 1.
    double textScale = 1.0;
    // Wires at this many times their normal width (the wire width preference).
    double wireScale = 1.0;
    // Each bold wire's value beside it (the Show Values preference).
    bool showValues = false;
    // The wire whose value is drawn as "?" (a practice question's, until its step): its
    // source's index among the simulator's components and its output port; -1 for none.
    int hiddenValueComponent = -1;
    int hiddenValuePort = -1;
    FrontEnd frontEnd = FrontEnd::Window;

    // Colours and display options as the settings store holds them.
    static ViewState FromSettings(const Settings& settings);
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
