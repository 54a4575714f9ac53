/*
 * Lays out and paints the pipeline diagram as a picture. One private layout pass works out the
 * label column's width, the number of cycle columns and the notes under the grid; measuring and
 * drawing both run it, so they agree as long as the diagram and the simulator do not change in
 * between. Painting goes from back to front: background, current column, cells, header, labels,
 * separating lines, notes. Text is placed by estimated widths, never by asking the painter for its
 * fonts.
 */
#include "sim/DiagramDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/PipelineDiagram.h"
#include "sim/Simulator.h"
#include "view/Painter.h"

namespace {

// The window's grid at 100 %, in pixels.
constexpr double CellWidth = 44, RowHeight = 20, HeaderHeight = 22;
// The size behind every width estimate and baseline here. The drawing sets the painter's text
// scale from the same DiagramTextScale; if the two part, centred and right-aligned text shifts.
constexpr double FontPixels = LabelFontPixels * DiagramTextScale;
constexpr double LineHeight = 17, LegendGap = 8, Margin = 6;

constexpr Colour rgb(int r, int g, int b) { return {float(r) / 255, float(g) / 255, float(b) / 255, 1, true}; }
constexpr Colour Background = rgb(255, 255, 255);
constexpr Colour Grid = rgb(225, 225, 225);
constexpr Colour CurrentColumn = rgb(255, 246, 190);
constexpr Colour CurrentEdge = rgb(200, 150, 0);
constexpr Colour HeaderBackground = rgb(240, 240, 240);
constexpr Colour BubbleFill = rgb(236, 236, 236);
constexpr Colour BubbleText = rgb(120, 120, 120);
constexpr Colour HazardEdge = rgb(140, 0, 0);
constexpr Colour Breakpoint = rgb(200, 0, 0);
constexpr Colour Black = rgb(0, 0, 0);
constexpr Colour White = rgb(255, 255, 255);

// As a window colour's lightness is changed: above 100 towards white, below towards black.
Colour lightness(const Colour& c, int percent) {
    // 140 mixes the colour 40 % towards white, 60 mixes it 40 % towards black and 100 leaves it as
    // it is. Outside 0 to 200 the mixing factor would pass 1.
    return percent >= 100 ? colourLerp(c, White, float(percent - 100) / 100)
                          : colourLerp(c, Black, float(100 - percent) / 100);
}

Colour textOn(const Colour& fill) {
    // The weights follow how bright each channel looks to the eye. Pure green gives 0.587, above
    // the limit of about 0.549, and gets black text; pure red gives 0.299 and gets white.
    const double luminance = 0.299 * fill.r + 0.587 * fill.g + 0.114 * fill.b;
    return luminance > 140.0 / 255 ? Black : White;
}

// Helvetica's advance widths in thousandths of the font size, from ' ' to '~'.
constexpr std::array<short, 95> Advance{278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
                                        556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
                                        1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
                                        667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
                                        333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
                                        556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};

void fillRect(Painter& painter, double x, double y, double w, double h, const Colour& c) {
    // A triangle strip needs its corners in zigzag order, top pair then bottom pair; going round
    // the edge, as outlineRect does, would leave part of the area unfilled.
    const std::array<PaintVertex, 4> area{{{x, y, c}, {x + w, y, c}, {x, y + h, c}, {x + w, y + h, c}}};
    painter.shape(PaintShape::TriangleStrip, area);
}

void outlineRect(Painter& painter, double x, double y, double w, double h, const Colour& c, double width) {
    SavedPainterState saved(painter);
    painter.setLineWidth(width);
    const std::array<PaintVertex, 4> edge{{{x, y, c}, {x + w, y, c}, {x + w, y + h, c}, {x, y + h, c}}};
    painter.shape(PaintShape::LineLoop, edge);
}

void line(Painter& painter, double x1, double y1, double x2, double y2, const Colour& c, double width) {
    SavedPainterState saved(painter);
    painter.setLineWidth(width);
    const std::array<PaintVertex, 2> points{{{x1, y1, c}, {x2, y2, c}}};
    painter.shape(PaintShape::LineStrip, points);
}

// A short-dashed edge, as the window's pen draws it: dashes of 3, gaps of 3.
void dashedRect(Painter& painter, double x, double y, double w, double h, const Colour& c) {
    auto dashes = [&](double x1, double y1, double x2, double y2) {
        // The larger difference is the length only because each edge is horizontal or vertical; a
        // slanted line would come out wrong.
        const double length = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        // An edge of 42 pixels gets seven dashes, starting at 0, 6 and so on to 36; min cuts a
        // last dash that would run past the corner. An edge of length 0 never enters the loop, so
        // the division below is not reached.
        for (double at = 0; at < length; at += 6) {
            const double end = std::min(length, at + 3);
            const double dx = (x2 - x1) / length, dy = (y2 - y1) / length;
            line(painter, x1 + dx * at, y1 + dy * at, x1 + dx * end, y1 + dy * end, c, 1);
        }
    };
    dashes(x, y, x + w, y);
    dashes(x + w, y, x + w, y + h);
    dashes(x + w, y + h, x, y + h);
    dashes(x, y + h, x, y);
}

// Text whose box of one line is centred in a height, at x.
void textIn(Painter& painter, double x, double top, double height, std::string_view text, const Colour& c) {
    // The baseline lies below the middle by about half a capital's height, as y grows downwards.
    // With 12-pixel text in a row of 20 it is at 10 + 4.32 = 14.32 below the top.
    painter.text(x, top + height / 2 + FontPixels * 0.36, text, c);
}

// What the measuring and the drawing must agree on; gridWidth is the x at which the last cycle's
// column ends.
struct Layout {
    double labelWidth = 0;
    uint64_t cycles = 0;
    std::vector<std::string> notes;  // the lines under the cells
    double gridWidth() const { return labelWidth + double(cycles) * CellWidth; }
};

Layout layOut(const PipelineDiagram& diagram, const Simulator& sim) {
    Layout layout;
    // Starting from the header's own words keeps room for them when there are no rows or only
    // short ones.
    double widest = EstimatedTextWidth("instruction  cycle", FontPixels);
    for (const DiagramRow& row : diagram.rows())
        widest = std::max(widest, EstimatedTextWidth(RowText(row, sim), FontPixels));
    // 60 is the x at which the drawing starts the instruction text and 12 the gap after it, so a
    // change of either place needs the other. Rounding puts the first column on a whole pixel.
    layout.labelWidth = std::round(60 + widest + 12);
    // Both ends count: cycles 5 to 9 make five columns.
    layout.cycles = diagram.cycle() - diagram.firstCycle() + 1;
    layout.notes.push_back(DiagramMarksLegend);
    const auto rows = diagram.rows();
    bool legend = false;
    for (size_t r = 0; r < rows.size(); ++r) {
        // Clipped to the kept cycles like the cells in the drawing, so a hazard is listed only
        // while its cell can be seen.
        const uint64_t last = std::min(diagram.cycle(), rows[r].lastCycle());
        for (uint64_t c = std::max(diagram.firstCycle(), rows[r].firstCycle()); c <= last; ++c) {
            const DiagramCell cell = diagram.CellAt(r, c);
            if (cell.mark != CellMark::Hazard) continue;
            // The general sentence comes once, before the first hazard, and is left out when no
            // cell has one.
            if (!legend) layout.notes.push_back(HazardLegend);
            legend = true;
            layout.notes.push_back("  " + MarkedCellLine(rows[r], cell, sim));
        }
    }
    if (diagram.diverged() != 0) layout.notes.push_back(DivergedSentence(diagram.diverged()));
    layout.notes.push_back(RunFiguresText(diagram.figures()));
    if (const std::string dropped = DroppedCyclesNote(diagram); !dropped.empty()) layout.notes.push_back(dropped);
    return layout;
}

}  // namespace

