/*
 * Draws the pipeline diagram as a scrolled grid with one column per cycle and one row per
 * instruction, and hosts it in a window with its own zoom. After a model change,
 * DiagramWindow::Follow updates the labels and calls DiagramPanel::Follow, which measures the
 * label column, sets the scroll extent, brings the current cycle into view and asks for a repaint.
 * Painting and hit testing rely on the label width stored there. Zoom from keys or wheel passes
 * through ChooseZoom to Rescale, which scales the panel and the labels from unscaled fonts.
 * DiagramPlace works out the window's position from rectangles alone.
 */
#include "ui/DiagramWindow.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "settings/ViewSettings.h"
#include "sim/DiagramDrawing.h"
#include "sim/PipelineDiagram.h"
#include "sim/Simulator.h"
#include "ui/ViewZoom.h"

namespace {

const wxColour Background(255, 255, 255);
const wxColour Grid(225, 225, 225);
const wxColour CurrentColumn(255, 246, 190);
const wxColour CurrentEdge(200, 150, 0);
const wxColour HeaderBackground(240, 240, 240);
const wxColour BubbleFill(236, 236, 236);
const wxColour BubbleText(120, 120, 120);
// Darker than the first stage colour's red, so it stands out on a red cell as well.
const wxColour HazardEdge(140, 0, 0);

wxColour RowColour(const DiagramRow& row, const ColourTable& colours) {
    const Rgba c = colours.asRgb(row.colour);
    return {c.r, c.g, c.b};
}

// Black on light colours, white on dark ones.
wxColour TextOn(const wxColour& fill) {
    // The weights add up to 1000, so the result stays within 0 to 255. A fill of (200, 0, 0) gives
    // 59 and white text; (255, 246, 190) gives 242 and black.
    const int luminance = (299 * fill.Red() + 587 * fill.Green() + 114 * fill.Blue()) / 1000;
    return luminance > 140 ? *wxBLACK : *wxWHITE;
}

}  // namespace

DiagramPanel::DiagramPanel(wxWindow* parent, const PipelineDiagram& diagram, const Simulator& simulator)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE, "pipelineDiagram"),
      diagram(diagram),
      simulator(simulator) {
    // wxAutoBufferedPaintDC needs this style, and PaintOn fills the whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    font = GetFont();
    SetScrollRate(CellWidth / 2, RowHeight);
    Bind(wxEVT_PAINT, &DiagramPanel::OnPaint, this);
    Bind(wxEVT_MOTION, &DiagramPanel::OnMotion, this);
}

std::string DiagramPanel::HazardTextAt(wxPoint point) const {
    int x, y;
    CalcUnscrolledPosition(point.x, point.y, &x, &y);
    // The header and the label column do not scroll, so they are tested with the client point and
    // not the scrolled one.
    if (point.x < labelWidth || point.y < headerHeight() || x < labelWidth) return {};
    const size_t r = size_t((y - headerHeight()) / rowHeight());
    // With a label width of 220 and cells 44 wide, an unscrolled x of 310 gives (310 - 220) / 44 =
    // 2, the third column kept.
    const uint64_t c = uint64_t((x - labelWidth) / cellWidth()) + diagram.firstCycle();
    if (r >= diagram.rows().size()) return {};
    return MarkedCellLine(diagram.rows()[r], diagram.CellAt(r, c), simulator);
}

void DiagramPanel::OnMotion(wxMouseEvent& event) {
    // The values of a marked cell, where the pointer is.
    const std::string text = HazardTextAt(event.GetPosition());
    // The tip is touched only when its text changes, not on each move within a cell.
    if (text != shownTip) {
        shownTip = text;
        if (text.empty())
            UnsetToolTip();
        else
            SetToolTip(wxString::FromUTF8(text));
    }
    event.Skip();
}

// Rounds to the nearest pixel: at a factor of 1.25 a header of 22 becomes 27.5 and so 28.
int DiagramPanel::Scaled(int pixels) const { return int(std::lround(pixels * factor)); }

