/*
 * Keeps the stored view preferences, the check marks in the Layout menu and the visible parts of
 * the frame in agreement. The constructor adds the controls and applies the preferences;
 * afterwards a menu event reaches a Show, Dock or Set method, which updates the parts concerned
 * and calls Save if a preference changed. One diagram model, registered as the simulator's clock
 * observer, feeds both the separate diagram window and the docked pane, and only one of these is
 * shown at a time. Follow must be called after the simulator's state changes so that the visible
 * parts catch up.
 */
#include "ui/ViewControls.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include "sim/LayoutChoice.h"
#include "sim/Simulator.h"
#include "ui/DiagramPane.h"
#include "ui/DiagramWindow.h"
#include "ui/ExplanationPanel.h"
#include "ui/FrameServices.h"
#include "ui/MyGLCanvas.h"

// The order matters: the menu items are appended before their check marks are set, and the diagram
// window and pane are made before SetTextPercent, which passes the text scale to them.
ViewControls::ViewControls(FrameServices& frame, ViewSettings preferences)
    : frame(frame), view(std::move(preferences)) {
    if (!view.loadProblem().empty())
        frame.TellSettingsProblem(
            wxString::FromUTF8(view.loadProblem()) +
            (view.keepsFile() ? " Corvane leaves the file as it is until you agree to replace it." : ""));
    // At the end of the Layout menu, which is about how the datapath is shown; the
    // menu bar keeps its five menus.
    if (wxMenuBar* bar = frame.window().GetMenuBar()) {
        const int layout = bar->FindMenu("Layout");
        if (wxMenu* menu = layout == wxNOT_FOUND ? nullptr : bar->GetMenu(size_t(layout))) {
            menu->AppendSeparator();
            menu->AppendCheckItem(ids::ViewCaptions, "Stage &Captions");
            menu->AppendCheckItem(ids::ViewExplanation, "Stage E&xplanations");
            menu->AppendCheckItem(ids::ViewValues, "Show &Values");
            menu->AppendCheckItem(ids::ViewDiagram, "Pipeline Dia&gram");
            menu->AppendCheckItem(ids::DockDiagram, "Doc&k Pipeline Diagram");
            auto* sizes = new wxMenu;
            const char* const labels[] = {"&Normal (100%)", "&Large (150%)", "&Very Large (200%)"};
            // The labels, ids::TextSizes and ViewSettings::TextPercents are matched by index, so a
            // new size must go at the same place in all three.
            for (size_t i = 0; i < std::size(labels); ++i) sizes->AppendRadioItem(ids::TextSizes[i], labels[i]);
            menu->AppendSubMenu(sizes, "&Text Size");
        }
    }
    frame.window().Bind(wxEVT_MENU, &ViewControls::OnCaptions, this, ids::ViewCaptions);
    frame.window().Bind(wxEVT_MENU, &ViewControls::OnExplanation, this, ids::ViewExplanation);
    frame.window().Bind(wxEVT_MENU, &ViewControls::OnValues, this, ids::ViewValues);
    frame.window().Bind(wxEVT_MENU, &ViewControls::OnDiagram, this, ids::ViewDiagram);
    frame.window().Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { DockDiagram(event.IsChecked()); }, ids::DockDiagram);
    for (int id : ids::TextSizes) frame.window().Bind(wxEVT_MENU, &ViewControls::OnTextSize, this, id);

    // Under Step and Reset in the left panel.
    if (wxSizer* sizer = frame.controlPanel() ? frame.controlPanel()->GetSizer() : nullptr) {
        button = new wxButton(frame.controlPanel(), ids::DiagramButton, "Pipeline Dia&gram", wxDefaultPosition,
                              wxDefaultSize, 0, wxDefaultValidator, "button");
        // Above the lists, the last item, so the stepping buttons stay together.
        sizer->Insert(sizer->GetItemCount() > 0 ? sizer->GetItemCount() - 1 : 0, button, 0, wxEXPAND | wxALL, 0);
        button->Bind(wxEVT_BUTTON, &ViewControls::OnDiagramButton, this);
    }

    // Every step, those Back replays included, so the diagram keeps the run's history.
    // The simulator goes before these controls (the frame declares it after them).
    frame.simulation().SetClockObserver(&model);
    model.Sync(frame.simulation());
    diagramWindow = new DiagramWindow(&frame.window(), model, frame.simulation());
    diagramWindow->Bind(wxEVT_CLOSE_WINDOW, &ViewControls::OnDiagramClose, this);
    diagramWindow->SetZoomPercent(view.diagramZoomPercent);
    // Both forms of the diagram share one zoom: a change made in the window is passed to the
    // docked pane as a factor, 150 percent as 1.5.
    diagramWindow->onZoom = [this](int percent) {
        view.diagramZoomPercent = percent;
        if (diagramPane) diagramPane->SetScale(this->frame.viewState().textScale, percent / 100.0);
        Save();
    };
    // Where the user puts it is where it opens next time.
    diagramWindow->Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        event.Skip();
        RememberDiagramPlace();
    });
    diagramWindow->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        RememberDiagramPlace();
    });
    if (wxSplitterWindow* split = frame.diagramSplit()) {
        diagramPane = new DiagramPane(split, model, frame.simulation());
        // The pane stays hidden until ShowPane splits it in.
        diagramPane->Hide();
        diagramPane->SetScale(frame.viewState().textScale, view.diagramZoomPercent / 100.0);
        diagramPane->onUndock = [this] { DockDiagram(false); };
        // The height the user drags it to is the one it opens with next time.
        split->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this, split](wxSplitterEvent& event) {
            event.Skip();
            // An unsplit splitter has no lower pane, and its sash position would give a
            // meaningless height to store.
            if (!split->IsSplit()) return;
            // The height is what remains below the sash: 700 pixels of client height, a sash at
            // 450 and 5 pixels thick give 245. ShowPane does the reverse, 700 - 245 - 5 = 450.
            view.diagramPaneHeight = split->GetClientSize().y - event.GetSashPosition() - split->GetSashSize();
            Save();
        });
    }
    if (wxMenuBar* bar = frame.window().GetMenuBar()) bar->Check(ids::DockDiagram, view.diagramDocked);
    SetTextPercent(view.textPercent);
    frame.viewState().wireScale = view.wirePercent / 100.0;
    if (frame.drawingCanvas()) frame.drawingCanvas()->ShowCaptions(view.showCaptions);
    if (wxMenuBar* bar = frame.window().GetMenuBar()) bar->Check(ids::ViewCaptions, view.showCaptions);
    frame.viewState().showValues = view.showValues;
    if (wxMenuBar* bar = frame.window().GetMenuBar()) bar->Check(ids::ViewValues, view.showValues);
    // The stored value equals the one passed, so this sets the check mark and the panel without
    // saving.
    ShowExplanation(view.showExplanation);
    // The diagram window opens once the frame is on screen.
    if (view.showDiagram) frame.window().CallAfter([this] { ShowDiagram(view.showDiagram); });
}

