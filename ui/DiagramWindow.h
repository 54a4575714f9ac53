// The pipeline diagram on screen: a small window with a custom-drawn, scrolled
// grid of the diagram model. Only the visible cells are drawn.
#pragma once

#include <cstdint>

#include <wx/frame.h>
#include <wx/scrolwin.h>

class PipelineDiagram;
class Simulator;
class wxDC;
class wxStaticText;

class DiagramPanel : public wxScrolledCanvas {
public:
    DiagramPanel(wxWindow* parent, const PipelineDiagram& diagram, const Simulator& simulator);

    // After the model changed: new extent, the current cycle scrolled into view, repaint.
    void Follow();
    // Draws what the panel shows into dc, the view starting at (originX, originY) pixels.
    void PaintOn(wxDC& dc, int originX, int originY, wxSize size) const;

    // Client-area rectangle of a cell at the current scroll position.
    wxRect CellRect(size_t row, uint64_t cycle) const;
    bool IsCycleVisible(uint64_t cycle) const;

    static constexpr int CellWidth = 44;
    static constexpr int RowHeight = 20;
    static constexpr int HeaderHeight = 22;

private:
    void OnPaint(wxPaintEvent& event);
    int LabelWidth();

    const PipelineDiagram& diagram;
    const Simulator& simulator;
    int labelWidth = 220;
    uint64_t measuredResets = ~uint64_t(0);
    size_t measuredRows = 0;
    int widestText = 0;
};

class DiagramWindow : public wxFrame {
public:
    DiagramWindow(wxWindow* parent, const PipelineDiagram& diagram, const Simulator& simulator);
    DiagramPanel& diagramPanel() { return *panel; }
    // After the model changed: the panel follows, and the line about dropped cycles.
    void Follow();
    // The line above the grid when the oldest cycles are no longer kept; hidden otherwise.
    const wxStaticText& droppedCyclesNote() const { return *droppedNote; }

private:
    const PipelineDiagram& diagram;
    DiagramPanel* panel = nullptr;
    wxStaticText* droppedNote = nullptr;
    uint64_t notedCycle = 1;
};