void DiagramPanel::SetScale(double textScale, double zoom) {
    const double wanted = textScale * zoom;
    if (wanted == factor) return;
    factor = wanted;
    // GetFont still returns the panel's unscaled font, because the scaled one lives only in the
    // member; the factors therefore do not multiply up.
    font = GetFont().Scaled(float(factor));
    // The label column is measured again in the new font.
    widestText = 0;
    // With both values at 0, LabelWidth goes over the kept rows again when Follow calls it below.
    measuredRows = 0;
    SetScrollRate(std::max(1, cellWidth() / 2), std::max(1, rowHeight()));
    Follow();
}

int DiagramPanel::LabelWidth() {
    // Rows are only added until the next reset (old ones dropped at the front), so
    // only new rows are measured; they are counted from the reset.
    const uint64_t end = diagram.droppedRows() + diagram.rows().size();
    // A reset, or fewer rows than were already measured, makes the stored width worthless, so
    // measuring starts over. Otherwise the width only grows, even when the widest row has been
    // dropped.
    if (simulator.resetCount() != measuredResets || end < measuredRows) {
        measuredResets = simulator.resetCount();
        measuredRows = 0;
        widestText = 0;
    }
    if (widestText == 0 || measuredRows < end) {
        wxClientDC dc(this);
        dc.SetFont(font);
        // Room for the header's "addr  instruction" and "cycle" at least.
        if (widestText == 0) widestText = dc.GetTextExtent("instruction  cycle").x;
        // Rows dropped before they were measured are skipped, or the subtraction below would wrap.
        // With 100 rows dropped, 50 kept and 148 measured, end is 150 and only indices 48 and 49
        // are measured.
        for (measuredRows = std::max(measuredRows, diagram.droppedRows()); measuredRows < end; ++measuredRows) {
            const DiagramRow& row = diagram.rows()[size_t(measuredRows - diagram.droppedRows())];
            widestText = std::max(widestText, dc.GetTextExtent(wxString::FromUTF8(RowText(row, simulator))).x);
        }
    }
    // PaintOn starts the instruction text at 60, right of the breakpoint, address and colour bar;
    // 12 is the gap after it.
    return Scaled(60) + widestText + Scaled(12);
}

void DiagramPanel::Follow() {
    // The width comes first, since the extent, the scrolling and later CellRect and PaintOn all
    // build on it.
    labelWidth = LabelWidth();
    const int cw = cellWidth(), rh = rowHeight(), hh = headerHeight();
    // The cap of 1048576 columns keeps the pixel sums within int: at 44 pixels each they come to
    // about 46 million.
    const int cycles = int(std::min<uint64_t>(diagram.cycle() - diagram.firstCycle() + 1, 1u << 20));
    const int rows = int(diagram.rows().size());
    // The extent has to be set before Scroll, which cannot go beyond it.
    SetVirtualSize(labelWidth + cycles * cw, hh + rows * rh);
    // Keep the current cycle and the newest row in view.
    int unitX, unitY;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    const wxSize client = GetClientSize();
    int viewX, viewY;
    GetViewStart(&viewX, &viewY);
    const int columnRight = labelWidth + cycles * cw;
    const int columnLeft = columnRight - cw;
    int x = viewX * unitX, y = viewY * unitY;
    // The fixed label column hides the left of the view, so a column under it counts as out of
    // sight. When the view must move, the current column goes to the right edge.
    if (columnRight > x + client.x || columnLeft < x + labelWidth) x = std::max(0, columnRight - client.x);
    // last is one past the final row, so bottom is that row's lower edge. The fixed header hides
    // the top of the view in the same way.
    const auto [first, last] = diagram.RowsIn(diagram.cycle());
    const int top = hh + int(first) * rh, bottom = hh + int(last) * rh;
    if (bottom > y + client.y || top < y + hh) y = std::max(0, bottom - client.y);
    // Rounded up, so the whole column and row are in view.
    Scroll(unitX ? (x + unitX - 1) / unitX : 0, unitY ? (y + unitY - 1) / unitY : 0);
    Refresh(false);
}

