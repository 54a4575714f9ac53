// Presentation mode (F5 or Layout > Presentation Mode, Esc leaves): the frame full screen
// with only the drawing, its caption strip, the line under it and, when shown, the stage
// explanations. Keys 1 to 5 zoom smoothly onto the IF, ID, EX, MEM or WB stage, 0 fits the
// whole datapath; the clicker keys step as everywhere on the page. Nothing of it is kept.
#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include "ui/ViewZoom.h"

class FrameServices;
class wxWindow;
class Simulator;

namespace ids {
inline constexpr int PresentationMode = 6130;
}  // namespace ids

// A part of the drawing in world units.
struct WorldBox {
    double left = 0, bottom = 0, right = 0, top = 0;
};

// The parts of a stage (0 IF .. 4 WB) on the current layout; on the single-cycle layout,
// whose parts all count as one stage, a fifth of the drawing's width.
WorldBox StageBox(const Simulator& simulator, int stage);

class PresentationMode : public wxEvtHandler {
public:
    explicit PresentationMode(FrameServices& frame);

    bool active() const { return on; }
    void Enter();
    void Leave();
    // Zooms onto stage 0..4, or for -1 back to the whole datapath fitted.
    void ZoomToStage(int stage);
    // The zoom a stage is shown at: large enough for the datapath's own labels to be read
    // from the back of a room (at least 18 pixels high), at most the largest zoom.
    static constexpr double StageZoom = 2.8;

private:
    void Tick();

    FrameServices& frame;
    bool on = false;
    // What the frame showed before, put back on leaving.
    ViewZoom before;
    wxPoint scrolledBefore;
    int sashBefore = 0;
    bool leftShownBefore = true;
    wxWindow* dockedBefore = nullptr;  // the docked diagram, while presenting hides it
    int dockedSashBefore = 0;
    // The zoom's way from one view to the next, a few frames long.
    wxTimer timer;
    int frameIndex = 0;
    double fromZoom = 1, toZoom = 1, fromX = 0, fromY = 0, toX = 0, toY = 0;
    bool endFitted = false;
};
