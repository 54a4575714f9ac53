// The pipeline diagram docked under the drawing: the same grid as the diagram window,
// the run's figures and what the marks mean, wrapped to the pane's width. A button
// undocks it into the window.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/panel.h>

class DiagramPanel;
class PipelineDiagram;
class Simulator;
class wxButton;
class wxStaticText;

class DiagramPane : public wxPanel {
public:
    DiagramPane(wxWindow* parent, const PipelineDiagram& diagram, const Simulator& simulator);

    DiagramPanel& diagramPanel() { return *panel; }
    const wxStaticText& legend() const { return *legendText; }
    const wxStaticText& runFigures() const { return *figuresLine; }
    // The notes the window shows too: the oldest cycles let go, and where the run left the program.
    const wxStaticText& droppedCyclesNote() const { return *droppedNote; }
    const wxStaticText& divergedLine() const { return *divergedNote; }
    // After the model changed: the grid follows, and the figures.
    void Follow();
    void SetScale(double textScale, double zoom);
    // The height the pane takes when first shown: a few rows of the grid with its lines.
    int NaturalHeight() const;

    // Asked for by the pane's button.
    std::function<void()> onUndock;

private:
    void WrapLegend();

    const PipelineDiagram& diagram;
    DiagramPanel* panel = nullptr;
    wxStaticText* figuresLine = nullptr;
    wxStaticText* legendText = nullptr;
    wxStaticText* droppedNote = nullptr;
    wxStaticText* divergedNote = nullptr;
    wxButton* undock = nullptr;
    wxFont noteFont;
    int wrappedAt = -1;
    uint64_t notedCycle = 1, notedDiverged = 0;
};
