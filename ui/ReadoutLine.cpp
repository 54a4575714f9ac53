/*
 * Shows one text under the drawing, either what is at a given world point or a grey hint. ShowAt
 * and ShowHint both pass through Take, which stores the text, adjusts the font and asks for a
 * repaint; OnPaint later wraps the stored copy. Unchanged text at an unchanged scale causes no
 * repaint.
 */
#include "ui/ReadoutLine.h"

#include <vector>

#include <wx/dcclient.h>
#include <wx/settings.h>

namespace {
constexpr int Margin = 4;
// Room for two lines: the longest (a pipeline register's) wraps once in a narrow pane.
constexpr int Lines = 2;
}  // namespace

ReadoutLine::ReadoutLine(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE, "readout") {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    // wxWidgets leaves the background to the paint handler in this style, so OnPaint must clear
    // the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ReadoutLine::OnPaint, this);
    ShowHint(1.0);
}

void ReadoutLine::ShowAt(const Simulator& sim, int x, int y, const DisplayOptions& options, double textScale) {
    const std::string_view line = readout.LineAt(sim, x, y, options);
    if (line.empty())
        ShowHint(textScale);
    else
        Take(line, textScale);
}

void ReadoutLine::ShowHint(double textScale) {
    if (hint && shown == Readout::Hint && scale == textScale) return;
    Take(Readout::Hint, textScale);
    // Set after Take, which clears it. Refresh only queues the painting, so OnPaint already sees
    // the new value.
    hint = true;
}

void ReadoutLine::Take(std::string_view line, double textScale) {
    const bool sameScale = scale == textScale;
    if (sameScale && !hint && shown == line) return;
    hint = false;
    shown.assign(line);  // keeps its room: a move over the drawing allocates once
    if (!sameScale) {
        scale = textScale;
        SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Scaled(float(scale)));
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        // The height depends on the font alone, so the parent is laid out again only when the
        // scale changes. A character height of 17 gives 42.
        const int height = dc.GetCharHeight() * Lines + 2 * Margin;
        SetMinSize(wxSize(-1, height));
        if (GetParent()) GetParent()->Layout();
    }
    Refresh(false);
}

void ReadoutLine::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
    dc.DrawLine(0, 0, GetClientSize().x, 0);
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(hint ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_WINDOWTEXT));
    // Wrapped at spaces to the width; what does not fit in the lines is cut.
    const wxString text = wxString::FromUTF8(shown);
    const int room = std::max(GetClientSize().x - 2 * Margin, 20);
    wxArrayInt widths;
    dc.GetPartialTextExtents(text, widths);
    size_t start = 0;
    int y = Margin;
    for (int line = 0; line < Lines && start < text.size(); ++line) {
        // The widths count from the start of the text, so the part already drawn is subtracted:
        // 300 less 120 leaves 180 for this line.
        const int offset = start > 0 ? widths[start - 1] : 0;
        size_t end = start;
        // Between two values where one fits, else at any space.
        size_t lastSpace = wxString::npos, lastComma = wxString::npos;
        while (end < text.size() && widths[end] - offset <= room) {
            if (text[end] == ' ') {
                lastSpace = end;
                if (end > 0 && text[end - 1] == ',') lastComma = end;
            }
            ++end;
        }
        // If "PC 4, next 8" fits up to the space after "next", the break still goes after the
        // comma, leaving "next 8" for the second line.
        const size_t cut = lastComma != wxString::npos ? lastComma : lastSpace;
        // The last line is not moved back to a space; it keeps the characters that fit.
        if (end < text.size() && cut != wxString::npos && cut > start && line + 1 < Lines) end = cut;
        dc.DrawText(text.Mid(start, end - start), Margin, y);
        y += dc.GetCharHeight();
        start = end;
        while (start < text.size() && text[start] == ' ') ++start;
    }
}
