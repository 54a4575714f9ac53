// The Options dialog: the twelve drawing colours, the seven display options and the kinds of
// practice question.
// It edits a working copy; the main window applies it when the dialog closes with OK.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colour.h>
#include <wx/colourdata.h>
#include <wx/dialog.h>
#include <wx/iconbndl.h>
#include <wx/sizer.h>

#include "settings/Settings.h"

class MyDialog : public wxDialog {
public:
    // Shows a colour chooser for the data's preselected colour; true when the user
    // confirmed, the choice then being the data's colour.
    using ColourChooser = std::function<bool(wxWindow* parent, wxColourData& data)>;

    // Edits a working copy of what store holds; store is not changed here.
    MyDialog(const Settings& store, wxWindow* parent, wxWindowID id, const wxIconBundle& icons, const wxString& title,
             const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = "dialogBox");
    ~MyDialog() override;

    // The working copy of colour 1..12; black for other ids.
    Rgba GetColour(SettingId id) const;
    // The check box of display option 13, 14 or 18..22; null for other ids.
    wxCheckBox* CheckBox(SettingId id) const;
    // The colour button of colour 1..12; null for other ids.
    wxBitmapButton* ColourButton(SettingId id) const;

    void OnColourButton(wxCommandEvent& event);

    // The stage-colour presets beside the colour buttons (StagePalettes, then "Custom"): a
    // choice fills the five stage colours and the wire width that suits them.
    wxChoice* PaletteChoice() const { return paletteChoice; }
    void ChoosePalette(int index);
    // The wire width in percent (one of ViewSettings::WirePercents); kept apart from the
    // settings file, so the main window gives it and reads it back.
    wxChoice* WireWidthChoice() const { return wireChoice; }
    void SetWirePercent(int percent);
    int WirePercent() const;
    // The kinds of practice question to ask, a check box each (kept apart from the settings
    // file too): bit k for QuestionKind k.
    void SetPracticeKinds(uint32_t kinds);
    uint32_t PracticeKinds() const;
    wxCheckBox* PracticeKindBox(int kind) const;

    // The system colour chooser unless replaced (tests answer it themselves).
    ColourChooser chooseColour;

    static bool SystemColourChooser(wxWindow* parent, wxColourData& data);
    static wxBitmap ColourBitmap(Rgba colour);

private:
    void AddColourRow(wxFlexGridSizer* grid, const wxString& label, SettingId id);
    void AddEmptyCell(wxFlexGridSizer* grid);
    // The preset choice shows the preset the stage colours now are, or Custom.
    void ShowPalette();

    const Settings& store;
    wxWindow* colourParent = nullptr;  // the colour box, parent of the grid's controls
    std::map<SettingId, wxCheckBox*> checkBoxes;
    std::map<SettingId, wxBitmapButton*> colourButtons;
    std::map<SettingId, Rgba> colours;
    wxChoice* paletteChoice = nullptr;
    wxChoice* wireChoice = nullptr;
    std::vector<wxCheckBox*> practiceKinds;

    wxDECLARE_EVENT_TABLE();
};
