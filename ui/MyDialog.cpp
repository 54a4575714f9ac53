/*
 * Builds the controls from the tables below, keeps the picked colours in a map keyed by setting
 * number, and leaves the other choices in the controls themselves until the caller reads them. The
 * constructor fills the colour map from the store as it makes each button, so the palette choice
 * can only be set once the grid exists. A change to a colour, by its button or by a preset, goes
 * into the map first and then onto the button's bitmap. ShowPalette then works out again which
 * preset the five stage colours match. Nothing is written back to the store.
 */
#include "ui/MyDialog.h"

#include <wx/colordlg.h>
#include <wx/image.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "settings/ViewSettings.h"
#include "sim/Questions.h"

// The settings side and the question side each have their own mask of all kinds; the build stops
// if one changes without the other.
static_assert(ViewSettings::EveryPracticeKind == int(EveryQuestionKind));
#include "view/Colour.h"

// Each colour button's identifier is its setting number, 1 to 12.
wxBEGIN_EVENT_TABLE(MyDialog, wxDialog)
    EVT_COMMAND_RANGE(setting::ComponentColour, setting::BackgroundColour, wxEVT_BUTTON, MyDialog::OnColourButton)
wxEND_EVENT_TABLE()

namespace {
wxColour ToWx(Rgba c) { return wxColour(c.r, c.g, c.b, c.a); }

Rgba FromWx(const wxColour& c) { return Rgba{c.Red(), c.Green(), c.Blue(), c.Alpha()}; }

// The colour grid, row by row: label and setting of cells 1-2, 3-4 and 5-6; 0 is an empty pair.
struct ColourCell {
    const char* label;
    SettingId id;
};
// Each setting from 1 to 12 appears once. The five stage colours must keep a cell here, because
// ChoosePalette uses their buttons without checking that they exist.
constexpr ColourCell colourGrid[5][3] = {
    {{"&Component:", 1}, {"&Inactive link:", 11}, {"&Stage 1:", 3}},
    {{"&Pipeline register:", 2}, {"&Text:", 8}, {"&Stage 2:", 4}},
    {{"&Component fade:", 9}, {"&Border:", 10}, {"&Stage 3:", 5}},
    {{"", 0}, {"&Background:", 12}, {"&Stage 4:", 6}},
    {{"", 0}, {"", 0}, {"&Stage 5:", 7}},
};

struct OptionBox {
    const char* label;
    SettingId id;
};
constexpr OptionBox optionBoxes[] = {
    {"Show left panel", 13},
    {"Split instructions into fields", 14},
    {"Show control lines", 18},
    {"Show program counter lines", 19},
    {"Show pop-ups", 20},
    {"Highlight single instruction on pipelined layouts", 21},
    {"Show bold data lines at all times", 22},
};
}  // namespace