// The window is the frame's child and goes with it; only its last place is kept.
ViewControls::~ViewControls() {
    // No question while the window closes: a file not read stays as it is.
    if (placeUnsaved && !view.keepsFile()) Save();
}

// The model is synced even when no diagram is visible, but hidden parts are not refreshed. The
// methods that show them therefore call Follow themselves.
void ViewControls::Follow() {
    model.Sync(frame.simulation());
    if (ExplanationPanel* panel = frame.explanation(); panel && panel->IsShown()) panel->Follow();
    if (diagramWindow && diagramWindow->IsShown()) diagramWindow->Follow();
    if (diagramPane && diagramPane->IsShown()) diagramPane->Follow();
}

// The canvas and the check mark are set even when the preference already matches; only the save is
// skipped.
void ViewControls::ShowCaptions(bool show) {
    if (frame.drawingCanvas()) frame.drawingCanvas()->ShowCaptions(show);
    if (wxMenuBar* bar = frame.window().GetMenuBar()) bar->Check(ids::ViewCaptions, show);
    if (view.showCaptions != show) {
        view.showCaptions = show;
        Save();
    }
    if (frame.drawingCanvas()) frame.drawingCanvas()->Render();
}

void ViewControls::ShowValues(bool show) {
    frame.viewState().showValues = show;
    if (wxMenuBar* bar = frame.window().GetMenuBar()) bar->Check(ids::ViewValues, show);
    if (view.showValues != show) {
        view.showValues = show;
        Save();
    }
    if (frame.drawingCanvas()) frame.drawingCanvas()->Render();
}

void ViewControls::ShowExplanation(bool show) {
    if (wxMenuBar* bar = frame.window().GetMenuBar()) bar->Check(ids::ViewExplanation, show);
    if (view.showExplanation != show) {
        view.showExplanation = show;
        Save();
    }
    ExplanationPanel* panel = frame.explanation();
    // Nothing to lay out when the panel is already as wanted.
    if (!panel || panel->IsShown() == show) return;
    panel->Show(show);
    // The panel missed the steps taken while it was hidden.
    if (show) panel->Follow();
    // Showing or hiding a child does not move its neighbours; the parent has to divide the space
    // again.
    if (panel->GetParent()) panel->GetParent()->Layout();
}

