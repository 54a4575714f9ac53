// The one main window: menus, the simulator and editor pages, help, icons
// and accelerators. The editor page is its own class (ui/EditorPage.h); the
// frame's other operations live in their own files (SimulatorPage.cpp, FrameOptions.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/aboutdlg.h>
#include <wx/frame.h>
#include <wx/iconbndl.h>
#include <wx/timer.h>

#include <memory>

#include "asm/Isa.h"
#include "model/Types.h"
#include "settings/Settings.h"
#include "ui/FrameServices.h"
#include "view/ViewState.h"

class EditorPage;
class FileWrites;
class SaveSheets;
class MyGLCanvas;
class MyDatalist;
class MyDialog;
class ReadoutLine;
class ViewControls;
class ExplanationPanel;
class PracticePanel;
class PresentationMode;
class Simulator;
class wxScrolledWindow;
class wxPanel;
class wxSplitterWindow;
class wxTextCtrl;
class wxGrid;
class wxGridEvent;
class wxHtmlHelpController;
class wxNotebook;
class wxListEvent;
class wxSplitterEvent;
class wxSizer;
class wxUpdateUIEvent;

class MyFrame : public wxFrame, public FrameServices {
public:
    MyFrame(const wxString& title, const wxPoint& position, const wxSize& size);
    ~MyFrame() override;

    void BuildMenus(LayoutKind chosenLayout);
    void AfterShow();

    // Simulator page.
    void BuildSimulatorPage(wxNotebook* notebook);
    void RefreshLists(bool rebuild) override;
    // One clock step, shown: what Step, a click on the drawing and the clicker keys do. It pauses Play.
    void StepOnce() override;
    void ColourInstructionRows();
    // Selects the instruction list's row of an address, as a click on it would (a click on a stage caption).
    void SelectInstructionRow(uint64_t address) override;
    void ArrangePanes() override;
    void ShowLeftPanel(bool show, bool toggle) override;

    // The editor page (ui/EditorPage.h); these forward to it.
    EditorPage& editor() { return *editorPage; }
    void SyncInitialData(bool fillGrid);
    std::vector<int64_t> GridWords();
    void LoadFile(const wxString& path);
    void SaveFile(const wxString& chosenPath);

    // Writes of the files the user names (pictures, programs), none of them holding up the window.
    FileWrites& fileWrites() override { return *writes; }
    // File > Save Worksheet... and Save Handout... (ui/SaveSheets.h).
    SaveSheets& sheetSaving() { return *sheets; }
    // Asked before a save would write over a preferences file that was there at start but
    // could not be read (Settings::keepsFile): the user's answer, asked once; false also when
    // declined before or while the question is open.
    bool MayReplaceUnreadFile(const std::string& path, const wxString& what, bool& declined) override;

    // The modal dialogs as seams that tests answer; when empty the real dialogs run.
    // The question of MayReplaceUnreadFile: wxID_YES or wxID_NO.
    std::function<int(const wxString& text)> askReplaceUnreadFile;
    // Shows the Options dialog modally: wxID_OK or wxID_CANCEL.
    std::function<int(MyDialog& dialog)> runOptionsDialog;

    // Lecture controls (LectureControls.cpp): step back, whole instructions, run to
    // the end, presentation keys, zoom and the picture of the drawing.
    void BuildLectureControls(wxWindow* panel, wxSizer* sizer);
    void AddLectureMenus();
    void BindPresentationKeys(wxWindow* page);
    // An update of a lecture button's state that moves the focus to the drawing when it greys out.
    void EnableKeepingKeys(wxUpdateUIEvent& event, bool enable);
    // Back to the state before the last step: the run replayed from its reset.
    void StepBack();
    void ApplyViewOptions();
    void KeepViewOptions() override;
    // Writes the drawing as a PNG file (as on screen) or an SVG or PDF drawing (by the name's
    // extension), without holding up the window (FileWrites); a failure is told with its reason.
    void SavePicture(const wxString& path);
    // The file dialog of Save Picture: the chosen path, empty when cancelled.
    std::function<wxString()> choosePictureFile;
    // Tells the user something in a message box.
    std::function<void(const wxString& text)> showMessage;

    // Play: one step at every tick of a timer, at the pace chosen in the left panel or the
    // Layout menu, until paused, the program ends or a breakpoint's instruction is fetched.
    void Play(bool start) override;
    bool playing() const;
    // Steps a second, in tenths; kept in the view preferences.
    void ChoosePlayPace(int tenths);
    int playPace() const;
    // Puts the chosen pace in the panel and the menu (once the preferences are read).
    void ShowPlayPace();
    // Breakpoints: marks the instruction at the row or removes its mark.
    void ToggleBreakpoint(long row);
    void ClearBreakpoints();
    void BindBreakpoints();