double EstimatedTextWidth(std::string_view text, double fontPixels) {
    double thousandths = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch >= 0x80 && ch < 0xc0) continue;  // the rest of a UTF-8 character
        // Characters outside the table count 556, the width of a digit. "IF" is 278 + 611 = 889
        // thousandths, so 10.67 pixels at size 12.
        thousandths += ch >= ' ' && ch <= '~' ? Advance[ch - ' '] : 556;
    }
    return thousandths * fontPixels / 1000;
}

DiagramPictureSize MeasureDiagramPicture(const PipelineDiagram& diagram, const Simulator& sim) {
    const Layout layout = layOut(diagram, sim);
    double width = layout.gridWidth();
    // Hinted and substituted fonts run a little wider than the table's advances: room for that.
    for (const std::string& note : layout.notes)
        width = std::max(width, Margin + EstimatedTextWidth(note, FontPixels) * 1.05 + Margin);
    // Three rows and two notes give 22 + 60 + 8 + 34 + 6 = 130. The drawing steps down by the same
    // constants, so a new strip there must be added here too.
    const double height = HeaderHeight + double(diagram.rows().size()) * RowHeight + LegendGap +
                          double(layout.notes.size()) * LineHeight + Margin;
    // Rounded up so that a fraction of a pixel is not cut off at the right or bottom.
    return {std::ceil(width), std::ceil(height)};
}

