/*
 * Draws a simulator's explanation lines as wrapped text with colour squares. Follow fetches the
 * lines, Arrange breaks them into rows for the current width and font, and OnPaint draws the
 * stored rows without measuring again. A row refers to its line by index, so the rows must be
 * rebuilt whenever the explanation changes, as Follow does before it asks for a repaint.
 */
#include "ui/ExplanationPanel.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "sim/Simulator.h"

namespace {

constexpr int Margin = 6;
constexpr int MinimumWidth = 100;

}  // namespace

ExplanationPanel::ExplanationPanel(wxWindow* parent, const Simulator& sim)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE, WindowName),
      sim(sim) {
    // wxAutoBufferedPaintDC needs this style; the background is then not erased beforehand, so
    // OnPaint clears the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ExplanationPanel::OnPaint, this);
    Bind(wxEVT_SIZE, &ExplanationPanel::OnSize, this);
    Follow();
}

// Scales the system font afresh on each call, so successive scales do not multiply. The fractional
// size keeps small steps: 10 points at 1.25 give 12.5.
wxFont ExplanationPanel::TextFont() const {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetFractionalPointSize(font.GetFractionalPointSize() * textScale);
    return font;
}

void ExplanationPanel::Follow() {
    ExplainStages(sim, explanation);
    SetLabel(Text());
    arrangedWidth = -1;
    Arrange();
    Refresh();
}

void ExplanationPanel::SetTextScale(double scale) {
    if (scale == textScale) return;
    textScale = scale;
    arrangedWidth = -1;
    Arrange();
    Refresh();
}

wxString ExplanationPanel::Text() const {
    wxString text;
    for (const ExplanationLine& line : explanation.lines) {
        if (!text.empty()) text += '\n';
        text += wxString::FromUTF8(line.text().data(), line.text().size());
    }
    return text;
}

void ExplanationPanel::Arrange() {
    wxClientDC dc(this);
    dc.SetFont(TextFont());
    rowHeight = dc.GetCharHeight() + 2;
    const int swatch = rowHeight;
    const int width = GetClientSize().x;
    // What the two margins and the swatch column leave: a width of 300 with rows of 20 gives 300 -
    // 12 - 20 = 268. The floor of 50 keeps the room positive while the panel is still tiny.
    const int room = std::max(width - 2 * Margin - swatch, 50);
    rows.clear();
    for (int l = 0; l < int(explanation.lines.size()); ++l) {
        const std::string_view text = explanation.lines[size_t(l)].text();
        wxString rest = wxString::FromUTF8(text.data(), text.size());
        bool first = true;
        // Word by word: as much as fits on a row, the rest on the next, indented under the text.
        while (!rest.empty()) {
            size_t cut = rest.size();
            if (dc.GetTextExtent(rest).x > room) {
                size_t fits = 0;
                // Keeps the last space whose prefix still fits, and stops at the first prefix that
                // is too wide.
                for (size_t space = rest.find(' '); space != wxString::npos; space = rest.find(' ', space + 1)) {
                    if (dc.GetTextExtent(rest.substr(0, space)).x > room) break;
                    fits = space;
                }
                // When not even the first word fits, the remaining text stays whole on one row.
                cut = fits > 0 ? fits : rest.size();
            }
            rows.push_back({l, first, rest.substr(0, cut)});
            // The + 1 drops the space at the break, so the next row does not start with it.
            rest = cut < rest.size() ? rest.substr(cut + 1) : wxString();
            first = false;
        }
    }
    arrangedWidth = width;
    // Three rows of 20 need 3 * 20 + 12 = 72. The parent is laid out again only when this height
    // changes.
    const int height = int(rows.size()) * rowHeight + 2 * Margin;
    if (GetMinSize().y != height) {
        // A width of its own, or the panel's best width would be its current one and the
        // frame could not shrink: the rows wrap to whatever width it gets.
        SetMinSize(wxSize(MinimumWidth, height));
        if (GetParent()) GetParent()->Layout();
    }
}

void ExplanationPanel::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (GetClientSize().x != arrangedWidth) {
        // Laying out the parent from within its own size event would recurse.
        CallAfter([this] {
            // Asked again because an earlier queued call may have wrapped the rows to this width
            // already.
            if (GetClientSize().x != arrangedWidth) Arrange();
            Refresh();
        });
    }
}

void ExplanationPanel::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const ColourTable& colours = sim.view().colours;
    auto toWx = [](const Colour& c) {
        // Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 128, not 127.
        return wxColour(static_cast<unsigned char>(c.r * 255 + 0.5f), static_cast<unsigned char>(c.g * 255 + 0.5f),
                        static_cast<unsigned char>(c.b * 255 + 0.5f));
    };
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    dc.SetFont(TextFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    const int swatch = rowHeight;
    int y = Margin;
    for (const Row& row : rows) {
        const ExplanationLine& line = explanation.lines[size_t(row.line)];
        if (row.first && line.colour != ColourKey::Text) {
            // The instruction's colour, as its wires have it, in a square before its line.
            dc.SetPen(wxPen(toWx(colours[ColourKey::Border])));
            dc.SetBrush(wxBrush(toWx(colours[line.colour])));
            // With rows of 20 the square is 14 wide and ends 6 before the text.
            dc.DrawRectangle(Margin, y + 3, swatch - 6, swatch - 6);
        }
        dc.DrawText(row.text, Margin + swatch, y);
        y += rowHeight;
    }
}
