/*
 * Builds the docked view of the pipeline diagram and keeps its texts in step with the model. The
 * grid is drawn by a DiagramPanel; the texts around it are plain labels in one sizer. Follow reads
 * the model after a change, refreshes the labels and then passes the call on to the grid. SetScale
 * changes grid and labels together and ends in WrapLegend, which also runs when the pane's width
 * changes.
 */
#include "ui/DiagramPane.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "sim/DiagramDrawing.h"
#include "sim/Hazards.h"
#include "sim/PipelineDiagram.h"
#include "ui/DiagramWindow.h"

DiagramPane::DiagramPane(wxWindow* parent, const PipelineDiagram& diagram, const Simulator& simulator)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "diagramPane"),
      diagram(diagram) {
    panel = new DiagramPanel(this, diagram, simulator);
    figuresLine = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "runFigures");
    // The unscaled font is kept, so SetScale starts from it each time and repeated calls do not
    // add up.
    noteFont = figuresLine->GetFont();
    undock = new wxButton(this, wxID_ANY, "Open in a &Window", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                          "undockDiagram");
    legendText = new wxStaticText(this, wxID_ANY, DiagramMarksLegend, wxDefaultPosition, wxDefaultSize, 0, "legend");
    droppedNote = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "droppedCycles");
    droppedNote->Hide();
    divergedNote = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "divergedCycle");
    divergedNote->Hide();
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(figuresLine, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    line->Add(undock, 0, wxALL, 2);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(droppedNote, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);
    sizer->Add(panel, 1, wxEXPAND);
    sizer->Add(divergedNote, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    sizer->Add(line, 0, wxEXPAND);
    sizer->Add(legendText, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    SetSizer(sizer);
    undock->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (onUndock) onUndock();
    });
    // The legend takes as many lines as the pane's width asks for.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        // Wrapping ends in Layout, so it is put off until this size event has been handled.
        if (event.GetSize().x != wrappedAt) CallAfter([this] { WrapLegend(); });
    });
}

void DiagramPane::WrapLegend() {
    const int width = GetClientSize().x;
    if (width <= 0 || width == wrappedAt) return;
    wrappedAt = width;
    // Wrap writes line breaks into the label, so the full text is put back before wrapping to a
    // new width.
    legendText->SetLabel(DiagramMarksLegend);
    // The 8 pixels are the sizer's border of 4 on either side.
    legendText->Wrap(width - 8);
    // GTK's own measure of the label lags behind a new font; the text's extent in it is exact.
    wxClientDC dc(legendText);
    dc.SetFont(legendText->GetFont());
    legendText->SetMinSize(wxSize(-1, dc.GetMultiLineTextExtent(legendText->GetLabel()).y));
    Layout();
}

void DiagramPane::Follow() {
    // Relabelled only when they change: a step neither builds their text nor lays the pane out.
    if (diagram.firstCycle() != notedCycle || diagram.diverged() != notedDiverged) {
        notedCycle = diagram.firstCycle();
        notedDiverged = diagram.diverged();
        const wxString dropped = wxString::FromUTF8(DroppedCyclesNote(diagram));
        droppedNote->SetLabel(dropped);
        droppedNote->Show(!dropped.empty());
        divergedNote->SetLabel(notedDiverged != 0 ? wxString::FromUTF8(DivergedSentence(notedDiverged)) : wxString());
        divergedNote->Show(notedDiverged != 0);
        Layout();
    }
    char figures[160];
    const size_t length = FormatRunFigures(diagram.figures(), figures, sizeof figures);
    figuresLine->SetLabel(wxString::FromUTF8(figures, length));
    // The grid comes last: it scrolls by its client size, which the Layout above may just have
    // changed.
    panel->Follow();
}

void DiagramPane::SetScale(double textScale, double zoom) {
    panel->SetScale(textScale, zoom);
    const wxFont font = noteFont.Scaled(float(textScale * zoom));
    for (wxStaticText* text : {figuresLine, legendText, droppedNote, divergedNote}) text->SetFont(font);
    // The width is the same but the font is not; -1 gets WrapLegend past its early return.
    wrappedAt = -1;
    WrapLegend();
}

int DiagramPane::NaturalHeight() const {
    // Header, five rows, two text lines and the legend as now wrapped, all at the current scale,
    // plus 24 pixels for borders and the button.
    return panel->headerHeight() + 5 * panel->rowHeight() + 2 * figuresLine->GetCharHeight() +
           legendText->GetBestSize().y + 24;
}
