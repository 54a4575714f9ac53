// The editor page: program text, assembler messages and the initial-data grid.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "asm/DataWord.h"
#include "asm/Sizes.h"
#include "sim/ProgramNotices.h"
#include "sim/Simulator.h"
#include "ui/EditorPage.h"
#include "ui/ExampleMenu.h"
#include "ui/FileWrites.h"
#include "ui/FrameServices.h"
#include "ui/Ids.h"

namespace {

constexpr int DataRows = int(DataWords);

constexpr int MaxMessages = 500;
constexpr size_t StageColouredLines = 512;  // the rows of the instruction list

}  // namespace

EditorPage::EditorPage(wxNotebook* notebook, FrameServices& services)
    : frame(services), loadFolder(ExamplesFolder(wxGetCwd(), InstalledDataFolder())) {
    const long paneStyle = wxTAB_TRAVERSAL | wxNO_BORDER;
    page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, paneStyle, "panel");
    auto* pageSizer = new wxBoxSizer(wxHORIZONTAL);
    editorSplitter =
        new wxSplitterWindow(page, ids::EditorSplitter, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter");
    pageSizer->Add(editorSplitter, 1, wxEXPAND | wxALL, 3);
    editorSplitter->SetMinimumPaneSize(20);

    // The stored sash is applied, kept within the window, once the window has its size (ArrangePanes).
    dataPane = new wxPanel(editorSplitter, wxID_ANY, wxDefaultPosition, wxSize(200, 300), paneStyle, "panel");
    auto* leftSizer = new wxBoxSizer(wxVERTICAL);
    dataPane->SetSizer(leftSizer);
    dataPane->SetMinSize(wxSize(200, 300));

    auto* right = new wxPanel(editorSplitter, wxID_ANY, wxDefaultPosition, wxSize(200, 300), paneStyle, "panel");
    auto* rightSizer = new wxBoxSizer(wxVERTICAL);
    right->SetSizer(rightSizer);
    right->SetMinSize(wxSize(200, 300));

    editorSplitter->SplitVertically(dataPane, right, 100);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (auto [id, label] : {std::pair{ids::LoadButton, "&Load"}, std::pair{ids::SaveButton, "&Save"},
                             std::pair{ids::ParseButton, "&Parse"}})
        buttons->Add(new wxButton(right, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button"),
                     1, wxEXPAND | wxALL, 0);
    rightSizer->Add(buttons, 0, wxEXPAND | wxALL, 3);
    // A sash as far right as it goes must leave Parse its width.
    right->SetMinSize(wxSize(std::max(200, buttons->GetMinSize().x + 6), 300));
    rightSizer->Add(
        new wxStaticText(right, wxID_ANY, "Instructions:", wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0,
        wxEXPAND | wxALL, 3);
    instructionsText = new wxTextCtrl(right, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                      wxTE_MULTILINE | wxTE_RICH2, wxDefaultValidator, "text");
    rightSizer->Add(instructionsText, 2, wxEXPAND | wxALL, 3);
    instructionsText->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        ++programEdits;
        event.Skip();
    });
    rightSizer->Add(new wxStaticText(right, wxID_ANY, "Messages:", wxDefaultPosition, wxDefaultSize, 0, "staticText"),
                    0, wxEXPAND | wxALL, 3);
    messagesText = new wxTextCtrl(right, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_RICH2,
                                  wxDefaultValidator, "text");
    rightSizer->Add(messagesText, 1, wxEXPAND | wxALL, 3);

    dataGrid = new wxGrid(dataPane, ids::DataGrid, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid");
    dataGrid->CreateGrid(DataRows, 1, wxGrid::wxGridSelectCells);
    dataGrid->SetColLabelValue(0, "Data");
    dataGrid->SetColFormatNumber(0);
    // The integer editor drops the characters it refuses while the user types
    // (1.5 would arrive as 15); a plain text editor hands over exactly what was
    // typed, and the synchronisation judges it as a whole.
    if (wxGridCellAttr* column = dataGrid->GetTable()->GetAttr(-1, 0, wxGridCellAttr::Col)) {
        column->SetEditor(new wxGridCellTextEditor);
        dataGrid->SetColAttr(0, column);
    }
    // wxGTK moves every child of the grid window when the grid scrolls, the hidden cell
    // editor too, and GTK refuses to place a hidden widget (a Gtk-CRITICAL at each wheel
    // notch): the editor's control goes once the edit is over and is made again for the next.
    dataGrid->Bind(wxEVT_GRID_EDITOR_HIDDEN, [this](wxGridEvent& event) {
        event.Skip();
        const int row = event.GetRow(), col = event.GetCol();
        page->CallAfter([this, row, col] {
            if (dataGrid->IsCellEditControlEnabled()) return;
            wxGridCellEditor* editor = dataGrid->GetCellEditor(row, col);
            editor->Destroy();
            editor->DecRef();
        });
    });
    // Return in an open editor would hide it and then scroll to the next row at once, moving
    // the hidden control (another Gtk-CRITICAL when that row is out of view): the value is
    // taken now, and the cursor moves once the control is gone.
    dataGrid->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers() ||
            !dataGrid->IsCellEditControlShown()) {
            event.Skip();
            return;
        }
        dataGrid->DisableCellEditControl();
        page->CallAfter([this] { dataGrid->MoveCursorDown(false); });
    });
    dataGrid->SetColSize(0, 240);
    dataGrid->SetRowLabelSize(43);
    for (int r = 0; r < DataRows; ++r) {
        dataGrid->SetCellValue(r, 0, "0");
        dataGrid->SetRowLabelValue(r, wxString::Format("%d", r));
    }
    dataGrid->EnableDragGridSize(false);
    dataGrid->EnableDragColSize(false);
    dataGrid->EnableDragRowSize(false);
    leftSizer->Add(
        new wxStaticText(dataPane, wxID_ANY, "Initial Memory Data:", wxDefaultPosition, wxDefaultSize, 0, "staticText"),
        0, wxEXPAND | wxALL, 3);
    leftSizer->Add(dataGrid, 2, wxEXPAND | wxALL, 3);
    dataPane->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (frame.panesRestored()) FitDataColumn(event.GetSize().x);
    });

    page->SetSizer(pageSizer);
    notebook->AddPage(page, "&Editor", false);

    page->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Load(); }, ids::LoadButton);
    page->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Save(); }, ids::SaveButton);
    page->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ParseEditorText(); }, ids::ParseButton);
    page->Bind(
        wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent&) { DataCellChanged(); }, ids::DataGrid);
    // The splitter reports a drag while it happens, and only a drag; a position it
    // settles on by itself arrives as a change alone.
    editorSplitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, [this](wxSplitterEvent& event) {
        sashWasDragged = true;
        event.Skip();
    });
}

