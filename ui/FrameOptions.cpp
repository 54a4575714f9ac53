// Edit > Options.
#include "ui/MyFrame.h"

#include <wx/checkbox.h>

#include "settings/MyDialog.h"
#include "sim/Simulator.h"
#include "ui/MyGLCanvas.h"
#include "view/Colour.h"

namespace {
bool Ticked(const MyDialog& dialog, SettingId id) {
    const wxCheckBox* box = dialog.CheckBox(id);
    return box && box->GetValue();
}
}  // namespace

void MyFrame::OnOptions(wxCommandEvent&) {
    {
        MyDialog dialog(settingsStore, this, -1, icons, "Options", wxDefaultPosition, wxDefaultSize,
                        wxDEFAULT_DIALOG_STYLE, "dialogBox");
        const int answer = runOptionsDialog ? runOptionsDialog(dialog) : dialog.ShowModal();
        if (answer == wxID_OK) {
            Settings& settings = settingsStore;
            ShowLeftPanel(Ticked(dialog, setting::ShowLeftPanel), false);
            for (SettingId k : {setting::ShowInstructionsInFields, setting::ShowControlLines, setting::ShowPcLines,
                                setting::ShowPopups}) {
                view.options.flags[k] = Ticked(dialog, k);
                settings.SetBool(k, view.options.flags[k]);
            }
            view.options.boldDataLines = Ticked(dialog, setting::ShowBoldDataLines);
            settings.SetBool(setting::ShowBoldDataLines, view.options.boldDataLines);
            view.options.highlightSingleInstruction = Ticked(dialog, setting::HighlightSingleInstruction);
            settings.SetBool(setting::HighlightSingleInstruction, view.options.highlightSingleInstruction);
            for (SettingId i = 1; i <= setting::Last; ++i) {
                if (!Settings::IsColour(i)) continue;
                settings.SetColour(i, dialog.GetColour(i));
                view.colours.set(ColourKey(i), dialog.GetColour(i));
            }
            simulator->RefreshColours();
            canvas->Render();
            RefreshLists(true);
            ArrangePanes();
        }
    }
    SaveSettings();
}
