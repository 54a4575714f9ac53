// The editor page: program text, assembler messages and the initial-data grid.
#include <cctype>
#include <cstdlib>

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "sim/Simulator.h"
#include "ui/Ids.h"
#include "ui/MyFrame.h"
#include "ui/MyGLCanvas.h"

namespace {

constexpr int DataRows = 512;

// A grid cell's value when it is a whole non-zero base-10 integer within 32 bits
// (sign and magnitude), otherwise 0.
int64_t AcceptedCellValue(const wxString& cell) {
    const std::string text = cell.ToStdString();
    size_t i = 0;
    while (i < text.size() && std::isspace((unsigned char)text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t digits = i;
    int64_t magnitude = 0;
    for (; i < text.size() && std::isdigit((unsigned char)text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > 2147483647) return 0;
    }
    if (i == digits || i != text.size()) return 0;
    return negative ? -magnitude : magnitude;
}

// Negative values are kept as their 32-bit pattern.
int64_t AsStored(int64_t v) { return v < 0 ? v + (int64_t(1) << 32) : v; }

}  // namespace

void MyFrame::BuildEditorPage(wxNotebook* notebook) {
    const long paneStyle = wxTAB_TRAVERSAL | wxNO_BORDER;
    auto* page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, paneStyle, "panel");
    auto* pageSizer = new wxBoxSizer(wxHORIZONTAL);
    editorSplitter = new wxSplitterWindow(page, ids::EditorSplitter, wxDefaultPosition, wxDefaultSize, wxSP_3D,
                                          "splitter");
    pageSizer->Add(editorSplitter, 1, wxEXPAND | wxALL, 3);
    editorSplitter->SetMinimumPaneSize(20);

    dataPane = new wxPanel(editorSplitter, wxID_ANY, wxDefaultPosition,
                           wxSize(Settings::Instance().GetInt(setting::EditorSashPos), 300), paneStyle, "panel");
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
    rightSizer->Add(new wxStaticText(right, wxID_ANY, "Instructions:", wxDefaultPosition, wxDefaultSize, 0,
                                     "staticText"),
                    0, wxEXPAND | wxALL, 3);
    instructionsText = new wxTextCtrl(right, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                      wxTE_MULTILINE | wxTE_RICH2, wxDefaultValidator, "text");
    rightSizer->Add(instructionsText, 2, wxEXPAND | wxALL, 3);
    rightSizer->Add(new wxStaticText(right, wxID_ANY, "Messages:", wxDefaultPosition, wxDefaultSize, 0,
                                     "staticText"),
                    0, wxEXPAND | wxALL, 3);
    messagesText = new wxTextCtrl(right, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                  wxTE_MULTILINE | wxTE_RICH2, wxDefaultValidator, "text");
    rightSizer->Add(messagesText, 1, wxEXPAND | wxALL, 3);

    dataGrid = new wxGrid(dataPane, ids::DataGrid, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid");
    dataGrid->CreateGrid(DataRows, 1, wxGrid::wxGridSelectCells);
    dataGrid->SetColLabelValue(0, "Data");
    dataGrid->SetColFormatNumber(0);
    dataGrid->SetColSize(0, 240);
    dataGrid->SetRowLabelSize(43);
    for (int r = 0; r < DataRows; ++r) {
        dataGrid->SetCellValue(r, 0, "0");
        dataGrid->SetRowLabelValue(r, wxString::Format("%d", r));
    }
    dataGrid->EnableDragGridSize(false);
    dataGrid->EnableDragColSize(false);
    dataGrid->EnableDragRowSize(false);
    leftSizer->Add(new wxStaticText(dataPane, wxID_ANY, "Initial Memory Data:", wxDefaultPosition, wxDefaultSize,
                                    0, "staticText"),
                   0, wxEXPAND | wxALL, 3);
    leftSizer->Add(dataGrid, 2, wxEXPAND | wxALL, 3);

    page->SetSizer(pageSizer);
    notebook->AddPage(page, "&Editor", false);
}

void MyFrame::SyncInitialData(bool fillGrid) {
    Memory* data = simulator->MemoryAt(ids::DataList);
    if (!data) return;
    if (fillGrid) {
        for (int i = 0; i < DataRows; ++i) {
            int64_t v = simulator->InitialData(uint64_t(i));
            data->Write(uint64_t(i), uint64_t(v));
            dataGrid->SetCellValue(i, 0, wxString::FromUTF8(FormatValue(uint64_t(v), false, false, NumberFormat::Decimal)));
        }
    }
    for (int i = 0; i < DataRows; ++i) {
        const int64_t v = AsStored(AcceptedCellValue(dataGrid->GetCellValue(i, 0)));
        data->Write(uint64_t(i), uint64_t(v));
        simulator->SetInitialData(uint64_t(i), v);
        if (v == 0 && dataGrid->GetCellValue(i, 0) != "0") dataGrid->SetCellValue(i, 0, "0");
    }
}

void MyFrame::OnParse(wxCommandEvent&) {
    simulator->AssembleProgram(instructionsText->GetValue().ToStdString());
    simulator->ResetLayout();
    SyncInitialData(false);
    canvas->Render();
    RefreshLists(true);
    ArrangePanes();
}

// Loading and saving definition files come with the file dialogs of the editor page.
void MyFrame::OnLoad(wxCommandEvent&) {}
void MyFrame::OnSave(wxCommandEvent&) {}

void MyFrame::OnDataCellChanged(wxGridEvent&) {
    SyncInitialData(false);
    RefreshLists(false);
}