void EditorPage::BeginLineColours() {
    if (programEdits != colouredEdits) {
        colouredEdits = programEdits;
        lineColours.assign(size_t(std::max(instructionsText->GetNumberOfLines(), 0)), Rgba{0, 0, 0, 0});
    }
    colouredStart = 0;
}

void EditorPage::ColourLine(int line, Rgba colour) {
    if (line >= int(lineColours.size())) return;
    const long length = instructionsText->GetLineLength(line);
    if (!(lineColours[size_t(line)] == colour)) {
        wxTextAttr style;
        style.SetBackgroundColour(wxColour(colour.r, colour.g, colour.b));
        instructionsText->SetStyle(colouredStart, colouredStart + length, style);
        lineColours[size_t(line)] = colour;
    }
    colouredStart += length + 1;
}

void EditorPage::FitDataColumn(int paneWidth) {
    // A small stored sash (the file may say anything) must not ask for a negative width.
    dataGrid->SetColSize(
        0, std::max(paneWidth - dataGrid->GetRowLabelSize() - 50, dataGrid->GetColMinimalAcceptableWidth()));
    dataGrid->ForceRefresh();
}

void EditorPage::SyncInitialData(bool fillGrid) {
    Memory* data = frame.simulation().MemoryAt(ids::DataList);
    if (!data) return;
    if (fillGrid) {
        for (int i = 0; i < DataRows; ++i) {
            int64_t v = frame.simulation().InitialData(uint64_t(i));
            data->Write(uint64_t(i), uint64_t(v));
            dataGrid->SetCellValue(i, 0,
                                   wxString::FromUTF8(FormatValue(uint64_t(v), false, false, NumberFormat::Decimal)));
        }
    }
    const std::vector<int64_t> words = GridWords();
    for (int i = 0; i < DataRows; ++i) {
        data->Write(uint64_t(i), uint64_t(words[size_t(i)]));
        frame.simulation().SetInitialData(uint64_t(i), words[size_t(i)]);
    }
}

