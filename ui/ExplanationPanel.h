// The panel under the drawing that says in words what every stage does in this cycle: the
// core's stage sentences (sim/Explanation.h), each after a square in its instruction's colour,
// at the view's text size, wrapped to the panel's width.
#pragma once

#include <array>
#include <vector>

#include <wx/panel.h>

#include "sim/Explanation.h"

class Simulator;

class ExplanationPanel : public wxPanel {
public:
    static constexpr const char* WindowName = "ExplanationPanel";
    ExplanationPanel(wxWindow* parent, const Simulator& sim);

    // Reads the sentences again (after a step, a reset, a new number format) and repaints.
    void Follow();
    // Text at this multiple of the normal size (the Layout menu's Text Size).
    void SetTextScale(double scale);

    // The five lines as shown, one per line (the tests read them).
    wxString Text() const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    // Breaks the lines at the current width and asks for the height they take.
    void Arrange();
    wxFont TextFont() const;

    const Simulator& sim;
    Explanation explanation;
    double textScale = 1.0;
    // Each shown row: the line it belongs to and its text (a line wraps onto more rows).
    struct Row {
        int line;
        bool first;
        wxString text;
    };
    std::vector<Row> rows;
    int rowHeight = 0;
    int arrangedWidth = -1;
};