// Children are made in dependency order: colourParent before the grid, and the grid and palette
// choice before ShowPalette, which reads the colours and sets the choice. The wire width and
// practice kinds do not come from the store, so they get starting values here for the caller to
// replace.
MyDialog::MyDialog(const Settings& store, wxWindow* parent, wxWindowID id, const wxIconBundle& icons,
                   const wxString& title, const wxPoint& position, const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, title, position, size, style, name),
      chooseColour(&MyDialog::SystemColourChooser),
      store(store) {
    const Settings& settings = store;
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* colourBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "&Colours");
    colourParent = colourBox->GetStaticBox();
    // Six columns hold three pairs of label and button in each of the five rows.
    auto* grid = new wxFlexGridSizer(5, 6, 3, 3);
    grid->SetFlexibleDirection(wxHORIZONTAL);
    grid->AddGrowableCol(0, 5);
    for (const auto& row : colourGrid) {
        for (const ColourCell& cell : row) {
            // The sizer fills its cells strictly in order, so an empty pair must still take two
            // cells or the later pairs would shift left.
            if (cell.id == 0) {
                AddEmptyCell(grid);
                AddEmptyCell(grid);
            } else {
                AddColourRow(grid, cell.label, cell.id);
            }
        }
    }
    colourBox->Add(grid, 0, wxEXPAND | wxALL, 3);

    // Beside the buttons they fill.
    auto* presets = new wxBoxSizer(wxVERTICAL);
    wxArrayString paletteNames;
    for (const StagePalette& palette : StagePalettes) paletteNames.Add(palette.name);
    // Custom comes last, so its index equals the number of presets; ChoosePalette and ShowPalette
    // both count on that.
    paletteNames.Add("Custom");
    paletteChoice = new wxChoice(colourParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, paletteNames, 0,
                                 wxDefaultValidator, "paletteChoice");
    paletteChoice->SetToolTip("Fills the five stage colours (and the wire width) for the room you teach in");
    // Only a user's choice raises this event. SetSelection raises none, so ShowPalette can set the
    // control without calling back into ChoosePalette.
    paletteChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { ChoosePalette(event.GetSelection()); });
    wxArrayString widths;
    for (int percent : ViewSettings::WirePercents) widths.Add(wxString::Format("%d %%", percent));
    wireChoice = new wxChoice(colourParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, widths, 0, wxDefaultValidator,
                              "wireWidthChoice");
    SetWirePercent(100);
    presets->Add(new wxStaticText(colourParent, wxID_ANY, "Pal&ette:"), 0, wxLEFT | wxRIGHT | wxTOP, 3);
    presets->Add(paletteChoice, 0, wxEXPAND | wxALL, 3);
    presets->Add(new wxStaticText(colourParent, wxID_ANY, "&Wire width:"), 0, wxLEFT | wxRIGHT | wxTOP, 3);
    presets->Add(wireChoice, 0, wxEXPAND | wxALL, 3);
    colourBox->Add(presets, 0, wxALL, 3);
    ShowPalette();
    top->Add(colourBox, 0, wxEXPAND | wxALL, 0);

    auto* optionBox = new wxStaticBoxSizer(wxVERTICAL, this, "&Display options");
    for (const OptionBox& option : optionBoxes) {
        auto* check = new wxCheckBox(optionBox->GetStaticBox(), wxID_ANY, option.label, wxDefaultPosition,
                                     wxDefaultSize, 0, wxDefaultValidator, "check");
        check->SetValue(settings.GetBool(option.id));
        checkBoxes[option.id] = check;
        optionBox->Add(check, 0, wxEXPAND | wxALL, 3);
    }
    top->Add(optionBox, 0, wxEXPAND | wxALL, 3);

    // Two columns, so the dialog grows by half the boxes.
    auto* practiceBox = new wxStaticBoxSizer(wxVERTICAL, this, "&Practice questions");
    auto* practiceGrid = new wxGridSizer(2, 0, 0);
    for (int k = 0; k < QuestionKindCount; ++k) {
        auto* check = new wxCheckBox(practiceBox->GetStaticBox(), wxID_ANY,
                                     wxString::FromUTF8(QuestionKindLabel(QuestionKind(k))), wxDefaultPosition,
                                     wxDefaultSize, 0, wxDefaultValidator, wxString::Format("practiceKind%d", k));
        // The position in this vector is the bit number in the practice mask, so the boxes must be
        // added in the order of QuestionKind.
        practiceKinds.push_back(check);
        practiceGrid->Add(check, 0, wxEXPAND | wxALL, 2);
    }
    SetPracticeKinds(EveryQuestionKind);
    practiceBox->Add(practiceGrid, 0, wxEXPAND | wxALL, 1);
    top->Add(practiceBox, 0, wxEXPAND | wxALL, 3);

    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 3);

    SetSizerAndFit(top);
    SetIcons(icons);
}

MyDialog::~MyDialog() = default;