wxRect DiagramPanel::CellRect(size_t row, uint64_t cycle) const {
    int x, y;
    const int cw = cellWidth(), rh = rowHeight(), hh = headerHeight();
    // The difference is taken as signed, so a cycle before the first one kept gives a rectangle
    // left of the grid instead of a huge offset.
    CalcScrolledPosition(labelWidth + int(int64_t(cycle) - int64_t(diagram.firstCycle())) * cw, hh + int(row) * rh, &x,
                         &y);
    return {x, y, cw, rh};
}

// True only when the full width of the column lies clear of the label column and inside the client
// area. Row 0 serves for any row, as only x is looked at.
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

// Layers are painted from back to front: the current column, the cells, the header, then the label
// column. Cells are not clipped, so the header and label column must come after them to cover what
// has scrolled underneath.
void DiagramPanel::PaintOn(wxDC& dc, int originX, int originY, wxSize size) const {
    dc.SetFont(font);
    const int cw = cellWidth(), rh = rowHeight(), hh = headerHeight();
    dc.SetBackground(wxBrush(Background));
    dc.Clear();
    const bool simple = diagram.layout() == LayoutKind::Simple;
    const uint64_t cycles = diagram.cycle();
    const uint64_t kept = diagram.firstCycle();
    const int lineHeight = dc.GetCharHeight();

    // Visible cycles and rows only.
    const uint64_t firstCycle = uint64_t(std::max(0, originX) / cw) + kept;
    const uint64_t lastCycle =
        std::min<uint64_t>(cycles, uint64_t(std::max(0, originX + size.x - labelWidth) / cw) + kept);
    const size_t rowCount = diagram.rows().size();
    const size_t firstRow = size_t(std::max(0, originY) / rh);
    // One past the last row to draw. The header's height is not taken off, so a row or two below
    // the view may be drawn as well.
    const size_t lastRow = std::min(rowCount, size_t(std::max(0, originY + size.y) / rh) + 1);
    auto cellX = [&](uint64_t c) { return labelWidth + int(c - kept) * cw - originX; };
    auto rowY = [&](size_t r) { return hh + int(r) * rh - originY; };

    // The current cycle's column.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(CurrentColumn));
    dc.DrawRectangle(cellX(cycles), 0, cw, size.y);

    for (size_t r = firstRow; r < lastRow; ++r) {
        const DiagramRow& row = diagram.rows()[r];
        const wxColour fill = RowColour(row, simulator.view().colours);
        const uint64_t from = std::max(firstCycle, row.firstCycle());
        // In the Simple layout a row ends at its fetch cycle, and its cell shows a count of passes
        // out of 7 in place of a stage name.
        const uint64_t to = std::min(lastCycle, simple ? row.fetchCycle : row.lastCycle());
        for (uint64_t c = from; c <= to; ++c) {
            const DiagramCell cell = diagram.CellAt(r, c);
            // A negative stage means there is nothing to draw in this cycle, and it must not reach
            // StageName.
            if (cell.stage < 0) continue;
            // One pixel is left free on each side, so neighbouring cells stand two pixels apart.
            const wxRect box(cellX(c) + 1, rowY(r) + 1, cw - 2, rh - 2);
            wxString text = simple ? wxString::Format("%d/7", cell.passes) : wxString(StageName(cell.stage));
            if (cell.mark == CellMark::Hazard) text += "!";
            wxColour ink = TextOn(fill);
            if (cell.mark == CellMark::Bubble) {
                // Only the dashed border keeps the row's colour here; the fill and text are grey.
                dc.SetBrush(wxBrush(BubbleFill));
                dc.SetPen(wxPen(fill, Scaled(1), wxPENSTYLE_SHORT_DASH));
                text = "(" + text + ")";
                ink = BubbleText;
            } else if (cell.mark == CellMark::Stall) {
                // The stage again, paler and dashed: held there by a stall.
                dc.SetBrush(wxBrush(fill.ChangeLightness(140)));
                dc.SetPen(wxPen(fill.ChangeLightness(60), Scaled(1), wxPENSTYLE_SHORT_DASH));
                // The ink is chosen again for the paler fill, since a row dark enough for white
                // text may need black once lightened.
                ink = TextOn(fill.ChangeLightness(140));
            } else {
                dc.SetBrush(wxBrush(fill));
                dc.SetPen(wxPen(fill.ChangeLightness(70)));
            }
            dc.DrawRectangle(box);
            dc.SetTextForeground(ink);
            const wxSize extent = dc.GetTextExtent(text);
            // Centred by the font's line height, so the text sits at the same level in every cell
            // of a row.
            const int tx = box.x + (box.width - extent.x) / 2, ty = box.y + (box.height - lineHeight) / 2;
            dc.DrawText(text, tx, ty);
            if (cell.mark == CellMark::Hazard) {
                // A red frame and a "!": the instruction used a wrong register value here.
                dc.SetPen(wxPen(HazardEdge, Scaled(2)));
                // Without a transparent brush this second rectangle would paint over the text just
                // drawn.
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.DrawRectangle(box.x, box.y, box.width, box.height);
            }
            if (cell.mark == CellMark::Flushed) {
                // Struck through, as the caption on the drawing is in this cycle.
                dc.SetPen(wxPen(ink, Scaled(2)));
                dc.DrawLine(box.x + Scaled(3), box.y + box.height / 2, box.x + box.width - Scaled(3),
                            box.y + box.height / 2);
            }
        }
    }

    // Header of cycle numbers, fixed at the top.
    dc.SetPen(wxPen(Grid));
    dc.SetBrush(wxBrush(HeaderBackground));
    dc.DrawRectangle(0, 0, size.x, hh);
    dc.SetTextForeground(*wxBLACK);
    for (uint64_t c = firstCycle; c <= lastCycle; ++c) {
        const wxString number = wxString::Format("%llu", static_cast<unsigned long long>(c));
        const int x = cellX(c);
        // The current cycle is the last one this loop can reach, so the pen and brush set here
        // affect no other number. The text colour is put back because the label column uses it
        // too.
        if (c == cycles) {
            dc.SetPen(wxPen(CurrentEdge, 2));
            dc.SetBrush(wxBrush(CurrentEdge));
            dc.DrawRectangle(x, 0, cw, hh);
            dc.SetTextForeground(*wxWHITE);
        }
        dc.DrawText(number, x + (cw - dc.GetTextExtent(number).x) / 2, (hh - lineHeight) / 2);
        dc.SetTextForeground(*wxBLACK);
    }

    // Addresses and instructions, fixed at the left.
    dc.SetPen(wxPen(Grid));
    dc.SetBrush(wxBrush(Background));
    dc.DrawRectangle(0, hh, labelWidth, size.y);
    dc.SetBrush(wxBrush(HeaderBackground));
    // The corner is painted after the cycle numbers, to cover those that have scrolled left under
    // the label column.
    dc.DrawRectangle(0, 0, labelWidth, hh);
    dc.DrawText("cycle", labelWidth - dc.GetTextExtent("cycle").x - Scaled(6), (hh - lineHeight) / 2);
    dc.DrawText("addr  instruction", Scaled(6), (hh - lineHeight) / 2);
    // A row scrolled halfway under the header would otherwise write its label over it. The height
    // is held at 0 when the panel is shorter than the header.
    dc.SetClippingRegion(0, hh, labelWidth, std::max(0, size.y - hh));
    for (size_t r = firstRow; r < lastRow; ++r) {
        const DiagramRow& row = diagram.rows()[r];
        const int y = rowY(r) + (rh - lineHeight) / 2;
        const wxString address = wxString::Format("%llu", static_cast<unsigned long long>(row.address));
        dc.SetTextForeground(*wxBLACK);
        // Right-aligned to end at 40, which leaves room for the colour bar from 46 to 54 and the
        // text from 60.
        dc.DrawText(address, Scaled(40) - dc.GetTextExtent(address).x, y);
        if (simulator.breakpoints().Has(row.address)) {
            // A breakpoint, as the instruction list marks it.
            dc.SetBrush(wxBrush(wxColour(200, 0, 0)));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawCircle(Scaled(9), rowY(r) + rh / 2, Scaled(6));
        }
        dc.SetBrush(wxBrush(RowColour(row, simulator.view().colours)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(Scaled(46), rowY(r) + Scaled(5), Scaled(8), rh - Scaled(10));
        dc.DrawText(wxString::FromUTF8(RowText(row, simulator)), Scaled(60), y);
    }
    dc.DestroyClippingRegion();
    dc.SetPen(wxPen(Grid));
    // Drawn once the clipping is lifted, because the line runs through the header as well.
    dc.DrawLine(labelWidth - 1, 0, labelWidth - 1, size.y);
}

DiagramWindow::DiagramWindow(wxWindow* parent, const PipelineDiagram& diagram, const Simulator& simulator)
    : wxFrame(parent, wxID_ANY, "Pipeline Diagram", wxDefaultPosition, DefaultSize,
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW, "diagramWindow"),
      diagram(diagram) {
    panel = new DiagramPanel(this, diagram, simulator);
    // Shown only on long runs, when the oldest cycles have been let go.
    droppedNote = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "droppedCycles");
    droppedNote->Hide();
    // Kept unscaled as the base for every later Rescale.
    noteFont = droppedNote->GetFont();
    figuresLine = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "runFigures");
    divergedNote = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "divergedCycle");
    divergedNote->Hide();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(droppedNote, 0, wxEXPAND | wxALL, 4);
    sizer->Add(panel, 1, wxEXPAND);
    sizer->Add(figuresLine, 0, wxEXPAND | wxALL, 4);
    sizer->Add(divergedNote, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    SetSizer(sizer);
    // What the marks mean, for whoever opens the window for the first time.
    CreateStatusBar();
    SetStatusText(DiagramMarksLegend);
    // Not accelerators: the keys belong to this window only.
    Bind(wxEVT_CHAR_HOOK, &DiagramWindow::OnKey, this);
    // Bound on the panel, where wheel events over the grid arrive; OnWheel skips the ones it does
    // not use, so plain scrolling still works.
    panel->Bind(wxEVT_MOUSEWHEEL, &DiagramWindow::OnWheel, this);
}

