// What a part of the window may ask of the frame it sits in: the one simulator, the
// file writes, and the redraws that follow a change. The parts hold this, never the frame.
#pragma once

#include <cstdint>
#include <string>

class ExplanationPanel;
class FileWrites;
class MyDatalist;
class MyGLCanvas;
class PracticePanel;
class PresentationMode;
class Simulator;
class wxFrame;
class wxPanel;
class wxScrolledWindow;
class wxSplitterWindow;
class wxString;
struct ViewState;

class FrameServices {
public:
    virtual Simulator& simulation() = 0;
    virtual FileWrites& fileWrites() = 0;
    // Play started or paused; the parts pause it before they change the program.
    virtual void Play(bool start) = 0;
    // A new program in the simulator: the selection back to its first row, the drawing
    // and the lists shown again.
    virtual void ShowParsedProgram() = 0;
    virtual void RefreshLists(bool rebuild) = 0;
    // The sashes kept or restored, the columns fitted to them.
    virtual void ArrangePanes() = 0;
    // Whether the sashes have been put where the settings say.
    virtual bool panesRestored() const = 0;

    // The frame as a window: its menu bar, full screen, the parent of dialogs.
    virtual wxFrame& window() = 0;
    // Colours, display options, colour ring and highlight (ViewState).
    virtual ViewState& viewState() = 0;
    // Tells the user something in a message box.
    virtual void TellUser(const wxString& text) = 0;
    virtual void StepOnce() = 0;
    virtual void SelectInstructionRow(uint64_t address) = 0;
    virtual void ShowLeftPanel(bool show, bool toggle) = 0;
    // Keeps the drawing's zoom in the view preferences.
    virtual void KeepViewOptions() = 0;

    // The windows of the simulator page; null until it is built.
    virtual MyGLCanvas* drawingCanvas() = 0;
    virtual wxScrolledWindow* drawingScroller() = 0;
    virtual wxPanel* controlPanel() = 0;
    virtual wxSplitterWindow* simulatorSplit() = 0;
    virtual wxSplitterWindow* diagramSplit() = 0;
    virtual MyDatalist& stateList(int key) = 0;
    virtual PracticePanel* practice() = 0;
    virtual PresentationMode* presentation() = 0;
    virtual ExplanationPanel* explanation() = 0;

    // The preferences files' problems and saves, told as the frame tells its own
    // (MyFrame::TellSettingsProblem, MayReplaceUnreadFile, TellSaveResult).
    virtual void TellSettingsProblem(const wxString& text) = 0;
    virtual bool MayReplaceUnreadFile(const std::string& path, const wxString& what, bool& declined) = 0;
    virtual void TellSaveResult(bool saved, bool& failing, const wxString& what, const std::string& reason) = 0;

protected:
    ~FrameServices() = default;
};