// The setting number doubles as the button's window identifier, which lets one handler serve the
// whole range and find the colour to change.
void MyDialog::AddColourRow(wxFlexGridSizer* grid, const wxString& label, SettingId id) {
    wxWindow* box = colourParent;
    colours[id] = store.GetColour(id);
    auto* button = new wxBitmapButton(box, id, ColourBitmap(colours[id]), wxDefaultPosition, wxDefaultSize,
                                      wxBU_AUTODRAW, wxDefaultValidator, "button");
    colourButtons[id] = button;
    auto* text = new wxStaticText(box, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    grid->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    grid->Add(button, 0, wxEXPAND | wxRIGHT, 3);
}

void MyDialog::AddEmptyCell(wxFlexGridSizer* grid) {
    grid->Add(new wxStaticText(colourParent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0, 0, 0);
}

Rgba MyDialog::GetColour(SettingId id) const {
    const auto it = colours.find(id);
    return it == colours.end() ? Rgba{} : it->second;
}

wxCheckBox* MyDialog::CheckBox(SettingId id) const {
    const auto it = checkBoxes.find(id);
    return it == checkBoxes.end() ? nullptr : it->second;
}

wxBitmapButton* MyDialog::ColourButton(SettingId id) const {
    const auto it = colourButtons.find(id);
    return it == colourButtons.end() ? nullptr : it->second;
}

// Cancelling leaves the map as it was, and redrawing the button then shows the same colour. A
// confirmed colour may make or break a match with a preset, so the palette choice is updated too.
void MyDialog::OnColourButton(wxCommandEvent& event) {
    const SettingId id = event.GetId();
    const auto button = colourButtons.find(id);
    if (button == colourButtons.end()) return;

    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(ToWx(colours[id]));
    if (chooseColour && chooseColour(this, data)) colours[id] = FromWx(data.GetColour());

    button->second->SetBitmapLabel(ColourBitmap(colours[id]));
    button->second->Refresh();
    ShowPalette();
}

// Choosing Custom, or an index out of range, changes no colour: the choice goes back to whatever
// the stage colours match. Custom therefore does not stay selected while they still equal a
// preset.
void MyDialog::ChoosePalette(int index) {
    if (index < 0 || index >= int(StagePalettes.size())) {
        ShowPalette();
        return;
    }
    const StagePalette& palette = StagePalettes[size_t(index)];
    for (int s = 0; s < 5; ++s) {
        // The stage settings are consecutive, so s from 0 to 4 covers stages 1 to 5.
        const SettingId id = setting::Stage1Colour + s;
        colours[id] = palette.stages[size_t(s)];
        colourButtons[id]->SetBitmapLabel(ColourBitmap(colours[id]));
        colourButtons[id]->Refresh();
    }
    SetWirePercent(palette.wirePercent);
    ShowPalette();
}

// Only the stage colours are compared; changing the wire width alone leaves the preset's name
// showing.
void MyDialog::ShowPalette() {
    std::array<Rgba, 5> stages;
    for (int s = 0; s < 5; ++s) stages[size_t(s)] = colours[setting::Stage1Colour + s];
    const int preset = StagePaletteOf(stages);
    paletteChoice->SetSelection(preset >= 0 ? preset : int(StagePalettes.size()));
}

// Selects the nearest width offered. The strict comparison keeps the earlier entry on a tie: if
// 100 and 150 were neighbours in the list, 125 would select whichever came first.
void MyDialog::SetWirePercent(int percent) {
    int best = 0;
    for (int i = 0; i < int(std::size(ViewSettings::WirePercents)); ++i)
        if (std::abs(ViewSettings::WirePercents[i] - percent) < std::abs(ViewSettings::WirePercents[best] - percent))
            best = i;
    wireChoice->SetSelection(best);
}

int MyDialog::WirePercent() const {
    const int i = wireChoice->GetSelection();
    return i >= 0 && i < int(std::size(ViewSettings::WirePercents)) ? ViewSettings::WirePercents[i] : 100;
}

bool MyDialog::SystemColourChooser(wxWindow* parent, wxColourData& data) {
    wxColourDialog chooser(parent, &data);
    if (chooser.ShowModal() != wxID_OK) return false;
    data = chooser.GetColourData();
    return true;
}

// Alpha is not drawn, so two colours that differ only in alpha look the same on their buttons.
wxBitmap MyDialog::ColourBitmap(Rgba colour) {
    wxImage image(20, 20);
    image.SetRGB(wxRect(0, 0, 20, 20), colour.r, colour.g, colour.b);
    return wxBitmap(image);
}

// A mask of 5 (binary 101) ticks boxes 0 and 2 and clears the others. Bits beyond the last box are
// ignored, so PracticeKinds does not give them back.
void MyDialog::SetPracticeKinds(uint32_t kinds) {
    for (size_t k = 0; k < practiceKinds.size(); ++k) practiceKinds[k]->SetValue((kinds >> k) & 1);
}

uint32_t MyDialog::PracticeKinds() const {
    uint32_t kinds = 0;
    for (size_t k = 0; k < practiceKinds.size(); ++k)
        if (practiceKinds[k]->GetValue()) kinds |= uint32_t(1) << k;
    return kinds;
}

wxCheckBox* MyDialog::PracticeKindBox(int kind) const {
    return kind >= 0 && size_t(kind) < practiceKinds.size() ? practiceKinds[size_t(kind)] : nullptr;
}
