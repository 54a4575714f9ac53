// The inspector line under the drawing: what the core's inspector says about the part
// or wire under the mouse, in the window's font at the chosen text size.
#pragma once

#include <string>
#include <string_view>

#include <wx/panel.h>

#include "sim/Readout.h"

class Simulator;

class ReadoutLine : public wxPanel {
public:
    explicit ReadoutLine(wxWindow* parent);

    // The line for world point (x, y) of the drawing; the hint over empty space.
    void ShowAt(const Simulator& sim, int x, int y, const DisplayOptions& options, double textScale);
    // Another text in the line's place (practice hides an asked value).
    void ShowText(std::string_view line, double textScale) { Take(line, textScale); }
    // The hint: the mouse is not on the drawing.
    void ShowHint(double textScale);
    // What the line says now (the hint included).
    const std::string& text() const { return shown; }
    bool showsHint() const { return hint; }

private:
    void Take(std::string_view line, double textScale);
    void OnPaint(wxPaintEvent& event);

    Readout readout;
    std::string shown;
    bool hint = true;
    double scale = 0;
};
