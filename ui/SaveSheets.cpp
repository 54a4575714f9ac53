/*
 * Adds two File menu items that each turn the simulator's run into a PDF. Both follow the same
 * path: refuse without an assembled program, ask for the steps, ask for a file name, render into a
 * byte string, then hand the bytes to the frame's file writes. Cancelling either dialog ends the
 * path with nothing written. Each document has its own remembered choice, so its dialog opens with
 * the values last accepted.
 */
#include "ui/SaveSheets.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "picture/Handout.h"
#include "picture/Worksheet.h"
#include "sim/Simulator.h"
#include "sim/Worksheet.h"
#include "ui/FileWrites.h"
#include "ui/FrameServices.h"

namespace {

// Adds one label and number field as a row of the two-column grid. The dialog owns both controls,
// so the returned pointer is good only while the dialog lives.
wxSpinCtrl* field(wxDialog& dialog, wxFlexGridSizer* grid, int id, const wxString& label, int least, int most,
                  uint64_t value) {
    grid->Add(new wxStaticText(&dialog, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    // Without wxTE_PROCESS_ENTER the control would not send the wxEVT_TEXT_ENTER bound below.
    auto* spin = new wxSpinCtrl(&dialog, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS | wxTE_PROCESS_ENTER, least, most, int(value));
    // Enter in a field is OK, as in the rest of the dialog.
    spin->Bind(wxEVT_TEXT_ENTER, [&dialog](wxCommandEvent&) {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog.FindWindow(wxID_OK));
        dialog.ProcessWindowEvent(ok);
    });
    grid->Add(spin, 1, wxEXPAND);
    return spin;
}

}  // namespace

SaveSheets::SaveSheets(FrameServices& frame) : frame(frame) {
    // The File menu is taken by position, so the menu bar must already exist with that menu first
    // when this object is made.
    wxMenu* file = frame.window().GetMenuBar()->GetMenu(0);
    file->Append(ids::SaveWorksheet, "Save &Worksheet...", "", wxITEM_NORMAL);
    file->Append(ids::SaveHandout, "Save &Handout...", "", wxITEM_NORMAL);
    // Both handlers hold this object by pointer, so it has to live as long as the frame can send
    // them menu events.
    frame.window().Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SaveWorksheet(); }, ids::SaveWorksheet);
    frame.window().Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SaveHandout(); }, ids::SaveHandout);
}

// Writes to choice only after OK; a cancelled dialog leaves the earlier values for the next time.
bool SaveSheets::Ask(bool worksheet, Choice& choice) {
    wxDialog dialog(&frame.window(), wxID_ANY, worksheet ? "Save Worksheet" : "Save Handout");
    auto* top = new wxBoxSizer(wxVERTICAL);
    const uint64_t now = frame.simulation().stepsSinceReset();
    top->Add(new wxStaticText(&dialog, wxID_ANY,
                              worksheet ? wxString::Format("A question about each of the steps after step %llu.",
                                                           static_cast<unsigned long long>(now))
                                        : wxString::Format("A page for step %llu and for each step after it.",
                                                           static_cast<unsigned long long>(now))),
             0, wxALL, 10);
    auto* grid = new wxFlexGridSizer(2, 6, 10);
    grid->AddGrowableCol(1);
    // The handout also has a page for the current step, so its limits are one lower: 0 gives one
    // page, and the largest entry gives MostWorksheetSteps pages.
    wxSpinCtrl* steps = field(dialog, grid, ids::SheetSteps, "&Steps:", worksheet ? 1 : 0,
                              int(worksheet ? MostWorksheetSteps : MostWorksheetSteps - 1), choice.steps);
    // These two stay null for a handout, and the null checks after the dialog then leave its count
    // and seed alone.
    wxSpinCtrl* count = nullptr;
    wxSpinCtrl* seed = nullptr;
    if (worksheet) {
        count = field(dialog, grid, ids::SheetCount, "&Questions (0: one a step):", 0, int(MostWorksheetSteps),
                      choice.count);
        seed = field(dialog, grid, ids::SheetSeed, "S&eed:", 0, 999999, choice.seed);
    }
    top->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    top->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    dialog.SetSizerAndFit(top);
    steps->SetFocus();
    // Selects the whole number, so typing replaces it.
    steps->SetSelection(-1, -1);
    const int answer = runDialog ? runDialog(dialog) : dialog.ShowModal();
    if (answer != wxID_OK) return false;
    choice.steps = uint64_t(steps->GetValue());
    if (count) choice.count = uint64_t(count->GetValue());
    if (seed) choice.seed = uint64_t(seed->GetValue());
    return true;
}

wxString SaveSheets::Choose(const wxString& title, const wxString& name) {
    if (chooseFile) return chooseFile(title, name);
    return wxFileSelector(title, "", name, "pdf", "PDF documents (*.pdf)|*.pdf", wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                          &frame.window());
}

void SaveSheets::Write(const wxString& path, std::string bytes, const wxString& what) {
    // The outcome comes back through the callback. AfterFirst drops the article, so "the
    // worksheet" becomes "The worksheet was not saved"; what must therefore start with a word and
    // a space.
    frame.fileWrites().Write(
        path.utf8_string(), path, std::move(bytes), what, [this, what](bool written, const std::string& why) {
            if (!written) frame.TellUser("The " + what.AfterFirst(' ') + " was not saved: " + wxString::FromUTF8(why));
        });
}

void SaveSheets::SaveWorksheet() {
    Simulator& sim = frame.simulation();
    if (!sim.assembled()) {
        frame.TellUser(
            "The worksheet was not saved: there is no assembled program; parse one on the Editor page first");
        return;
    }
    if (!Ask(true, worksheetChoice)) return;
    const uint64_t now = sim.stepsSinceReset();
    // The range starts after the current step: at step 5 with 12 steps it is 6 to 17.
    const WorksheetRange range{now + 1, now + worksheetChoice.steps, worksheetChoice.seed, worksheetChoice.count};
    // The questions are made before the file dialog opens, so a sheet without any is reported
    // before the user has to pick a name.
    const Worksheet sheet = MakeWorksheet(sim, range);
    if (sheet.questions.empty()) {
        frame.TellUser("The worksheet was not saved: " + wxString::FromUTF8(sheet.problem));
        return;
    }
    const wxString path = Choose("Save Worksheet", "worksheet.pdf");
    if (path.empty()) return;
    std::string bytes, error;
    if (!RenderWorksheet(sim, range, sheet, bytes, error)) {
        frame.TellUser("The worksheet was not saved: " + wxString::FromUTF8(error));
        return;
    }
    Write(path, std::move(bytes), "the worksheet");
}

void SaveSheets::SaveHandout() {
    Simulator& sim = frame.simulation();
    if (!sim.assembled()) {
        frame.TellUser("The handout was not saved: there is no assembled program; parse one on the Editor page first");
        return;
    }
    if (!Ask(false, handoutChoice)) return;
    const wxString path = Choose("Save Handout", "handout.pdf");
    if (path.empty()) return;
    const uint64_t now = sim.stepsSinceReset();
    // Unlike the worksheet's range, this one includes the current step: at step 5 with 12 steps it
    // runs from 5 to 17. Rendering is given the run from ReplayRun, not the simulator behind the
    // window.
    const auto run = ReplayRun(sim);
    std::string bytes, error;
    if (!RenderHandout(*run, now, now + handoutChoice.steps, bytes, error)) {
        frame.TellUser("The handout was not saved: " + wxString::FromUTF8(error));
        return;
    }
    Write(path, std::move(bytes), "the handout");
}
