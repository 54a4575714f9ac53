/*
 * Switches the frame to a full-screen view of the drawing and back, and animates the zoom between
 * stages. Enter records the zoom, scroll position, sashes and docked diagram before it changes
 * them, and Leave puts them back from those members. ZoomToStage sets the start and end of a
 * movement, which Tick then carries out frame by frame on the timer. The flag on ties these
 * together: queued calls and timer ticks check it, since the mode may have changed before they
 * run.
 */
#include "ui/PresentationMode.h"

#include <algorithm>
#include <cmath>

#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/splitter.h>

#include "sim/Simulator.h"
#include "ui/FrameServices.h"
#include "ui/MyGLCanvas.h"

namespace {
constexpr int Frames = 10;
constexpr int FrameMilliseconds = 25;

// The GTK type check lets a caller pass a window that may not be a notebook, as Leave does; such a
// window, or null, is left alone.
void ShowTabs(wxWindow* notebook, bool show) {
    if (notebook && notebook->GetHandle() && GTK_IS_NOTEBOOK(notebook->GetHandle()))
        gtk_notebook_set_show_tabs(GTK_NOTEBOOK(notebook->GetHandle()), show);
}
}  // namespace

WorldBox StageBox(const Simulator& simulator, int stage) {
    // Starts inside out, so the first matching part sets all four sides. If none matches, left
    // stays greater than right and the fallback below is used: stage 2 then spans from 2/5 to 3/5
    // of the width.
    WorldBox box{1e9, 1e9, -1e9, -1e9};
    if (simulator.layout() != LayoutKind::Simple)
        for (const Component* c : simulator.components()) {
            if (c->stage() != stage) continue;
            box.left = std::min(box.left, c->x);
            box.bottom = std::min(box.bottom, c->y);
            box.right = std::max(box.right, c->x + c->boxWidth());
            box.top = std::max(box.top, c->y + c->boxHeight());
        }
    if (box.left < box.right) return box;
    const double fifth = ViewZoom::WorldWide / 5;
    return {fifth * stage, 0, fifth * (stage + 1), ViewZoom::WorldHigh};
}

PresentationMode::PresentationMode(FrameServices& frame) : frame(frame), timer(this) {
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
}

void PresentationMode::Enter() {
    if (on) return;
    MyGLCanvas* canvas = frame.drawingCanvas();
    wxSplitterWindow* split = frame.simulatorSplit();
    if (!canvas || !split) return;
    on = true;
    // These must be read before the panes are unsplit and the window grows, because both change
    // them.
    before = canvas->viewZoom();
    scrolledBefore = frame.drawingScroller()->GetViewStart();
    leftShownBefore = split->IsSplit();
    sashBefore = split->GetSashPosition();
    auto* notebook = wxDynamicCast(split->GetParent()->GetParent(), wxNotebook);
    if (notebook) notebook->SetSelection(0);
    ShowTabs(notebook, false);
    // Not through ShowLeftPanel: the panel's preference stays as it was.
    if (leftShownBefore) split->Unsplit(frame.controlPanel());
    // Nor through the view controls: the docked diagram goes for the time being.
    wxSplitterWindow* diagramSplit = frame.diagramSplit();
    // Null means no diagram was docked, and Leave then has nothing to split again.
    dockedBefore = diagramSplit && diagramSplit->IsSplit() ? diagramSplit->GetWindow2() : nullptr;
    if (dockedBefore) {
        dockedSashBefore = diagramSplit->GetSashPosition();
        diagramSplit->Unsplit(dockedBefore);
    }
    frame.window().ShowFullScreen(true, wxFULLSCREEN_ALL);
    canvas->SetFocus();
    if (wxMenuBar* bar = frame.window().GetMenuBar()) bar->Check(ids::PresentationMode, true);
    // The pane has its full-screen size only once the window manager has answered.
    frame.window().CallAfter([this] {
        // Leave may have run before this queued call.
        if (on) ZoomToStage(-1);
    });
}

