// Edit > Options.
#include "ui/MyFrame.h"

#include <wx/checkbox.h>

#include "sim/Simulator.h"
#include "ui/MyDialog.h"
#include "ui/MyGLCanvas.h"
#include "ui/PracticePanel.h"
#include "ui/ViewControls.h"
#include "view/DisplayKeys.h"

namespace {
// An id the dialog has no box for counts as unticked, so the lookup's null never reaches GetValue.
bool Ticked(const MyDialog& dialog, SettingId id) {
    const wxCheckBox* box = dialog.CheckBox(id);
    return box && box->GetValue();
}
}  // namespace

void MyFrame::OnOptions(wxCommandEvent&) {
    {
        MyDialog dialog(settingsStore, this, -1, icons, "Options", wxDefaultPosition, wxDefaultSize,
                        wxDEFAULT_DIALOG_STYLE, "dialogBox");
        if (viewControls) dialog.SetWirePercent(viewControls->settings().wirePercent);
        if (viewControls) dialog.SetPracticeKinds(uint32_t(viewControls->settings().practiceKinds));
        // When runOptionsDialog is set it stands in for the modal loop, and its return value is
        // the answer. Any answer but wxID_OK leaves the settings and the view as they were.
        const int answer = runOptionsDialog ? runOptionsDialog(dialog) : dialog.ShowModal();
        if (answer == wxID_OK) {
            Settings& settings = settingsStore;
            ShowLeftPanel(Ticked(dialog, setting::ShowLeftPanel), false);
            for (const OptionKey& k : OptionKeys) view.options.*k.option = Ticked(dialog, k.id);
            StoreDisplayOptions(settings, view.options);
            for (const ColourSetting& c : ColourKeys) {
                // Each colour goes to two places: the stored settings, and view.colours under the
                // drawing's own key. Setting only one would leave the drawing and the stored value
                // different.
                settings.SetColour(c.id, dialog.GetColour(c.id));
                view.colours.set(c.key, dialog.GetColour(c.id));
            }
            if (viewControls) viewControls->KeepWirePercent(dialog.WirePercent());
            if (viewControls) viewControls->KeepPracticeKinds(int(dialog.PracticeKinds()));
            if (practicePanel) practicePanel->SetKinds(dialog.PracticeKinds());
            // The redraws follow the stores above, so they work from the new options and colours.
            simulator->RefreshColours();
            canvas->Render();
            RefreshLists(true);
            ArrangePanes();
        }
    }
    // Runs after Cancel too, once the inner block has destroyed the dialog.
    SaveSettings();
}
