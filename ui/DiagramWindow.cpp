#include "ui/DiagramWindow.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "sim/PipelineDiagram.h"
#include "sim/Simulator.h"

namespace {

const wxColour Background(255, 255, 255);
const wxColour Grid(225, 225, 225);
const wxColour CurrentColumn(255, 246, 190);
const wxColour CurrentEdge(200, 150, 0);
const wxColour HeaderBackground(240, 240, 240);
const wxColour BubbleFill(236, 236, 236);
const wxColour BubbleText(120, 120, 120);

wxColour RowColour(const DiagramRow& row, const ColourTable& colours) {
    const Rgba c = colours.asRgb(row.colour);
    return {c.r, c.g, c.b};
}

// Black on light colours, white on dark ones.
wxColour TextOn(const wxColour& fill) {
    const int luminance = (299 * fill.Red() + 587 * fill.Green() + 114 * fill.Blue()) / 1000;
    return luminance > 140 ? *wxBLACK : *wxWHITE;
}

}  // namespace

DiagramPanel::DiagramPanel(wxWindow* parent, const PipelineDiagram& diagram, const Simulator& simulator)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE, "pipelineDiagram"),
      diagram(diagram),
      simulator(simulator) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetScrollRate(CellWidth / 2, RowHeight);
    Bind(wxEVT_PAINT, &DiagramPanel::OnPaint, this);
}

int DiagramPanel::LabelWidth() {
    // Rows are only added until the next reset (old ones dropped at the front), so
    // only new rows are measured; they are counted from the reset.
    const uint64_t end = diagram.droppedRows() + diagram.rows().size();
    if (simulator.resetCount() != measuredResets || end < measuredRows) {
        measuredResets = simulator.resetCount();
        measuredRows = 0;
        widestText = 0;
    }
    if (widestText == 0 || measuredRows < end) {
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        // Room for the header's "addr  instruction" and "cycle" at least.
        if (widestText == 0) widestText = dc.GetTextExtent("instruction  cycle").x;
        for (measuredRows = std::max(measuredRows, diagram.droppedRows()); measuredRows < end; ++measuredRows) {
            const DiagramRow& row = diagram.rows()[size_t(measuredRows - diagram.droppedRows())];
            widestText = std::max(widestText, dc.GetTextExtent(wxString::FromUTF8(RowText(row, simulator))).x);
        }
    }
    return 60 + widestText + 12;
}

void DiagramPanel::Follow() {
    labelWidth = LabelWidth();
    const int cycles = int(std::min<uint64_t>(diagram.cycle() - diagram.firstCycle() + 1, 1u << 20));
    const int rows = int(diagram.rows().size());
    SetVirtualSize(labelWidth + cycles * CellWidth, HeaderHeight + rows * RowHeight);
    // Keep the current cycle and the newest row in view.
    int unitX, unitY;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    const wxSize client = GetClientSize();
    int viewX, viewY;
    GetViewStart(&viewX, &viewY);
    const int columnRight = labelWidth + cycles * CellWidth;
    const int columnLeft = columnRight - CellWidth;
    int x = viewX * unitX, y = viewY * unitY;
    if (columnRight > x + client.x || columnLeft < x + labelWidth) x = std::max(0, columnRight - client.x);
    const auto [first, last] = diagram.RowsIn(diagram.cycle());
    const int top = HeaderHeight + int(first) * RowHeight, bottom = HeaderHeight + int(last) * RowHeight;
    if (bottom > y + client.y || top < y + HeaderHeight) y = std::max(0, bottom - client.y);
    // Rounded up, so the whole column and row are in view.
    Scroll(unitX ? (x + unitX - 1) / unitX : 0, unitY ? (y + unitY - 1) / unitY : 0);
    Refresh(false);
}

