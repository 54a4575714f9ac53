// The editor page: program text, assembler messages and the initial-data grid, with
// Load, Save and Parse. It reaches the rest of the window only through FrameServices.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/string.h>

#include "asm/ShownText.h"
#include "settings/Settings.h"
#include "ui/InstalledFiles.h"

class FrameServices;
class wxGrid;
class wxNotebook;
class wxPanel;
class wxSplitterWindow;
class wxTextCtrl;

class EditorPage {
public:
    // Adds the page to the notebook.
    EditorPage(wxNotebook* notebook, FrameServices& frame);

    void SyncInitialData(bool fillGrid);
    // The grid's words as the data memory takes them, a cell that holds no word shown as 0.
    std::vector<int64_t> GridWords();
    void ShowProgramText();
    void ShowParseMessages();
    // A line under the parse report, set apart by an empty line.
    void AddNotice(const wxString& notice);
    // Parse of the editor text; false when the text was refused as too large.
    bool ParseEditorText();
    // Load and Save: the file dialog, then LoadFile or SaveFile.
    void Load();
    void Save();
    // What Load and Save do once the file dialog has given a path.
    void LoadFile(const wxString& path);
    void SaveFile(const wxString& chosenPath);

    // The stage colours of the program text, line by line in order after BeginLineColours;
    // a line is restyled only when its colour changed or the text is no longer the one
    // that was coloured.
    void BeginLineColours();
    void ColourLine(int line, Rgba colour);

    // The grid's column for a left pane of this width.
    void FitDataColumn(int paneWidth);
    // A sash drag by the user since ForgetSashDrag.
    bool sashDragged() const { return sashWasDragged; }
    void ForgetSashDrag() { sashWasDragged = false; }

    wxSplitterWindow* splitter() { return editorSplitter; }
    wxTextCtrl* programEditor() { return instructionsText; }
    wxTextCtrl* messagesBox() { return messagesText; }
    wxGrid* dataTable() { return dataGrid; }

    // The modal dialogs as seams that tests answer; when empty the real dialogs run.
    // The file dialog of Load (save false) and Save: the chosen path, empty when cancelled.
    std::function<wxString(bool save)> chooseDefinitionFile;
    // The question before Save replaces a file: wxID_YES or wxID_NO.
    std::function<int(const wxString& text, const wxString& caption)> askReplace;

private:
    void DataCellChanged();

    FrameServices& frame;
    wxPanel* page = nullptr;
    wxPanel* dataPane = nullptr;
    wxSplitterWindow* editorSplitter = nullptr;
    wxTextCtrl* instructionsText = nullptr;
    wxTextCtrl* messagesText = nullptr;
    wxGrid* dataGrid = nullptr;
    LoadFolderChoice loadFolder;
    bool sashWasDragged = false;

    // Edits of the program text (its change events), and the edit the stage colours
    // were given for, so a step restyles only the lines whose colour changed.
    uint64_t programEdits = 0;
    uint64_t colouredEdits = 0;
    std::vector<Rgba> lineColours;
    long colouredStart = 0;

    // The lines of the program text that the editor shows in a stand-in form.
    ShownText shownProgram;
};
