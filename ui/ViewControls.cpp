#include "ui/ViewControls.h"

#include <algorithm>
#include <iostream>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "sim/Simulator.h"
#include "ui/DiagramWindow.h"
#include "ui/MyFrame.h"
#include "ui/MyGLCanvas.h"

ViewControls::ViewControls(MyFrame& frame) : frame(frame) {
    // At the end of the Layout menu, which is about how the datapath is shown; the
    // menu bar keeps its five menus.
    if (wxMenuBar* bar = frame.GetMenuBar()) {
        const int layout = bar->FindMenu("Layout");
        if (wxMenu* menu = layout == wxNOT_FOUND ? nullptr : bar->GetMenu(size_t(layout))) {
            menu->AppendSeparator();
            menu->AppendCheckItem(ids::ViewCaptions, "Stage &Captions");
            menu->AppendCheckItem(ids::ViewDiagram, "Pipeline Dia&gram");
        }
    }
    frame.Bind(wxEVT_MENU, &ViewControls::OnCaptions, this, ids::ViewCaptions);
    frame.Bind(wxEVT_MENU, &ViewControls::OnDiagram, this, ids::ViewDiagram);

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
    diagramWindow = new DiagramWindow(&frame, model, frame.simulation());
    diagramWindow->Bind(wxEVT_CLOSE_WINDOW, &ViewControls::OnDiagramClose, this);
    if (frame.drawingCanvas()) frame.drawingCanvas()->ShowCaptions(view.showCaptions);
    if (wxMenuBar* bar = frame.GetMenuBar()) bar->Check(ids::ViewCaptions, view.showCaptions);
    // The diagram window opens once the frame is on screen.
    if (view.showDiagram) frame.CallAfter([this] { ShowDiagram(view.showDiagram); });
}

// The window is the frame's child and goes with it; nothing to undo here.
ViewControls::~ViewControls() = default;

void ViewControls::Follow() {
    model.Sync(frame.simulation());
    if (diagramWindow && diagramWindow->IsShown()) diagramWindow->Follow();
}

void ViewControls::ShowCaptions(bool show) {
    if (frame.drawingCanvas()) frame.drawingCanvas()->ShowCaptions(show);
    if (wxMenuBar* bar = frame.GetMenuBar()) bar->Check(ids::ViewCaptions, show);
    if (view.showCaptions != show) {
        view.showCaptions = show;
        Save();
    }
    if (frame.drawingCanvas()) frame.drawingCanvas()->Render();
}

void ViewControls::KeepZoom(bool fit, int percent) {
    percent = std::clamp(percent, ViewSettings::SmallestZoomPercent, ViewSettings::LargestZoomPercent);
    if (view.fitToWindow == fit && view.zoomPercent == percent) return;
    view.fitToWindow = fit;
    view.zoomPercent = percent;
    Save();
}

void ViewControls::KeepPlayPace(int tenths) {
    tenths = std::clamp(tenths, ViewSettings::SlowestPlayTenths, ViewSettings::FastestPlayTenths);
    if (view.playTenths == tenths) return;
    view.playTenths = tenths;
    Save();
}

void ViewControls::ShowDiagram(bool show) {
    if (wxMenuBar* bar = frame.GetMenuBar()) bar->Check(ids::ViewDiagram, show);
    if (view.showDiagram != show) {
        view.showDiagram = show;
        Save();
    }
    if (!diagramWindow) return;
    if (show) {
        model.Sync(frame.simulation());
        diagramWindow->Show();
        diagramWindow->Raise();
        diagramWindow->Follow();
    } else {
        diagramWindow->Hide();
    }
}

void ViewControls::Save() {
    std::string reason;
    if (!view.Save(&reason)) std::cerr << "corvane: cannot save " << ViewSettings::FileName << ": " << reason << "\n";
}

void ViewControls::OnCaptions(wxCommandEvent& event) { ShowCaptions(event.IsChecked()); }
void ViewControls::OnDiagram(wxCommandEvent& event) { ShowDiagram(event.IsChecked()); }
void ViewControls::OnDiagramButton(wxCommandEvent&) { ShowDiagram(true); }

void ViewControls::OnDiagramClose(wxCloseEvent& event) {
    // Closing the window hides it; the frame destroys it at the end.
    if (event.CanVeto()) {
        event.Veto();
        ShowDiagram(false);
        return;
    }
    event.Skip();
}