wxRect DiagramPanel::CellRect(size_t row, uint64_t cycle) const {
    int x, y;
    CalcScrolledPosition(labelWidth + int(int64_t(cycle) - int64_t(diagram.firstCycle())) * CellWidth,
                         HeaderHeight + int(row) * RowHeight, &x, &y);
    return {x, y, CellWidth, RowHeight};
}

bool DiagramPanel::IsCycleVisible(uint64_t cycle) const {
    const wxRect cell = CellRect(0, cycle);
    return cell.x >= labelWidth && cell.x + cell.width <= GetClientSize().x;
}

void DiagramPanel::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    int x, y;
    CalcUnscrolledPosition(0, 0, &x, &y);
    PaintOn(dc, x, y, GetClientSize());
}

void DiagramPanel::PaintOn(wxDC& dc, int originX, int originY, wxSize size) const {
    dc.SetFont(GetFont());
    dc.SetBackground(wxBrush(Background));
    dc.Clear();
    const bool simple = diagram.layout() == LayoutKind::Simple;
    const uint64_t cycles = diagram.cycle();
    const uint64_t kept = diagram.firstCycle();
    const int lineHeight = dc.GetCharHeight();

    // Visible cycles and rows only.
    const uint64_t firstCycle = uint64_t(std::max(0, originX) / CellWidth) + kept;
    const uint64_t lastCycle =
        std::min<uint64_t>(cycles, uint64_t(std::max(0, originX + size.x - labelWidth) / CellWidth) + kept);
    const size_t rowCount = diagram.rows().size();
    const size_t firstRow = size_t(std::max(0, originY) / RowHeight);
    const size_t lastRow = std::min(rowCount, size_t(std::max(0, originY + size.y) / RowHeight) + 1);
    auto cellX = [&](uint64_t c) { return labelWidth + int(c - kept) * CellWidth - originX; };
    auto rowY = [&](size_t r) { return HeaderHeight + int(r) * RowHeight - originY; };

    // The current cycle's column.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(CurrentColumn));
    dc.DrawRectangle(cellX(cycles), 0, CellWidth, size.y);

    for (size_t r = firstRow; r < lastRow; ++r) {
        const DiagramRow& row = diagram.rows()[r];
        const wxColour fill = RowColour(row, simulator.view().colours);
        const uint64_t from = std::max(firstCycle, row.fetchCycle);
        const uint64_t to = std::min(lastCycle, row.fetchCycle + (simple ? 0 : 4));
        for (uint64_t c = from; c <= to; ++c) {
            const DiagramCell cell = diagram.CellAt(r, c);
            if (cell.stage < 0) continue;
            const wxRect box(cellX(c) + 1, rowY(r) + 1, CellWidth - 2, RowHeight - 2);
            wxString text = simple ? wxString::Format("%d/7", cell.passes) : wxString(StageName(cell.stage));
            wxColour ink = TextOn(fill);
            if (cell.mark == CellMark::Bubble) {
                dc.SetBrush(wxBrush(BubbleFill));
                dc.SetPen(wxPen(fill, 1, wxPENSTYLE_SHORT_DASH));
                text = "(" + text + ")";
                ink = BubbleText;
            } else {
                dc.SetBrush(wxBrush(fill));
                dc.SetPen(wxPen(fill.ChangeLightness(70)));
            }
            dc.DrawRectangle(box);
            dc.SetTextForeground(ink);
            const wxSize extent = dc.GetTextExtent(text);
            const int tx = box.x + (box.width - extent.x) / 2, ty = box.y + (box.height - lineHeight) / 2;
            dc.DrawText(text, tx, ty);
            if (cell.mark == CellMark::Flushed) {
                // Struck through, as the caption on the drawing is in this cycle.
                dc.SetPen(wxPen(ink, 2));
                dc.DrawLine(box.x + 3, box.y + box.height / 2, box.x + box.width - 3, box.y + box.height / 2);
            }
        }
    }

    // Header of cycle numbers, fixed at the top.
    dc.SetPen(wxPen(Grid));
    dc.SetBrush(wxBrush(HeaderBackground));
    dc.DrawRectangle(0, 0, size.x, HeaderHeight);
    dc.SetTextForeground(*wxBLACK);
    for (uint64_t c = firstCycle; c <= lastCycle; ++c) {
        const wxString number = wxString::Format("%llu", static_cast<unsigned long long>(c));
        const int x = cellX(c);
        if (c == cycles) {
            dc.SetPen(wxPen(CurrentEdge, 2));
            dc.SetBrush(wxBrush(CurrentEdge));
            dc.DrawRectangle(x, 0, CellWidth, HeaderHeight);
            dc.SetTextForeground(*wxWHITE);
        }
        dc.DrawText(number, x + (CellWidth - dc.GetTextExtent(number).x) / 2, (HeaderHeight - lineHeight) / 2);
        dc.SetTextForeground(*wxBLACK);
    }

    // Addresses and instructions, fixed at the left.
    dc.SetPen(wxPen(Grid));
    dc.SetBrush(wxBrush(Background));
    dc.DrawRectangle(0, HeaderHeight, labelWidth, size.y);
    dc.SetBrush(wxBrush(HeaderBackground));
    dc.DrawRectangle(0, 0, labelWidth, HeaderHeight);
    dc.DrawText("cycle", labelWidth - dc.GetTextExtent("cycle").x - 6, (HeaderHeight - lineHeight) / 2);
    dc.DrawText("addr  instruction", 6, (HeaderHeight - lineHeight) / 2);
    dc.SetClippingRegion(0, HeaderHeight, labelWidth, std::max(0, size.y - HeaderHeight));
    for (size_t r = firstRow; r < lastRow; ++r) {
        const DiagramRow& row = diagram.rows()[r];
        const int y = rowY(r) + (RowHeight - lineHeight) / 2;
        const wxString address = wxString::Format("%llu", static_cast<unsigned long long>(row.address));
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(address, 40 - dc.GetTextExtent(address).x, y);
        if (simulator.breakpoints().Has(row.address)) {
            // A breakpoint, as the instruction list marks it.
            dc.SetBrush(wxBrush(wxColour(200, 0, 0)));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawCircle(9, rowY(r) + RowHeight / 2, 4);
        }
        dc.SetBrush(wxBrush(RowColour(row, simulator.view().colours)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(46, rowY(r) + 5, 8, RowHeight - 10);
        dc.DrawText(wxString::FromUTF8(RowText(row, simulator)), 60, y);
    }
    dc.DestroyClippingRegion();
    dc.SetPen(wxPen(Grid));
    dc.DrawLine(labelWidth - 1, 0, labelWidth - 1, size.y);
}

DiagramWindow::DiagramWindow(wxWindow* parent, const PipelineDiagram& diagram, const Simulator& simulator)
    : wxFrame(parent, wxID_ANY, "Pipeline Diagram", wxDefaultPosition, wxSize(900, 320),
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW, "diagramWindow"),
      diagram(diagram) {
    panel = new DiagramPanel(this, diagram, simulator);
    // Shown only on long runs, when the oldest cycles have been let go.
    droppedNote = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "droppedCycles");
    droppedNote->Hide();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(droppedNote, 0, wxEXPAND | wxALL, 4);
    sizer->Add(panel, 1, wxEXPAND);
    SetSizer(sizer);
    // What the marks mean, for whoever opens the window for the first time.
    CreateStatusBar();
    SetStatusText(
        "Shaded column: the current cycle.  Struck through: discarded by a taken branch in that cycle.  "
        "(EX): the bubble it leaves.");
}

void DiagramWindow::Follow() {
    if (diagram.firstCycle() != notedCycle) {
        notedCycle = diagram.firstCycle();
        const wxString note = wxString::FromUTF8(DroppedCyclesNote(diagram));
        droppedNote->SetLabel(note);
        droppedNote->Show(!note.empty());
        Layout();
    }
    panel->Follow();
}