std::vector<int64_t> EditorPage::GridWords() {
    std::vector<int64_t> words(static_cast<size_t>(DataRows), 0);
    for (int i = 0; i < DataRows; ++i) {
        const int64_t v = StoredDataWord(dataGrid->GetCellValue(i, 0).ToStdString());
        words[size_t(i)] = v;
        if (v == 0 && dataGrid->GetCellValue(i, 0) != "0") dataGrid->SetCellValue(i, 0, "0");
    }
    return words;
}

void EditorPage::ShowProgramText() {
    // Every line is shown, those beyond the instruction memory too, in red like
    // lines in error: nothing the user typed may vanish from the editor. The text
    // goes in at once and each red run is styled in one call, so a large program
    // costs time linear in its size.
    shownProgram.Clear();
    wxString text;
    std::vector<std::pair<long, long>> red;
    std::vector<std::pair<long, long>> firstLines;  // start and length, for the stage colours
    long length = 0;
    for (const auto& [address, line] : frame.simulation().program().Lines()) {
        if (line.text.empty()) continue;
        std::string_view bytes = line.text;
        const bool broken = bytes.back() == '\n';
        if (broken) bytes.remove_suffix(1);
        const wxString shown = wxString::FromUTF8(shownProgram.Show(bytes));
        const long start = length;
        length += long(shown.length()) + (broken ? 1 : 0);
        text += shown;
        if (broken) text += '\n';
        if (firstLines.size() < StageColouredLines) firstLines.emplace_back(start, long(shown.length()));
        if (!line.error && address <= LastInstructionAddress) continue;
        if (!red.empty() && red.back().second == start)
            red.back().second = length;
        else
            red.emplace_back(start, length);
    }
    instructionsText->ChangeValue(text);
    for (const auto& [from, to] : red) instructionsText->SetStyle(from, to, wxTextAttr(*wxRED));
    // The stage colours restyle these lines one by one, and wx finds what to
    // restyle by walking GTK's buffer to the next style change, which inside a
    // long red run is its far end. A background of their own, set from the last
    // line back so each walk stops at once, keeps a change at every line end.
    const wxTextAttr plain(wxNullColour, instructionsText->GetBackgroundColour());
    for (auto line = firstLines.rbegin(); line != firstLines.rend(); ++line)
        instructionsText->SetStyle(line->first, line->first + line->second, plain);
    instructionsText->SetInsertionPoint(0);
    // The rewrite dropped the stage colours; the next refresh must paint every line again.
    colouredEdits = programEdits;
    lineColours.assign(size_t(std::max(instructionsText->GetNumberOfLines(), 0)), Rgba{0, 0, 0, 0});
}

void EditorPage::ShowParseMessages() {
    messagesText->Clear();
    const int errors = frame.simulation().program().ErrorCount();
    if (errors == 0) {
        messagesText->AppendText("Instructions successfully parsed. Your program is now ready to run.");
    } else {
        if (errors == 1)
            messagesText->AppendText("There was 1 error when parsing the instructions.\n");
        else
            messagesText->AppendText(wxString::Format("There were %d errors when parsing the instructions.\n", errors));
        messagesText->AppendText("These errors are listed below and highlighted above.\n\n");
    }
    wxString list;
    for (int k = 0; k < MaxMessages; ++k) {
        const std::string message = frame.simulation().ErrorMessage(k);
        if (message.empty()) break;
        list += wxString::FromUTF8(message) + "\n";
    }
    messagesText->AppendText(list);
    const std::string cut = shownProgram.CutLinesNotice();
    if (!cut.empty()) AddNotice(wxString::FromUTF8(cut));
    const std::string excess = ExcessLinesNotice(frame.simulation().program());
    if (!excess.empty()) AddNotice(wxString::FromUTF8(excess));
}

