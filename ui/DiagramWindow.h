// The pipeline diagram on screen: a small window with a custom-drawn, scrolled
// grid of the diagram model. Only the visible cells are drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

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
    // What a marked cell under a client-area point says about the wrong values; empty elsewhere.
    std::string HazardTextAt(wxPoint point) const;

    // Sizes at scale 1; text and cells grow with the text size times the diagram's zoom.
    static constexpr int CellWidth = 44;
    static constexpr int RowHeight = 20;
    static constexpr int HeaderHeight = 22;
    void SetScale(double textScale, double zoom);
    double scale() const { return factor; }
    int cellWidth() const { return Scaled(CellWidth); }
    int rowHeight() const { return Scaled(RowHeight); }
    int headerHeight() const { return Scaled(HeaderHeight); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    int LabelWidth();
    int Scaled(int pixels) const;

    const PipelineDiagram& diagram;
    const Simulator& simulator;
    double factor = 1;
    wxFont font;
    int labelWidth = 220;
    uint64_t measuredResets = ~uint64_t(0);
    size_t measuredRows = 0;
    int widestText = 0;
    std::string shownTip;
};

class DiagramWindow : public wxFrame {
public:
    DiagramWindow(wxWindow* parent, const PipelineDiagram& diagram, const Simulator& simulator);
    DiagramPanel& diagramPanel() { return *panel; }
    // After the model changed: the panel follows, and the line about dropped cycles.
    void Follow();
    // The line above the grid when the oldest cycles are no longer kept; hidden otherwise.
    const wxStaticText& droppedCyclesNote() const { return *droppedNote; }
    // The run's figures under the grid.
    const wxStaticText& runFigures() const { return *figuresLine; }
    // "From cycle 5 on the run no longer follows the program: ...", shown only once it has left it.
    const wxStaticText& divergedLine() const { return *divergedNote; }

    // The diagram's own zoom in percent (Ctrl + wheel, Ctrl + plus and minus, Ctrl + 0),
    // on top of the text size.
    int zoomPercent() const { return zoom; }
    void SetZoomPercent(int percent);
    void SetTextScale(double scale);
    // Told of every zoom the user chooses.
    std::function<void(int percent)> onZoom;

    static inline const wxSize DefaultSize{900, 320};

private:
    void ChooseZoom(int percent);
    void Rescale();
    void OnKey(wxKeyEvent& event);
    void OnWheel(wxMouseEvent& event);

    const PipelineDiagram& diagram;
    DiagramPanel* panel = nullptr;
    wxStaticText* droppedNote = nullptr;
    wxStaticText* figuresLine = nullptr;
    wxStaticText* divergedNote = nullptr;
    uint64_t notedDiverged = 0;
    wxFont noteFont;
    uint64_t notedCycle = 1;
    int zoom = 100;
    double textScale = 1;
};

// Where the diagram window opens, all in screen pixels: its remembered place when it has
// one (brought onto the screen), else beside the main window, else over the lower right of
// the drawing, clear of the menu and the left panel. `remembered` is null when it has none.
wxRect DiagramPlace(const wxRect& screen, const wxRect& mainWindow, const wxRect& drawing, wxSize size,
                    const wxRect* remembered);