// Sets the zoom without calling onZoom; only ChooseZoom, behind the keys and the wheel, reports
// it.
void DiagramWindow::SetZoomPercent(int percent) {
    zoom = std::clamp(percent, ViewSettings::SmallestDiagramZoom, ViewSettings::LargestDiagramZoom);
    Rescale();
}

void DiagramWindow::SetTextScale(double scale) {
    textScale = scale;
    Rescale();
}

void DiagramWindow::Rescale() {
    // The two scales multiply: a text scale of 1.25 at 150 percent draws the grid at 1.875.
    panel->SetScale(textScale, zoom / 100.0);
    // The line about dropped cycles is read with the grid, so it is as large as the grid's text.
    droppedNote->SetFont(noteFont.Scaled(float(textScale * zoom / 100.0)));
    // GTK's own measure of the label lags behind a new font; its height comes from the font itself.
    droppedNote->SetMinSize(wxSize(-1, droppedNote->GetCharHeight() + 2));
    figuresLine->SetFont(noteFont.Scaled(float(textScale * zoom / 100.0)));
    figuresLine->SetMinSize(wxSize(-1, figuresLine->GetCharHeight() + 2));
    divergedNote->SetFont(noteFont.Scaled(float(textScale * zoom / 100.0)));
    divergedNote->SetMinSize(wxSize(-1, divergedNote->GetCharHeight() + 2));
    // The new minimum heights take effect only when the sizer runs again.
    Layout();
}