// The zoomChosen test makes the first choice count even when it equals the current values, so that
// it is recorded as chosen.
void ViewControls::KeepZoom(bool fit, int percent) {
    percent = std::clamp(percent, ViewSettings::SmallestZoomPercent, ViewSettings::LargestZoomPercent);
    if (view.fitToWindow == fit && view.zoomPercent == percent && view.zoomChosen) return;
    view.fitToWindow = fit;
    view.zoomPercent = percent;
    view.zoomChosen = true;
    Save();
}

void ViewControls::KeepPlayPace(int tenths) {
    tenths = std::clamp(tenths, ViewSettings::SlowestPlayTenths, ViewSettings::FastestPlayTenths);
    if (view.playTenths == tenths) return;
    view.playTenths = tenths;
    Save();
}

// Shows the diagram in the form diagramDocked selects and hides the other one. It can be called
// again while the diagram is shown, which DockDiagram uses to swap the forms.
void ViewControls::ShowDiagram(bool show) {
    if (wxMenuBar* bar = frame.window().GetMenuBar()) bar->Check(ids::ViewDiagram, show);
    if (view.showDiagram != show) {
        view.showDiagram = show;
        Save();
    }
    ShowPane(show && view.diagramDocked);
    if (!diagramWindow) return;
    if (show && !view.diagramDocked) {
        model.Sync(frame.simulation());
        // A window already on screen is only raised, not moved from where the user has it.
        if (!diagramWindow->IsShown()) PlaceDiagram();
        diagramWindow->Show();
        diagramWindow->Raise();
        diagramWindow->Follow();
    } else {
        diagramWindow->Hide();
        // Moves and resizes only mark the place as unsaved, so hiding the window is when it gets
        // written.
        if (placeUnsaved) Save();
    }
}

void ViewControls::ShowPane(bool show) {
    wxSplitterWindow* split = frame.diagramSplit();
    if (!diagramPane || !split) return;
    if (!show) {
        if (split->IsSplit()) split->Unsplit(diagramPane);
        return;
    }
    model.Sync(frame.simulation());
    if (!split->IsSplit()) {
        const int height = split->GetClientSize().y;
        // A height of 0 or less means none was chosen, and the pane's natural height is used. In a
        // column 700 high, a wanted 500 is cut to 350; in one only 100 high the limit is 60 rather
        // than 50, which matches the splitter's minimum pane size and keeps the lower limit from
        // passing the upper.
        const int wanted = view.diagramPaneHeight > 0 ? view.diagramPaneHeight : diagramPane->NaturalHeight();
        // Never more than half the column: the datapath keeps the larger part.
        const int paneHeight = std::clamp(wanted, split->GetMinimumPaneSize(), std::max(height / 2, 60));
        split->SplitHorizontally(split->GetWindow1(), diagramPane, height - paneHeight - split->GetSashSize());
    }
    // Needed even when the pane was already split in, since its content may be behind the model
    // just synced.
    diagramPane->Follow();
}

// While the diagram is hidden this only stores which form comes next; nothing opens.
void ViewControls::DockDiagram(bool dock) {
    if (wxMenuBar* bar = frame.window().GetMenuBar()) bar->Check(ids::DockDiagram, dock);
    if (view.diagramDocked != dock) {
        view.diagramDocked = dock;
        Save();
    }
    // The shown form gives way to the other.
    if (view.showDiagram) {
        if (dock && diagramWindow) diagramWindow->Hide();
        // diagramDocked is already updated here, so ShowDiagram opens the new form, and when
        // undocking it also takes the pane out of the splitter.
        ShowDiagram(true);
    }
}

// RecordLayout receives the view preferences to update, and its result decides whether they are
// written.
void ViewControls::KeepLayout(LayoutKind kind, Settings& settings) {
    if (RecordLayout(kind, settings, view)) Save();
}

// Picks the last listed percentage that is not above the one given, so the list has to be in
// ascending order; a value below the whole list gets the first entry. The scale is applied before
// the equality test, and the caller has to redraw.
void ViewControls::KeepWirePercent(int percent) {
    int chosen = ViewSettings::WirePercents[0];
    for (int p : ViewSettings::WirePercents)
        if (p <= percent) chosen = p;
    frame.viewState().wireScale = chosen / 100.0;
    if (view.wirePercent == chosen) return;
    view.wirePercent = chosen;
    Save();
}

// Bits outside EveryPracticeKind are dropped before comparing, so they neither cause a save nor
// reach the file.
void ViewControls::KeepPracticeKinds(int kinds) {
    kinds &= ViewSettings::EveryPracticeKind;
    if (view.practiceKinds == kinds) return;
    view.practiceKinds = kinds;
    Save();
}

