// The Layout menu's view items, the left panel's diagram button and the diagram window:
// stage captions on the drawing and the pipeline diagram, with their
// preferences in their own file. The diagram follows every step of the simulator
// as it is taken; the frame calls Follow once an action is done (step, back, run,
// reset, layout, load) to repaint.
#pragma once

#include <wx/event.h>

#include "settings/ViewSettings.h"
#include "sim/PipelineDiagram.h"

class FrameServices;
class Settings;
class DiagramWindow;
class DiagramPane;
class wxButton;

namespace ids {
inline constexpr int ViewCaptions = 6030;
inline constexpr int ViewDiagram = 6031;
inline constexpr int DiagramButton = 6032;
inline constexpr int ViewExplanation = 6033;
inline constexpr int ViewValues = 6039;
inline constexpr int DockDiagram = 6036;
// Layout > Text Size: 100 %, 150 %, 200 %, in the order of ViewSettings::TextPercents.
inline constexpr int TextSizes[] = {6060, 6061, 6062};
}  // namespace ids

class ViewControls : public wxEvtHandler {
public:
    // Adds the Layout menu's items and the button under Reset, and applies the preferences
    // (the file as the frame read it).
    ViewControls(FrameServices& frame, ViewSettings preferences);
    ~ViewControls() override;

    // Repaints the diagram when shown, with the current cycle in view.
    void Follow();

    void ShowCaptions(bool show);
    // Each bold wire's value on the drawing (Layout > Show Values).
    void ShowValues(bool show);
    // The panel under the drawing with a sentence per stage.
    void ShowExplanation(bool show);
    // The zoom the user chose for the drawing (fitted, or a percentage), kept in the same
    // file; from then on it is used at start instead of the automatic one.
    void KeepZoom(bool fit, int percent);
    // Play's pace in tenths of a step per second, kept in the same file.
    void KeepPlayPace(int tenths);
    // In the pane under the drawing when docked, else in its own window.
    void ShowDiagram(bool show);
    // The diagram in the pane under the drawing (Layout > Dock Pipeline Diagram), or in its window.
    void DockDiagram(bool dock);
    // The chosen layout into settings (the caller saves it) and into this file, saved when its record changed.
    void KeepLayout(LayoutKind kind, Settings& settings);
    // Labels, captions, the cycle counter, pop-ups and the diagram at this size (one of
    // ViewSettings::TextPercents; others are taken to the nearest below).
    void SetTextPercent(int percent);
    // Wires at this width (percent, one of ViewSettings::WirePercents), kept in the same file.
    void KeepWirePercent(int percent);
    void KeepPracticeKinds(int kinds);

    const PipelineDiagram& diagram() const { return model; }
    DiagramWindow* window() { return diagramWindow; }
    DiagramPane* pane() { return diagramPane; }
    const ViewSettings& settings() const { return view; }

private:
    void OnCaptions(wxCommandEvent& event);
    void OnExplanation(wxCommandEvent& event);
    void OnValues(wxCommandEvent& event);
    void OnDiagram(wxCommandEvent& event);
    void OnDiagramButton(wxCommandEvent& event);
    void OnDiagramClose(wxCloseEvent& event);
    void ShowPane(bool show);
    void OnTextSize(wxCommandEvent& event);
    // Opens the diagram window at its remembered place, or where it covers nothing needed.
    void PlaceDiagram();
    void RememberDiagramPlace();
    void Save();

    FrameServices& frame;
    bool saveFailing = false;
    bool replaceDeclined = false;
    ViewSettings view;
    PipelineDiagram model{PipelineDiagram::WindowCycles};
    DiagramWindow* diagramWindow = nullptr;  // owned by the frame as its child
    DiagramPane* diagramPane = nullptr;      // the diagram splitter's lower window while docked
    wxButton* button = nullptr;
    // The diagram window's place changed since the file was written.
    bool placeUnsaved = false;
};
