// The simulator page: Step and Reset, the three state lists and the canvas.
#include <algorithm>
#include <iostream>
#include <string_view>

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include "sim/Simulator.h"
#include "ui/EditorPage.h"
#include "ui/ExplanationPanel.h"
#include "ui/Ids.h"
#include "ui/MyDatalist.h"
#include "ui/MyFrame.h"
#include "ui/MyGLCanvas.h"
#include "ui/PracticePanel.h"
#include "ui/ReadoutLine.h"
#include "ui/ViewControls.h"

// Builds the page from the outside in: the page holds simulatorSplitter, with leftPanel on one
// side and drawingColumn on the other; the column holds diagramSplitter, then drawingBox,
// drawingPane and the canvas. The order matters where one part is handed to another: the simulator
// must exist before the canvas and the explanation panel, which take a reference to it, and the
// canvas before it is given the readout line.
void MyFrame::BuildSimulatorPage(wxNotebook* notebook) {
    Settings& settings = settingsStore;
    auto* page =
        new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    simulatorSplitter =
        new wxSplitterWindow(page, ids::SimulatorSplitter, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter");

    // Scroll bars, so a zoomed drawing larger than the pane can be scrolled (with style 0 GTK gives none).
    // The drawing with the inspector line under it.
    drawingColumn = new wxPanel(simulatorSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "drawing");
    // The drawing and its readout line over the docked pipeline diagram, when it is shown.
    diagramSplitter = new wxSplitterWindow(drawingColumn, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxSP_3D | wxSP_LIVE_UPDATE, "diagramSplitter");
    auto* drawingBox =
        new wxPanel(diagramSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "drawingBox");
    drawingPane =
        new wxScrolledWindow(drawingBox, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, "GLWindow");
    drawingPane->SetMinSize(wxSize(400, 200));
    // SashWithin reads the column's minimum width to limit the sash, so the column has to repeat
    // the pane's 400 pixels.
    drawingColumn->SetMinSize(drawingPane->GetMinSize());
    drawingPane->SetScrollRate(5, 5);

    leftPanel = new wxPanel(simulatorSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    leftPanel->SetMinSize(wxSize(213, 450));
    auto* leftSizer = new wxBoxSizer(wxVERTICAL);
    leftPanel->SetSizer(leftSizer);

    auto* stepButton =
        new wxButton(leftPanel, ids::Step, "&Step", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    auto* resetButton = new wxButton(leftPanel, ids::Reset, "&Reset", wxDefaultPosition, wxDefaultSize, 0,
                                     wxDefaultValidator, "button");
    leftSizer->Add(stepButton, 0, wxEXPAND | wxALL, 0);
    leftSizer->Add(resetButton, 0, wxEXPAND | wxALL, 0);
    BuildLectureControls(leftPanel, leftSizer);

    // The notebook is the last item in leftSizer and the one that stretches. ViewControls inserts
    // its diagram button just before the last item, so anything added after the notebook would
    // move that button below the lists.
    auto* listBook = new wxNotebook(leftPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    leftSizer->Add(listBook, 1, wxEXPAND | wxALL, 3);

    // One row for each list: its key, tab label, address distance between rows, row count and
    // column title. With a step of 4 and 512 rows, the instruction list covers addresses 0 to
    // 2044.
    struct ListRow {
        int key;
        const char* tab;
        int step;
        int rows;
        const char* title;
    };
    static constexpr ListRow listTable[] = {{ids::InstructionList, "&Instructions", 4, 512, "Instr."},
                                            {ids::RegisterList, "&Registers", 1, 32, "Addr."},
                                            {ids::DataList, "&Data", 1, 512, "Addr."}};
    for (const ListRow& row : listTable) {
        auto* tabPage = new wxPanel(listBook);
        listBook->AddPage(tabPage, row.tab, row.key == ids::InstructionList);
        auto* list = new MyDatalist(row.step, row.rows, row.title, tabPage, row.key);
        // The key serves as control id, as index into lists and, in RefreshLists, as the argument
        // to MemoryAt, so the three ids must remain valid indices of lists.
        lists[row.key] = list;
        auto* tabSizer = new wxBoxSizer(wxVERTICAL);
        tabSizer->Add(list, 1, wxEXPAND | wxALL, 3);
        tabPage->SetSizer(tabSizer);
    }

    simulator = std::make_unique<Simulator>(view);
    simulator->SetDiagnostics([](std::string_view line) { std::cout << line << '\n' << std::flush; });
    simulator->ResetLayout();

    canvas = new MyGLCanvas(*simulator, drawingPane, this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "GLCanvas");
    auto* drawingSizer = new wxBoxSizer(wxHORIZONTAL);
    drawingSizer->Add(canvas, 1, wxEXPAND | wxALL, 0);
    drawingPane->SetSizer(drawingSizer);
    readoutLine = new ReadoutLine(drawingBox);
    canvas->SetReadoutLine(readoutLine);
    auto* boxSizer = new wxBoxSizer(wxVERTICAL);
    boxSizer->Add(drawingPane, 1, wxEXPAND);
    boxSizer->Add(readoutLine, 0, wxEXPAND);
    drawingBox->SetSizer(boxSizer);
    diagramSplitter->SetMinimumPaneSize(60);
    // With gravity 1.0 the upper part takes the whole change when the column is resized, and a
    // docked diagram keeps its height.
    diagramSplitter->SetSashGravity(1.0);
    // The splitter starts with one window; ViewControls splits it when the docked diagram is
    // shown.
    diagramSplitter->Initialize(drawingBox);
    // Under the drawing: what every stage does, in words.
    explanationPanel = new ExplanationPanel(drawingColumn, *simulator);
    auto* columnSizer = new wxBoxSizer(wxVERTICAL);
    columnSizer->Add(diagramSplitter, 1, wxEXPAND);
    columnSizer->Add(explanationPanel, 0, wxEXPAND);
    drawingColumn->SetSizer(columnSizer);

    simulatorSplitter->SetMinimumPaneSize(20);
    simulatorSplitter->SplitVertically(
        leftPanel, drawingColumn,
        SashWithin(*simulatorSplitter, *leftPanel, *drawingColumn, settings.GetInt(setting::SimulatorSashPos)));
    // The splitter settles on its width after the sash was placed: the columns follow the pane.
    leftPanel->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (sashesRestored) FitListColumns(event.GetSize().x);
    });

    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    pageSizer->Add(simulatorSplitter, 1, wxEXPAND | wxALL, 0);
    page->SetSizer(pageSizer);
    notebook->AddPage(page, "&Simulator", true);
    BindPresentationKeys(page);
    BindBreakpoints();
}

// Brings the lists up to the simulator's state. Register and data values are refreshed on each
// call, but instruction texts only when rebuild is true, so a change to the program or to the way
// instructions are written needs RefreshLists(true). Instruction colours are redone either way.
void MyFrame::RefreshLists(bool rebuild) {
    const NumberFormat format = view.options.numberFormat;
    for (int key = 0; key < int(lists.size()); ++key) {
        MyDatalist* list = lists[size_t(key)];
        if (rebuild) list->Rebuild();
        // The memory pointer can be null; the readers below then show 0 for each address.
        const Memory* memory = simulator->MemoryAt(key);
        if (key != ids::InstructionList) {
            list->UpdateValues(format, [memory](uint64_t a) { return memory ? memory->Read(a) : 0; });
            // Marks are chosen by address, so the list asks the simulator about each address under
            // this list's key.
            list->MarkWritten([this, key](uint64_t a) { return simulator->WrittenInLastStep(key, a); });
        } else if (rebuild) {
            std::vector<wxString> texts(list->rows);
            const bool fields = view.options.showInstructionsInFields;
            for (int i = 0; i < list->rows; ++i) {
                uint64_t a = uint64_t(list->AddressOf(i));
                // The fields form is asked of the simulator by address; the other form is the
                // stored word put through the chosen number format.
                std::string text = fields ? simulator->InstructionFieldsText(a)
                                          : FormatValue(memory ? memory->Read(a) : 0, true, false, format);
                texts[i] = wxString::FromUTF8(text);
            }
            list->SetValueTexts(std::move(texts));
        }
    }
    ColourInstructionRows();
    if (viewControls) viewControls->Follow();
}

// Passes the selected row to the simulator first, because the colours are read from it afterwards.
// Row i of the list and line i of the editor get the same colour.
void MyFrame::ColourInstructionRows() {
    MyDatalist* list = lists[ids::InstructionList];
    const int selected = list->selectedAddress();
    // With no selection the address is negative. It is raised to 0 before the unsigned conversion,
    // and the false flag says that this 0 is not a choice.
    simulator->SelectInstruction(uint64_t(std::max(selected, 0)), selected >= 0);

    // The program text keeps its colours between steps; a line is restyled only when
    // its colour changed or the text is no longer the one that was coloured.
    if (editorPage) editorPage->BeginLineColours();
    for (int i = 0; i < list->rows; ++i) {
        Rgba colour = simulator->InstructionColour(uint64_t(list->AddressOf(i)));
        list->SetRowColour(i, colour);
        if (editorPage) editorPage->ColourLine(i, colour);
    }
}

// Works in two directions, depending on sashesRestored. The first time it places both sashes from
// the settings; after that it reads where they are and stores the ones the user dragged. Either
// way the list columns are then fitted to the positions.
void MyFrame::ArrangePanes() {
    Settings& settings = settingsStore;
    // While the left panel is hidden the simulator splitter has no sash, so its position must not
    // be read or stored.
    if (!shownOnce || !settings.GetBool(setting::ShowLeftPanel)) return;
    int s, e;
    if (sashesRestored) {
        s = simulatorSplitter->GetSashPosition();
        e = editorPage->splitter()->GetSashPosition();
        // Only what the user set is kept: a position the splitter chose itself (the
        // stored one clamped to a pane's minimum, or moved by a resize) is shown but
        // not stored.
        if (editorPage->sashDragged()) settings.SetInt(setting::EditorSashPos, e);
        if (simulatorSashDragged) settings.SetInt(setting::SimulatorSashPos, s);
        // Both drag marks are cleared once used; otherwise a later move by the splitter itself
        // would be stored as the user's.
        simulatorSashDragged = false;
        editorPage->ForgetSashDrag();
        SaveSettings();
    } else {
        s = SashWithin(*simulatorSplitter, *leftPanel, *drawingColumn, settings.GetInt(setting::SimulatorSashPos));
        wxSplitterWindow& editorSplitter = *editorPage->splitter();
        e = SashWithin(editorSplitter, *editorSplitter.GetWindow1(), *editorSplitter.GetWindow2(),
                       settings.GetInt(setting::EditorSashPos));
        simulatorSplitter->SetSashPosition(s, true);
        editorSplitter.SetSashPosition(e, true);
    }
    FitListColumns(s);
    editorPage->FitDataColumn(e);
    sashesRestored = true;
}

// Gives the value column what the address column and a 30-pixel allowance leave, but at least 20
// pixels: a pane 213 wide gives 213 - 45 - 30 = 138.
void MyFrame::FitListColumns(int paneWidth) {
    for (MyDatalist* list : lists) {
        if (!list) continue;
        list->SetColumnWidth(0, 45);
        list->SetColumnWidth(1, std::max(paneWidth - list->GetColumnWidth(0) - 30, 20));
    }
}

// Limits a wanted sash position so that both panes keep their minimum widths. On a display 1920
// wide, with a sash of 5 and a right minimum of 400, the highest position is 1515, so 1800 becomes
// 1515. The left minimum is applied last and wins when both cannot fit.
int MyFrame::SashWithin(const wxSplitterWindow& splitter, const wxWindow& left, const wxWindow& right, int position) {
    // The splitter's own width is not final until the window manager has sized the frame
    // (maximised); it keeps the panes' minimum widths itself once it is.
    const int high = wxGetDisplaySize().x - splitter.GetSashSize() - right.GetMinSize().x;
    return std::max(left.GetMinSize().x, std::min(position, high));
}

// Clearing the flag makes ArrangePanes apply the stored positions instead of storing the present
// ones.
void MyFrame::RestorePanes() {
    sashesRestored = false;
    ArrangePanes();
}

// With toggle set the panel changes state whatever show says; without it, show is the wanted state
// and a call that already matches changes nothing.
void MyFrame::ShowLeftPanel(bool show, bool toggle) {
    Settings& settings = settingsStore;
    if (simulatorSplitter->IsSplit()) {
        if (!show || toggle) {
            // Unsplit only hides the panel; it remains a child of the splitter and can be split in
            // again.
            simulatorSplitter->Unsplit(leftPanel);
            settings.SetBool(setting::ShowLeftPanel, false);
        }
    } else if (show || toggle) {
        simulatorSplitter->SplitVertically(
            leftPanel, drawingColumn,
            SashWithin(*simulatorSplitter, *leftPanel, *drawingColumn, settings.GetInt(setting::SimulatorSashPos)));
        settings.SetBool(setting::ShowLeftPanel, true);
    }
    // The setting has to be written before this call, since ArrangePanes returns early when it
    // says the panel is hidden.
    ArrangePanes();
    SaveSettings();
}

// The practice panel is told before the simulator moves, while the old state can still be read;
// its Follow comes afterwards through ShowNewState.
void MyFrame::StepOnce() {
    Play(false);
    if (practicePanel) practicePanel->BeforeStep();
    simulator->Step();
    ShowNewState();
}

// The lists go first because refreshing them also passes the selected instruction to the
// simulator, which the canvas then draws.
void MyFrame::ShowNewState() {
    RefreshLists(false);
    if (practicePanel) practicePanel->Follow();
    canvas->Render();
}

void MyFrame::OnStep(wxCommandEvent&) { StepOnce(); }

void MyFrame::OnReset(wxCommandEvent&) {
    Play(false);
    // The grid's values are the program's initial data already: each edit is kept at once.
    simulator->ResetLayout();
    ShowNewState();
}

void MyFrame::OnSashChanged(wxSplitterEvent&) { ArrangePanes(); }

// Address 20 with a step of 4 selects row 5. An address past the last row, such as 2048 with 512
// rows, leaves the selection as it was.
void MyFrame::SelectInstructionRow(uint64_t address) {
    MyDatalist& list = *lists[ids::InstructionList];
    const long row = long(address / uint64_t(list.step));
    if (row < 0 || row >= list.rows) return;
    list.SelectRow(row);
    list.EnsureVisible(row);
}

// Only the drawing is repainted here; row colours wait for the next RefreshLists.
void MyFrame::OnInstructionSelected(wxListEvent&) {
    const int selected = lists[ids::InstructionList]->selectedAddress();
    simulator->SelectInstruction(uint64_t(std::max(selected, 0)), selected >= 0);
    canvas->Render();
}

void MyFrame::ShowParsedProgram() {
    // A new program is coloured from its first step, whatever row the old one had selected.
    SelectInstructionRow(0);
    canvas->Render();
    // The rebuild is needed because a plain refresh leaves the old program's instruction texts in
    // the list.
    RefreshLists(true);
}
