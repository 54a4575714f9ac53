// File > Save Worksheet... and File > Save Handout...: a small dialog for the steps from
// the current one (and the worksheet's count and seed), a file dialog, then the PDF made by
// picture/ and written through FileWrites so a slow file never holds up the window.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/string.h>

class FrameServices;
class wxDialog;

namespace ids {
inline constexpr int SaveWorksheet = 6120;
inline constexpr int SaveHandout = 6121;
// The dialogs' fields.
inline constexpr int SheetSteps = 6122;
inline constexpr int SheetCount = 6123;
inline constexpr int SheetSeed = 6124;
}  // namespace ids

class SaveSheets {
public:
    // Appends both items to the frame's File menu and handles them.
    explicit SaveSheets(FrameServices& frame);

    // What the dialogs ask for.
    struct Choice {
        uint64_t steps = 12;
        uint64_t count = 0;  // the worksheet's questions; 0 for one a step
        uint64_t seed = 0;
    };

    // Seams the tests answer; when empty the real dialogs run modally. The steps dialog is
    // given built, its fields filled with the last choice: wxID_OK or wxID_CANCEL.
    std::function<int(wxDialog& dialog)> runDialog;
    // The file dialog: the chosen path, empty when cancelled.
    std::function<wxString(const wxString& title, const wxString& name)> chooseFile;

    void SaveWorksheet();
    void SaveHandout();

private:
    // The dialog for one of the two; false when cancelled.
    bool Ask(bool worksheet, Choice& choice);
    wxString Choose(const wxString& title, const wxString& name);
    void Write(const wxString& path, std::string bytes, const wxString& what);

    FrameServices& frame;
    Choice worksheetChoice, handoutChoice;
};