void DiagramWindow::ChooseZoom(int percent) {
    SetZoomPercent(percent);
    // Passes on the clamped zoom, which can differ from the percent asked for.
    if (onZoom) onZoom(zoom);
}

namespace {
// The drawing's zoom steps, within the diagram's range.
int StepZoom(int percent, bool in) {
    const ViewZoom at{percent / 100.0};
    // Rounded and not cut off, because a product such as 1.15 * 100 falls just short of 115 in
    // floating point.
    const int next = int(std::lround((in ? at.In() : at.Out()) * 100));
    return std::clamp(next, ViewSettings::SmallestDiagramZoom, ViewSettings::LargestDiagramZoom);
}
}  // namespace

void DiagramWindow::OnKey(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    // Shift is let through because on many keyboards the plus sign needs it; that is also why '='
    // and '_' count below. Other combinations, such as Ctrl with Alt, are passed on.
    if (event.GetModifiers() != wxMOD_CONTROL && event.GetModifiers() != (wxMOD_CONTROL | wxMOD_SHIFT)) {
        event.Skip();
        return;
    }
    if (code == '+' || code == '=' || code == WXK_NUMPAD_ADD)
        ChooseZoom(StepZoom(zoom, true));
    else if (code == '-' || code == '_' || code == WXK_NUMPAD_SUBTRACT)
        ChooseZoom(StepZoom(zoom, false));
    else if (code == '0' || code == WXK_NUMPAD0)
        ChooseZoom(100);
    else
        event.Skip();
}