    // Menu handlers.
    void OnLayoutSimple(wxCommandEvent& event);
    void OnLayoutPipelined(wxCommandEvent& event);
    void OnLayoutForwarding(wxCommandEvent& event);
    void OnLayoutHazard(wxCommandEvent& event);
    void OnFormatBinary(wxCommandEvent& event);
    void OnFormatDecimal(wxCommandEvent& event);
    void OnFormatHexadecimal(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    void OnHelpContents(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    // What the About box shows.
    wxAboutDialogInfo AboutInfo() const;

    void OnLoad(wxCommandEvent& event);

    // Simulator page handlers.
    void OnStep(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);
    void OnSashChanged(wxSplitterEvent& event);
    void OnInstructionSelected(wxListEvent& event);

    Simulator& simulation() override { return *simulator; }
    const Simulator& simulation() const { return *simulator; }

    // Colours, display options, colour ring and highlight: what the canvas draws with,
    // the lists and the pop-ups read. Outlives the simulator that turns the ring.
    ViewState view;
    ViewState& viewState() override { return view; }
    wxFrame& window() override { return *this; }
    void TellUser(const wxString& text) override { showMessage(text); }
    // The settings file's store: read at construction from the working folder, written by the
    // frame's operations; the dialogs and the drawing read it through the frame.
    Settings& settings() { return settingsStore; }

    // The windows the frame made; null until their page is built.
    MyGLCanvas* drawingCanvas() override { return canvas; }
    wxScrolledWindow* drawingScroller() override { return drawingPane; }
    ReadoutLine* readout() { return readoutLine; }
    wxPanel* controlPanel() override { return leftPanel; }
    ExplanationPanel* explanation() override { return explanationPanel; }
    PracticePanel* practice() override { return practicePanel; }
    const PracticePanel* practice() const { return practicePanel; }
    wxSplitterWindow* simulatorSplit() override { return simulatorSplitter; }
    wxSplitterWindow* editorSplit();
    // The drawing (with its readout line) over the docked pipeline diagram.
    wxSplitterWindow* diagramSplit() override { return diagramSplitter; }
    wxTextCtrl* programEditor();
    wxTextCtrl* messagesBox();
    wxGrid* dataTable();
    // ids::InstructionList, ids::RegisterList or ids::DataList, once the simulator page is built.
    MyDatalist& stateList(int key) override { return *lists[size_t(key)]; }
    // Stage captions and the pipeline diagram (ui/ViewControls.h).
    ViewControls* viewControl() { return viewControls.get(); }
    const wxIconBundle& windowIcons() const { return icons; }
    // Full screen with only the drawing (ui/PresentationMode.h); null until the menus are built.
    PresentationMode* presentation() override { return presentationMode.get(); }

    wxHtmlHelpController& helpController() { return *help; }
    static constexpr const char* HelpBookName = "Corvane.htb";
    // Whether the help book was found at start (working folder, else the installed one).
    bool helpBookFound() const { return foundHelpBook; }
    // Whether AfterShow has run.
    bool initialised() const { return shownOnce; }
    // Puts the sashes where the settings say, as at start.
    void RestorePanes();
    // Tells the user of a problem with the settings file or its folder: a line under the
    // parse report, and one message box for all the problems told before it shows.
    void TellSettingsProblem(const wxString& text) override;
    // After a save of a preferences file: tells the first failure of a run of failures
    // ("what: reason. ..."), with failing kept by the caller between saves.
    void TellSaveResult(bool saved, bool& failing, const wxString& what, const std::string& reason) override;

private:
    Settings settingsStore{Settings::FileName};
    MyGLCanvas* canvas = nullptr;
    ExplanationPanel* explanationPanel = nullptr;
    PracticePanel* practicePanel = nullptr;
    wxScrolledWindow* drawingPane = nullptr;
    // The drawing's pane and the inspector line under it: the splitter's right side.
    wxPanel* drawingColumn = nullptr;
    ReadoutLine* readoutLine = nullptr;
    wxPanel* leftPanel = nullptr;
    wxSplitterWindow* simulatorSplitter = nullptr;
    wxSplitterWindow* diagramSplitter = nullptr;
    std::unique_ptr<EditorPage> editorPage;
    // By list key (ids::InstructionList, ...), which is also the simulator's memory index.
    std::array<MyDatalist*, 3> lists{};
    std::unique_ptr<ViewControls> viewControls;
    std::unique_ptr<PresentationMode> presentationMode;
    wxIconBundle icons;

    // Not a window: wx leaves deleting it to its owner.
    std::unique_ptr<wxHtmlHelpController> help;
    bool foundHelpBook = false;
    // The help window beside this one, never over its menu or buttons; again once the window manager has shown it.
    void PlaceHelpWindow();
    wxTimer helpPlacing;
    wxString helpFolder;
    bool shownOnce = false;
    bool sashesRestored = false;
    // A sash was dragged by the user since the positions were last stored.
    bool simulatorSashDragged = false;

    // The lists and the drawing brought up to date after the simulator moved.
    void ShowNewState();
    // Play's timer and the reset its run belongs to: any reset since pauses it.
    wxTimer playTimer;
    uint64_t playResets = 0;
    void PlayTick();
    void ShowPlayState();
    // Shows what the breakpoints changed in the list and the diagram.
    void ShowBreakpoints();
    void ChangeLayout(LayoutKind kind);
    void ChangeFormat(NumberFormat format);
    void ShowParsedProgram() override;
    bool panesRestored() const override { return sashesRestored; }
    // A stored sash position (it may come from a wider screen or a corrupt file) kept on
    // the screen with both panes at their minimum widths; the splitter keeps it within
    // its own width once the frame has its final size.
    static int SashWithin(const wxSplitterWindow& splitter, const wxWindow& left, const wxWindow& right, int position);
    // The list columns for a left pane of this width.
    void FitListColumns(int paneWidth);
    // Writes the settings file; the first of a run of failed writes is told with the system's reason.
    void SaveSettings();
    bool settingsSaveFailing = false;
    bool settingsReplaceDeclined = false;
    bool askingToReplace = false;
    // The drawing in the bytes of a picture file of the path's kind; false with the reason.
    bool PictureBytes(const wxString& path, std::string& bytes, wxString& reason);
    std::unique_ptr<FileWrites> writes;
    std::unique_ptr<SaveSheets> sheets;
    wxString SettingsFilePath() const;
    wxString untoldProblems;

    // Made with the page and kept for the frame's life: a rebuild replaces its
    // components, never the simulator, so the canvas and the diagram may hold it.
    std::unique_ptr<Simulator> simulator;

    wxDECLARE_EVENT_TABLE();
};