void DrawDiagramPicture(const PipelineDiagram& diagram, const Simulator& sim, Painter& painter, double shrink) {
    const Layout layout = layOut(diagram, sim);
    const DiagramPictureSize size = MeasureDiagramPicture(diagram, sim);
    // The text scale is put back by hand in the last statement, so a return added in between would
    // have to do it as well.
    const double savedScale = painter.textScale();
    painter.setTextScale(DiagramTextScale * shrink);
    SavedPainterState saved(painter);
    painter.setLineWidth(1);
    const bool simple = diagram.layout() == LayoutKind::Simple;
    const uint64_t current = diagram.cycle(), kept = diagram.firstCycle();
    const auto rows = diagram.rows();
    const double labelWidth = layout.labelWidth;
    const double gridHeight = HeaderHeight + double(rows.size()) * RowHeight;
    // The subtraction is unsigned: c must not be below kept, which is why the loops over cycles
    // start at kept or later.
    auto cellX = [&](uint64_t c) { return labelWidth + double(c - kept) * CellWidth; };
    auto rowY = [&](size_t r) { return HeaderHeight + double(r) * RowHeight; };

    fillRect(painter, 0, 0, size.width, size.height, Background);
    // Painted before the cells so that it shows only around them and in empty places; the header
    // later covers its top.
    fillRect(painter, cellX(current), 0, CellWidth, gridHeight, CurrentColumn);

    for (size_t r = 0; r < rows.size(); ++r) {
        const DiagramRow& row = rows[r];
        const Colour fill = sim.view().colours[row.colour];
        // In the simple layout a row has nothing after its fetch cycle, so it ends there instead
        // of at its last cycle.
        const uint64_t to = std::min(current, simple ? row.fetchCycle : row.lastCycle());
        for (uint64_t c = std::max(kept, row.firstCycle()); c <= to; ++c) {
            const DiagramCell cell = diagram.CellAt(r, c);
            // A negative stage means the row has nothing in this cycle, and the background stays
            // visible.
            if (cell.stage < 0) continue;
            // One pixel is left free on each side: a cell is 42 by 18, two pixels from its
            // neighbour.
            const double x = cellX(c) + 1, y = rowY(r) + 1, w = CellWidth - 2, h = RowHeight - 2;
            std::string text = simple ? std::to_string(cell.passes) + "/7" : std::string(StageName(cell.stage));
            if (cell.mark == CellMark::Hazard) text += "!";
            Colour ink = textOn(fill);
            // These branches choose the fill only. Hazard and flushed cells take the last one and
            // get their frame or stroke after the text, so that it lies on top.
            if (cell.mark == CellMark::Bubble) {
                fillRect(painter, x, y, w, h, BubbleFill);
                dashedRect(painter, x, y, w, h, fill);
                text = "(" + text + ")";
                ink = BubbleText;
            } else if (cell.mark == CellMark::Stall) {
                // The stage again, paler and dashed: held there by a stall.
                fillRect(painter, x, y, w, h, lightness(fill, 140));
                dashedRect(painter, x, y, w, h, lightness(fill, 60));
                ink = textOn(lightness(fill, 140));
            } else {
                fillRect(painter, x, y, w, h, fill);
                outlineRect(painter, x, y, w, h, lightness(fill, 70), 1);
            }
            // Measured after "!" or the brackets were added. Text wider than the cell gives a
            // negative offset and sticks out evenly on both sides.
            textIn(painter, x + (w - EstimatedTextWidth(text, FontPixels)) / 2, y, h, text, ink);
            if (cell.mark == CellMark::Hazard) outlineRect(painter, x, y, w, h, HazardEdge, 2);
            // Struck through, as the caption on the drawing is in this cycle.
            if (cell.mark == CellMark::Flushed) line(painter, x + 3, y + h / 2, x + w - 3, y + h / 2, ink, 2);
        }
    }

    // The header of cycle numbers.
    fillRect(painter, 0, 0, layout.gridWidth(), HeaderHeight, HeaderBackground);
    // Enough for the 20 digits of the largest 64-bit number and the terminator; the address labels
    // reuse it.
    char number[24];
    for (uint64_t c = kept; c <= current; ++c) {
        std::snprintf(number, sizeof number, "%llu", static_cast<unsigned long long>(c));
        const double x = cellX(c);
        if (c == current) fillRect(painter, x, 0, CellWidth, HeaderHeight, CurrentEdge);
        textIn(painter, x + (CellWidth - EstimatedTextWidth(number, FontPixels)) / 2, 0, HeaderHeight, number,
               c == current ? White : Black);
    }

    // Addresses and instructions.
    textIn(painter, 6, 0, HeaderHeight, "addr  instruction", Black);
    textIn(painter, labelWidth - EstimatedTextWidth("cycle", FontPixels) - 6, 0, HeaderHeight, "cycle", Black);
    for (size_t r = 0; r < rows.size(); ++r) {
        const DiagramRow& row = rows[r];
        std::snprintf(number, sizeof number, "%llu", static_cast<unsigned long long>(row.address));
        // Right-aligned to end at x = 40, so the digits of all rows line up; three digits start at
        // about 20.
        textIn(painter, 40 - EstimatedTextWidth(number, FontPixels), rowY(r), RowHeight, number, Black);
        if (sim.breakpoints().Has(row.address)) painter.disc(9, rowY(r) + RowHeight / 2, 6, Breakpoint);
        // A swatch in the row's colour ties the label to its cells.
        fillRect(painter, 46, rowY(r) + 5, 8, RowHeight - 10, sim.view().colours[row.colour]);
        textIn(painter, 60, rowY(r), RowHeight, RowText(row, sim), Black);
    }
    // Half a pixel in, a line one pixel wide fills one column of pixels instead of straddling two.
    line(painter, labelWidth - 0.5, 0, labelWidth - 0.5, gridHeight, Grid, 1);
    line(painter, 0, HeaderHeight - 0.5, layout.gridWidth(), HeaderHeight - 0.5, Grid, 1);

    // The legend, the wrong values used and the run's figures.
    double y = gridHeight + LegendGap;
    // Drawn in the order layOut collected them, one LineHeight each, as the measured height
    // assumes.
    for (const std::string& note : layout.notes) {
        textIn(painter, Margin, y, LineHeight, note, Black);
        y += LineHeight;
    }
    painter.setTextScale(savedScale);
}