void PresentationMode::Leave() {
    if (!on) return;
    on = false;
    timer.Stop();
    MyGLCanvas* canvas = frame.drawingCanvas();
    wxSplitterWindow* split = frame.simulatorSplit();
    frame.window().ShowFullScreen(false);
    // Unsplitting the left panel moved the drawing's pane into the first slot, so GetWindow1 is
    // now the right-hand side.
    if (leftShownBefore && !split->IsSplit())
        split->SplitVertically(frame.controlPanel(), split->GetWindow1(), sashBefore);
    ShowTabs(split->GetParent()->GetParent(), true);
    if (wxSplitterWindow* diagramSplit = frame.diagramSplit(); dockedBefore && !diagramSplit->IsSplit())
        diagramSplit->SplitHorizontally(diagramSplit->GetWindow1(), dockedBefore, dockedSashBefore);
    if (wxMenuBar* bar = frame.window().GetMenuBar()) bar->Check(ids::PresentationMode, false);
    frame.ArrangePanes();
    // Copies, because another Enter could overwrite the members before the queued call runs.
    const ViewZoom chosen = before;
    const wxPoint scrolled = scrolledBefore;
    frame.window().CallAfter([this, canvas, chosen, scrolled] {
        if (on) return;
        if (chosen.automatic)
            canvas->ZoomUntilChosen();
        else if (chosen.fit)
            canvas->FitToWindow();
        else {
            // The zoom comes first, as the saved scroll position belongs to the canvas size at
            // that zoom.
            canvas->ZoomTo(chosen.zoom);
            frame.drawingScroller()->Scroll(scrolled);
        }
        canvas->SetFocus();
    });
}

void PresentationMode::ZoomToStage(int stage) {
    MyGLCanvas* canvas = frame.drawingCanvas();
    if (!on || !canvas) return;
    const wxSize room = frame.drawingScroller()->GetClientSize();
    // Starts from the view as it is now, so a new stage chosen in mid-movement carries on from
    // there without a jump.
    canvas->WorldAtCentre(fromX, fromY);
    fromZoom = canvas->viewZoom().zoom;
    endFitted = stage < 0;
    if (endFitted) {
        toZoom = ViewZoom::Fitting(room.x, room.y, canvas->viewZoom().strip);
        toX = ViewZoom::WorldWide / 2;
        toY = ViewZoom::WorldHigh / 2;
    } else {
        const WorldBox box = StageBox(frame.simulation(), std::clamp(stage, 0, 4));
        // The tighter direction decides. A box 100 by 80 in a room of 1380 by 1000 gives 3.0 and
        // 2.5, so 2.5, which the clamp raises to StageZoom, 2.8; the stage may then exceed the
        // pane.
        const double fits = std::min(room.x / ((box.right - box.left) * 4.6), room.y / ((box.top - box.bottom) * 5.0));
        toZoom = std::clamp(fits, StageZoom, ViewZoom::Largest);
        toX = (box.left + box.right) / 2;
        toY = (box.bottom + box.top) / 2;
    }
    frameIndex = 0;
    timer.Start(FrameMilliseconds);
    // Draws the first frame at once; the tenth follows nine intervals later, after about 225 ms.
    Tick();
}

void PresentationMode::Tick() {
    MyGLCanvas* canvas = frame.drawingCanvas();
    ++frameIndex;
    if (!on || !canvas) {
        timer.Stop();
        return;
    }
    // Eased, and the zoom by its ratio, so each frame looks as large a step as the last.
    const double t = std::min(1.0, double(frameIndex) / Frames);
    // Slow at both ends: t = 0.1 gives 0.028, 0.5 gives 0.5 and 1 gives 1.
    const double eased = t * t * (3 - 2 * t);
    // Halfway from zoom 1 to 4 this is 2, not 2.5.
    const double zoom = fromZoom * std::pow(toZoom / fromZoom, eased);
    canvas->ZoomCentredOn(zoom, fromX + (toX - fromX) * eased, fromY + (toY - fromY) * eased);
    if (t < 1) return;
    timer.Stop();
    // The frames set fixed zooms, so the fit is requested again to make the drawing follow the
    // pane's size.
    if (endFitted) canvas->FitToWindow();
}