// Takes any percentage and works with the one ChosenTextPercent returns. The constructor also uses
// it to apply the stored size, so the scale is handed to each part even when the preference does
// not change.
void ViewControls::SetTextPercent(int percent) {
    const int chosen = ViewSettings::ChosenTextPercent(percent);
    for (size_t i = 0; i < std::size(ids::TextSizes); ++i)
        if (ViewSettings::TextPercents[i] == chosen)
            if (wxMenuBar* bar = frame.window().GetMenuBar()) bar->Check(ids::TextSizes[i], true);
    if (view.textPercent != chosen) {
        view.textPercent = chosen;
        Save();
    }
    frame.viewState().textScale = chosen / 100.0;
    if (diagramWindow) diagramWindow->SetTextScale(frame.viewState().textScale);
    if (diagramPane) diagramPane->SetScale(frame.viewState().textScale, view.diagramZoomPercent / 100.0);
    if (ExplanationPanel* panel = frame.explanation()) panel->SetTextScale(frame.viewState().textScale);
    // A canvas that has not drawn yet is left alone, as when the constructor calls this; its first
    // drawing reads the scale from the view state.
    if (frame.drawingCanvas() && frame.drawingCanvas()->drawn()) frame.drawingCanvas()->Render();
}

void ViewControls::PlaceDiagram() {
    const wxRect mainWindow = frame.window().GetScreenRect();
    const int display = wxDisplay::GetFromWindow(&frame.window());
    // If the frame is on no known display, the first one is used.
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    const wxRect drawing = frame.drawingScroller() ? frame.drawingScroller()->GetScreenRect() : mainWindow;
    // Both coordinates must have been stored; with either one missing, DiagramPlace gets a null
    // pointer instead of the remembered rectangle.
    const bool placed = view.diagramX != ViewSettings::Unplaced && view.diagramY != ViewSettings::Unplaced;
    // Width and height fall back to the default separately, so a stored width is kept even without
    // a height.
    const wxSize size(view.diagramWidth > 0 ? view.diagramWidth : DiagramWindow::DefaultSize.x,
                      view.diagramHeight > 0 ? view.diagramHeight : DiagramWindow::DefaultSize.y);
    const wxRect remembered(wxPoint(view.diagramX, view.diagramY), size);
    diagramWindow->SetSize(DiagramPlace(screen, mainWindow, drawing, size, placed ? &remembered : nullptr));
}

void ViewControls::RememberDiagramPlace() {
    // Events that arrive while the window is hidden or iconized do not describe a place the user
    // chose.
    if (!diagramWindow || !diagramWindow->IsShown() || diagramWindow->IsIconized()) return;
    const wxRect place = diagramWindow->GetRect();
    if (place.x == view.diagramX && place.y == view.diagramY && place.width == view.diagramWidth &&
        place.height == view.diagramHeight)
        return;
    view.diagramX = place.x;
    view.diagramY = place.y;
    view.diagramWidth = place.width;
    view.diagramHeight = place.height;
    // Dragging sends many events, so the place is only marked here. It is written with the next
    // Save, when the diagram is hidden, or by the destructor.
    placeUnsaved = true;
}

void ViewControls::Save() {
    if (view.keepsFile()) {
        // A preferences file that is being kept is replaced only when something has changed and
        // the user agrees. Otherwise the new values apply to this session and nothing is written.
        if (!view.changedSinceRead() ||
            !frame.MayReplaceUnreadFile(view.filePath(), "view preferences", replaceDeclined))
            return;
        view.AllowReplacing();
    }
    placeUnsaved = false;
    std::string reason;
    const bool saved = view.Save(&reason);
    frame.TellSaveResult(saved, saveFailing,
                         wxString("The view preferences could not be saved to ") + ViewSettings::FileName, reason);
}

void ViewControls::OnCaptions(wxCommandEvent& event) { ShowCaptions(event.IsChecked()); }
void ViewControls::OnExplanation(wxCommandEvent& event) { ShowExplanation(event.IsChecked()); }
void ViewControls::OnValues(wxCommandEvent& event) { ShowValues(event.IsChecked()); }
void ViewControls::OnDiagram(wxCommandEvent& event) { ShowDiagram(event.IsChecked()); }
// The button does not toggle: pressed while the diagram window is open, it raises it.
void ViewControls::OnDiagramButton(wxCommandEvent&) { ShowDiagram(true); }

void ViewControls::OnTextSize(wxCommandEvent& event) {
    for (size_t i = 0; i < std::size(ids::TextSizes); ++i)
        if (ids::TextSizes[i] == event.GetId()) SetTextPercent(ViewSettings::TextPercents[i]);
}

// A close that can be vetoed is treated as unticking the menu item, so the preference and the
// check mark follow. One that cannot be vetoed goes on to the default handling.
void ViewControls::OnDiagramClose(wxCloseEvent& event) {
    // Closing the window hides it; the frame destroys it at the end.
    if (event.CanVeto()) {
        event.Veto();
        ShowDiagram(false);
        return;
    }
    event.Skip();
}