void EditorPage::AddNotice(const wxString& notice) {
    const wxString text = messagesText->GetValue();
    wxString gap;
    if (!text.empty()) gap = text.EndsWith("\n\n") ? "" : text.EndsWith("\n") ? "\n" : "\n\n";
    messagesText->AppendText(gap + notice + "\n");
}

bool EditorPage::ParseEditorText() {
    frame.Play(false);
    // Lines shown in a stand-in form and left alone are parsed as their original bytes.
    const std::string text = shownProgram.Restore(std::string(instructionsText->GetValue().utf8_str()));
    if (text.size() > MaxSourceBytes) {
        AddNotice(
            wxString::Format("The program text holds %zu bytes, more than the %zu a program may have; "
                             "it was not parsed.",
                             text.size(), MaxSourceBytes));
        return false;
    }
    frame.simulation().Parse(text, GridWords());
    frame.ShowParsedProgram();
    ShowProgramText();
    ShowParseMessages();
    frame.ArrangePanes();
    return true;
}

namespace {
wxString DefinitionFileDialog(wxWindow* parent, bool save, const wxString& folder) {
    wxFileDialog dialog(parent, save ? "Save Instruction File" : "Load Instruction File", folder, "",
                        "Definition files (*.def)|*.def", save ? wxFD_SAVE : wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}
}  // namespace

void EditorPage::Load() {
    // Play would go on stepping while the file dialog is open.
    frame.Play(false);
    const wxString path = chooseDefinitionFile
                              ? chooseDefinitionFile(false)
                              : DefinitionFileDialog(wxGetTopLevelParent(page), false, loadFolder.Next(wxGetCwd()));
    if (path.empty()) return;
    LoadFile(path);
}

void EditorPage::LoadFile(const wxString& path) {
    // A file that cannot be read must not cost the user the program, grid and
    // simulator state they have.
    std::string reason;
    if (frame.simulation().LoadProgramFile(std::string(path.fn_str()), &reason) == Simulator::Load::Unreadable) {
        AddNotice("The file " + path + " could not be read: " + wxString::FromUTF8(reason) + ".");
        return;
    }
    SyncInitialData(true);
    frame.ShowParsedProgram();
    ShowProgramText();
    ShowParseMessages();
    frame.ArrangePanes();
    // What the user now sees is parsed again together with the grid.
    ParseEditorText();
}

void EditorPage::Save() {
    if (!ParseEditorText()) return;
    const wxString path =
        chooseDefinitionFile ? chooseDefinitionFile(true) : DefinitionFileDialog(wxGetTopLevelParent(page), true, "");
    if (path.empty()) return;
    SaveFile(path);
}

void EditorPage::SaveFile(const wxString& chosenPath) {
    wxString path = chosenPath;
    if (!path.EndsWith(".def")) path += ".def";
    // Looked at, not opened: opening a pipe under that name would wait for a writer.
    if (wxFileName::Exists(path)) {
        const wxString text = wxFileName(chosenPath).GetFullName() + " already exists.\nDo you want to replace it?";
        const int answer =
            askReplace ? askReplace(text, "Warning")
                       : wxMessageDialog(wxGetTopLevelParent(page), text, "Warning", wxYES_NO | wxICON_EXCLAMATION)
                             .ShowModal();
        if (answer != wxID_YES) return;
    }
    const std::string excess = ExcessSavedNotice(frame.simulation().program(), std::string(path.utf8_str()));
    if (!excess.empty()) AddNotice(wxString::FromUTF8(excess));
    // A failed save must not pass for a saved program: say so, and why, under the parse report.
    // A pipe or device may take its time; the window goes on meanwhile.
    frame.fileWrites().Write(
        std::string(path.fn_str()), path, frame.simulation().DefinitionText(), "the program",
        [this, path](bool written, const std::string& reason) {
            if (!written) AddNotice("The file " + path + " could not be written: " + wxString::FromUTF8(reason) + ".");
        });
}

void EditorPage::DataCellChanged() {
    SyncInitialData(false);
    frame.RefreshLists(false);
}