void DiagramWindow::OnWheel(wxMouseEvent& event) {
    if (!event.ControlDown() || event.GetWheelRotation() == 0) {
        event.Skip();
        return;
    }
    // One event is one step, however far the wheel turned; only the direction counts.
    ChooseZoom(StepZoom(zoom, event.GetWheelRotation() > 0));
}

// Tries the remembered place, then right of the main window, left of it, below it, and last over
// the drawing. A side is taken only if the full size fits there. GetRight and GetBottom give the
// last pixel inside a rectangle, so 1 is added to get the edge.
wxRect DiagramPlace(const wxRect& screen, const wxRect& mainWindow, const wxRect& drawing, wxSize size,
                    const wxRect* remembered) {
    auto onScreen = [&screen](wxRect r) {
        // Shrinking comes before moving: a rectangle larger than the screen would give clamp a
        // lower bound above its upper one. On a screen 1920 wide starting at 0, a window 900 wide
        // at x = 1500 moves to 1020.
        r.width = std::min(r.width, screen.width);
        r.height = std::min(r.height, screen.height);
        r.x = std::clamp(r.x, screen.x, screen.GetRight() + 1 - r.width);
        r.y = std::clamp(r.y, screen.y, screen.GetBottom() + 1 - r.height);
        return r;
    };
    if (remembered) return onScreen(*remembered);
    // Level with the main window's lower edge, where the drawing's lower part is.
    const int besideY = mainWindow.GetBottom() + 1 - size.y;
    if (screen.GetRight() + 1 - (mainWindow.GetRight() + 1) >= size.x)
        return onScreen({mainWindow.GetRight() + 1, besideY, size.x, size.y});
    if (mainWindow.x - screen.x >= size.x) return onScreen({mainWindow.x - size.x, besideY, size.x, size.y});
    if (screen.GetBottom() + 1 - (mainWindow.GetBottom() + 1) >= size.y)
        return onScreen({mainWindow.x, mainWindow.GetBottom() + 1, size.x, size.y});
    // No room outside: the lower right of the drawing, at most half its height.
    const int width = std::min(size.x, drawing.width), height = std::min(size.y, drawing.height / 2);
    return onScreen({drawing.GetRight() + 1 - width, drawing.GetBottom() + 1 - height, width, height});
}

void DiagramWindow::Follow() {
    // The note is rebuilt only when the first kept cycle moves, so an ordinary step causes no
    // layout. The starting values of notedCycle and notedDiverged go with both notes being hidden.
    if (diagram.firstCycle() != notedCycle) {
        notedCycle = diagram.firstCycle();
        const wxString note = wxString::FromUTF8(DroppedCyclesNote(diagram));
        droppedNote->SetLabel(note);
        droppedNote->Show(!note.empty());
        Layout();
    }
    if (diagram.diverged() != notedDiverged) {
        // The one line that says the marks end there.
        notedDiverged = diagram.diverged();
        divergedNote->SetLabel(notedDiverged != 0 ? wxString::FromUTF8(DivergedSentence(notedDiverged)) : wxString());
        divergedNote->Show(notedDiverged != 0);
        Layout();
    }
    char figures[160];
    const size_t length = FormatRunFigures(diagram.figures(), figures, sizeof figures);
    figuresLine->SetLabel(wxString::FromUTF8(figures, length));
    // Called after the labels are laid out, so the panel scrolls by its final size.
    panel->Follow();
}
