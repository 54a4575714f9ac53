// Edit > Options.
#include "ui/MyFrame.h"

#include <wx/checkbox.h>

#include "settings/MyDialog.h"
#include "sim/Colour.h"
#include "sim/DisplayOptions.h"
#include "sim/Simulator.h"
#include "ui/MyGLCanvas.h"

namespace {
bool Ticked(const MyDialog& dialog, SettingId id) {
    const wxCheckBox* box = dialog.CheckBox(id);
    return box && box->GetValue();
}
}  // namespace

void MyFrame::OnOptions(wxCommandEvent&) {
    {
        MyDialog dialog(this, -1, icons, "Options", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                        "dialogBox");
        const int answer = runOptionsDialog ? runOptionsDialog(dialog) : dialog.ShowModal();
        if (answer == wxID_OK) {
            Settings& settings = Settings::Instance();
            ShowLeftPanel(Ticked(dialog, setting::ShowLeftPanel), false);
            for (SettingId k : {setting::ShowInstructionsInFields, setting::ShowControlLines, setting::ShowPcLines,
                                setting::ShowPopups}) {
                DisplayOptions::flags[k] = Ticked(dialog, k);
                settings.SetBool(k, DisplayOptions::flags[k]);
            }
            DisplayOptions::boldDataLines = Ticked(dialog, setting::ShowBoldDataLines);
            settings.SetBool(setting::ShowBoldDataLines, DisplayOptions::boldDataLines);
            DisplayOptions::highlightSingleInstruction = Ticked(dialog, setting::HighlightSingleInstruction);
            settings.SetBool(setting::HighlightSingleInstruction, DisplayOptions::highlightSingleInstruction);
            for (SettingId i = 1; i <= setting::Last; ++i) {
                if (!Settings::IsColour(i)) continue;
                settings.SetColour(i, dialog.GetColour(i));
                setTableColour(ColourKey(i), dialog.GetColour(i));
            }
            simulator->RefreshColours();
            canvas->Render();
            RefreshLists(true);
            ArrangePanes();
        }
    }
    Settings::Instance().Save();
}
