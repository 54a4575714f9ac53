// Controls for teaching from the drawing: Back, Step instruction, Run to end, Play,
// breakpoints, keys for presentation clickers, zoom and File > Save Picture (PNG, SVG, PDF).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "picture/Picture.h"
#include "sim/Simulator.h"
#include "sim/StepControl.h"
#include "ui/DiagramWindow.h"
#include "ui/FileWrites.h"
#include "ui/Ids.h"
#include "ui/MyDatalist.h"
#include "ui/MyFrame.h"
#include "ui/MyGLCanvas.h"
#include "ui/PracticePanel.h"
#include "ui/PresentationMode.h"
#include "ui/ViewControls.h"

namespace {

bool Among(int code, std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// 100000 as "100,000".
wxString Grouped(uint64_t n) {
    const std::string digits = std::to_string(n);
    wxString text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in 100000 that is at i =
        // 3. The test for i > 0 keeps it from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

// Play's paces in tenths of a step per second, slowest first.
constexpr int PlayPaces[] = {5, 10, 20, 50, 100, 200};
constexpr int PlayPaceCount = int(std::size(PlayPaces));

// The offered pace nearest to a stored one (the file may hold any within the range).
int NearestPace(int tenths) {
    // The strict comparison below keeps the slower pace on a tie: 15 lies 5 from both 10 and 20
    // and gives index 1, the pace 10.
    int best = 0;
    for (int i = 1; i < PlayPaceCount; ++i)
        if (std::abs(PlayPaces[i] - tenths) < std::abs(PlayPaces[best] - tenths)) best = i;
    return best;
}

// "2 steps per second", or "2 steps/s" where room is short.
wxString PaceText(int tenths, bool brief) {
    // Whole paces drop the decimal: 20 gives "2", 5 gives "0.5". Integer arithmetic keeps the
    // locale's decimal sign out of it.
    const wxString number =
        tenths % 10 == 0 ? wxString::Format("%d", tenths / 10) : wxString::Format("%d.%d", tenths / 10, tenths % 10);
    return number + (tenths == 10 ? " step" : " steps") + (brief ? "/s" : " per second");
}

// Climbs the parents starting at w itself, so a window is within itself; a null w, as when nothing
// has the focus, gives false.
bool Within(wxWindow* w, const wxWindow* ancestor) {
    for (; w; w = w->GetParent())
        if (w == ancestor) return true;
    return false;
}

}  // namespace

// Adds the buttons and the pace choice to the panel, then binds their events on the frame by id.
// The handlers that step or run pause Play first, so the timer does not go on stepping after the
// user has taken over.
void MyFrame::BuildLectureControls(wxWindow* panel, wxSizer* sizer) {
    auto* back =
        new wxButton(panel, ids::Back, "&Back", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    back->SetToolTip("Back to the state before the last step (Page Up, Left arrow)");
    sizer->Add(back, 0, wxEXPAND | wxALL, 0);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* instruction = new wxButton(panel, ids::StepInstruction, "Step &instruction", wxDefaultPosition, wxDefaultSize,
                                     wxBU_EXACTFIT, wxDefaultValidator, "button");
    instruction->SetToolTip("Single-cycle layout: all passes up to the next instruction");
    auto* run = new wxButton(panel, ids::RunToEnd, "R&un to end", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                             wxDefaultValidator, "button");
    run->SetToolTip("Step until the program's last instruction has left the datapath");
    row->Add(instruction, 1, wxEXPAND | wxALL, 0);
    row->Add(run, 1, wxEXPAND | wxALL, 0);
    sizer->Add(row, 0, wxEXPAND | wxALL, 0);

    // Two equal halves, as the row above looks.
    auto* playRow = new wxGridSizer(1, 2, 0, 0);
    auto* play = new wxButton(panel, ids::Play, "&Play", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                              wxDefaultValidator, "button");
    play->SetToolTip("Step by itself at the chosen pace, up to the end of the program or a breakpoint");
    auto* pace = new wxChoice(panel, ids::PlayPaceChoice, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                              wxDefaultValidator, "choice");
    // Appended in the order of PlayPaces, so a selection's index is also the index into that
    // table.
    for (int tenths : PlayPaces) pace->Append(PaceText(tenths, true));
    pace->SetToolTip("How many steps Play takes each second");
    playRow->Add(play, 0, wxEXPAND | wxALL, 0);
    playRow->Add(pace, 0, wxEXPAND | wxALL, 0);
    sizer->Add(playRow, 0, wxEXPAND | wxALL, 0);
    // Makes the frame receive the timer's events under this id, which the wxEVT_TIMER binding
    // below matches.
    playTimer.SetOwner(this, ids::PlayTimer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { StepBack(); }, ids::Back);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            Play(false);
            StepInstruction(*simulator);
            ShowNewState();
        },
        ids::StepInstruction);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            Play(false);
            const RunResult run = RunToEnd(*simulator);
            ShowNewState();
            // Neither finished nor at a breakpoint means the run used up its step limit. The
            // simulator keeps the state it reached, so a further press continues from there.
            if (!run.finished && !run.atBreakpoint)
                showMessage("The program has not ended after " + Grouped(RunToEndLimit) +
                            " steps; it may loop for ever. Press Run to end again to go on.");
        },
        ids::RunToEnd);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Play(!playing()); }, ids::Play);
    // With nothing selected GetSelection gives -1, which the clamp turns into the slowest pace
    // instead of an index outside the table.
    Bind(
        wxEVT_CHOICE,
        [this](wxCommandEvent& e) { ChoosePlayPace(PlayPaces[std::clamp(e.GetSelection(), 0, PlayPaceCount - 1)]); },
        ids::PlayPaceChoice);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { PlayTick(); }, ids::PlayTimer);
    // Stays enabled while playing, whatever the program's state, so that Pause can be pressed. The
    // menu item has the same id, so this covers it as well.
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) { EnableKeepingKeys(e, playing() || !ProgramFinished(*simulator)); }, ids::Play);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { EnableKeepingKeys(e, simulator->stepsSinceReset() > 0); },
        ids::Back);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) { EnableKeepingKeys(e, simulator->layout() == LayoutKind::Simple); },
        ids::StepInstruction);

    // Kept in a member that can be replaced; the Run to end handler and SavePicture report through
    // it.
    showMessage = [this](const wxString& text) { wxMessageBox(text, "Corvane", wxOK | wxICON_INFORMATION, this); };
}

void MyFrame::StepBack() {
    Play(false);
    // Told while the simulator is still in the state about to be left; after StepBack that state
    // would be gone.
    if (practicePanel) practicePanel->BeforeBack();
    // A false return leaves the display alone, as there is no new state to show.
    if (simulator->StepBack()) ShowNewState();
}

void MyFrame::BindPresentationKeys(wxWindow* page) {
    // On the frame, not the page: when a focused button greys out GTK leaves no focus at all,
    // and the keys then reach only the frame. Whatever has the focus on the page, the lists
    // included (the highlight has the teacher click a list row; Up and Down still move
    // through the rows), and whatever the diagram window passes on. The editor page's text
    // and data cells keep their keys.
    MyDatalist* instructions = lists[ids::InstructionList];
    // Null when the page does not sit in a notebook; the test for the current page is then left
    // out.
    auto* notebook = dynamic_cast<wxNotebook*>(page->GetParent());
    Bind(wxEVT_CHAR_HOOK, [this, page, notebook, instructions](wxKeyEvent& event) {
        const int code = event.GetKeyCode();
        wxWindow* focus = FindFocus();
        const bool fromDiagram = viewControls && viewControls->window() && Within(focus, viewControls->window());
        wxCommandEvent none;
        PresentationMode* presenting =
            presentationMode && presentationMode->active() ? presentationMode.get() : nullptr;
        // This test comes first, so that combinations such as Alt+Left, and keys typed on another
        // page, pass through untouched. Shift counts as a modifier here too. Keys from the diagram
        // window are taken whichever page is in front.
        if (event.HasAnyModifiers() || (!fromDiagram && notebook && notebook->GetCurrentPage() != page)) {
            event.Skip();
        } else if (code == WXK_F5 && presentationMode) {
            if (presenting)
                presentationMode->Leave();
            else
                presentationMode->Enter();
        } else if (presenting && code == WXK_ESCAPE) {
            presenting->Leave();
        } else if (presenting && ((code >= '0' && code <= '5') || (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD5))) {
            // Shifts the digit down by one: 3 gives stage 2 and 0 gives -1. The number pad's codes
            // lie above the digit characters, so one comparison tells the two ranges apart.
            presenting->ZoomToStage((code >= WXK_NUMPAD0 ? code - WXK_NUMPAD0 : code - '0') - 1);
        } else if (Among(code, {WXK_PAGEDOWN, WXK_NUMPAD_PAGEDOWN, WXK_RIGHT, WXK_NUMPAD_RIGHT})) {
            StepOnce();
        } else if (Among(code, {WXK_PAGEUP, WXK_NUMPAD_PAGEUP, WXK_LEFT, WXK_NUMPAD_LEFT})) {
            StepBack();
        } else if (Among(code, {WXK_HOME, WXK_NUMPAD_HOME})) {
            OnReset(none);
        } else if (Among(code, {WXK_F9, 'B'}) && Within(focus, instructions) && instructions->selectedAddress() >= 0) {
            // Turns the selected address back into a row: with a step of 4, address 12 is row 3.
            // The condition above has already ruled out a negative address, which would stand for
            // no row.
            ToggleBreakpoint(instructions->selectedAddress() / instructions->step);
        } else {
            // Passes the key on to the focused control. Without it the hook would swallow the keys
            // not handled above, Up and Down in the lists among them.
            event.Skip();
        }
    });
}

void MyFrame::EnableKeepingKeys(wxUpdateUIEvent& event, bool enable) {
    // A focused control that greys out would leave the keyboard with nothing; the drawing takes it.
    auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
    // The focus moves before Enable greys the control out, while the control can still be
    // recognised as the focused one.
    if (!enable && control && control == FindFocus() && canvas) canvas->SetFocus();
    event.Enable(enable);
}

void MyFrame::BindBreakpoints() {
    MyDatalist* instructions = lists[ids::InstructionList];
    // Hands the list the simulator's own set, the one that ToggleBreakpoint and ClearBreakpoints
    // change in place; after a change a repaint is enough.
    instructions->ShowBreakpoints(&simulator->breakpoints());
    // A double-click (or Enter) on a row, or its context menu.
    instructions->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) { ToggleBreakpoint(event.GetIndex()); });
    instructions->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this, instructions](wxListEvent& event) {
        const long row = event.GetIndex();
        // A click below the last row has no valid index and opens no menu.
        if (row < 0 || row >= instructions->rows) return;
        wxMenu menu;
        menu.Append(ids::ToggleBreakpoint,
                    instructions->RowHasBreakpoint(row) ? "Remove &Breakpoint" : "Set &Breakpoint");
        menu.Append(ids::ClearBreakpoints, "Remove &All Breakpoints");
        menu.Enable(ids::ClearBreakpoints, simulator->breakpoints().Count() > 0);
        menu.Bind(
            wxEVT_MENU, [this, row](wxCommandEvent&) { ToggleBreakpoint(row); }, ids::ToggleBreakpoint);
        menu.Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { ClearBreakpoints(); }, ids::ClearBreakpoints);
        // Returns only when the menu has closed, so the local menu and the handlers bound to it
        // live long enough.
        instructions->PopupMenu(&menu);
    });
}

void MyFrame::ToggleBreakpoint(long row) {
    MyDatalist* instructions = lists[ids::InstructionList];
    // Callers pass on rows as the list reports them, so the range is tested here, before
    // AddressOf.
    if (row < 0 || row >= instructions->rows) return;
    // Breakpoints are kept by address, not by row.
    simulator->breakpoints().Toggle(uint64_t(instructions->AddressOf(row)));
    ShowBreakpoints();
}

void MyFrame::ClearBreakpoints() {
    simulator->breakpoints().Clear();
    ShowBreakpoints();
}

void MyFrame::ShowBreakpoints() {
    MyDatalist* instructions = lists[ids::InstructionList];
    instructions->RefreshItems(0, instructions->rows - 1);
    // The diagram window is repainted as well when it is open, so that both views agree.
    if (viewControls && viewControls->window()) viewControls->window()->Refresh();
}

// Starts or pauses the timer that drives PlayTick. A start while already playing or after the
// program's end leaves the timer alone, but the labels are brought up to date in each case.
void MyFrame::Play(bool start) {
    if (!start) {
        playTimer.Stop();
    } else if (!playing() && !ProgramFinished(*simulator)) {
        // Remembered so that PlayTick can tell whether the simulator was reset under it.
        playResets = simulator->resetCount();
        // Paces are tenths of a step per second, so the interval in milliseconds is 10000 over the
        // pace: 5 gives 2000 ms, 200 gives 50 ms.
        playTimer.Start(10000 / playPace());
    }
    ShowPlayState();
}

bool MyFrame::playing() const { return playTimer.IsRunning(); }

// One timer tick: at most one step, with the stop conditions tested on both sides of it.
void MyFrame::PlayTick() {
    // A reset, load or layout change since Play started ended the run it was playing.
    if (simulator->resetCount() != playResets || ProgramFinished(*simulator)) {
        Play(false);
        return;
    }
    // StepOnce's step and showing, without the pause that a step by the user brings.
    simulator->Step();
    ShowNewState();
    // Testing after the step stops at once on reaching a breakpoint or the end, not one tick
    // later. Breakpoints are tested only here, so Play started on one can step off it.
    if (ProgramFinished(*simulator) || AtBreakpoint(*simulator)) Play(false);
}

void MyFrame::ShowPlayState() {
    const bool on = playing();
    // Button and menu item share an id but are looked up separately, as their labels underline
    // different letters. Either may be absent.
    if (wxWindow* button = FindWindow(ids::Play)) button->SetLabel(on ? "&Pause" : "&Play");
    if (wxMenuBar* bar = GetMenuBar())
        if (wxMenuItem* item = bar->FindItem(ids::Play)) item->SetItemLabel(on ? "Pa&use" : "Pla&y");
}

// Any stored value is mapped to an offered pace: 30 lies nearer to 20 than to 50 and plays at 2
// steps per second. Without viewControls the slowest pace applies.
int MyFrame::playPace() const {
    return viewControls ? PlayPaces[NearestPace(viewControls->settings().playTenths)] : PlayPaces[0];
}

void MyFrame::ChoosePlayPace(int tenths) {
    // Kept first, because ShowPlayPace and the timer below read the pace back through playPace.
    if (viewControls) viewControls->KeepPlayPace(PlayPaces[NearestPace(tenths)]);
    ShowPlayPace();
    // Starting a running timer again replaces its interval, so the new pace takes effect without a
    // pause.
    if (playing()) playTimer.Start(10000 / playPace());
}

void MyFrame::ShowPlayPace() {
    const int index = NearestPace(playPace());
    // SetSelection sends no choice event, so this does not lead back into ChoosePlayPace.
    if (auto* choice = dynamic_cast<wxChoice*>(FindWindow(ids::PlayPaceChoice))) choice->SetSelection(index);
    // Relies on AddLectureMenus having appended the pace items to the bar.
    if (wxMenuBar* bar = GetMenuBar()) bar->Check(ids::PlayPaceFirst + index, true);
}

// Extends the existing menus, found by position: the first must be File and the second View. The
// bar must already be attached to the frame.
void MyFrame::AddLectureMenus() {
    wxMenuBar* bar = GetMenuBar();
    wxMenu* file = bar->GetMenu(0);
    file->Append(ids::SavePicture, "Save &Picture...", "", wxITEM_NORMAL);

    // Beside the captions and the diagram, so the menu bar keeps its five menus.
    wxMenu* view = bar->GetMenu(1);
    view->AppendSeparator();
    view->Append(ids::ZoomIn, "Zoom &In", "", wxITEM_NORMAL);
    view->Append(ids::ZoomOut, "Zoom &Out", "", wxITEM_NORMAL);
    view->Append(ids::ZoomFit, "&Fit to Window", "", wxITEM_NORMAL);
    view->Append(ids::ZoomActual, "&Actual Size", "", wxITEM_NORMAL);
    view->AppendSeparator();
    view->Append(ids::Play, "Pla&y", "", wxITEM_NORMAL);
    auto* paces = new wxMenu;
    // Ids rise with the table's index. Adjacent radio items form one group, so checking one pace
    // clears the others.
    for (int i = 0; i < PlayPaceCount; ++i)
        paces->Append(ids::PlayPaceFirst + i, PaceText(PlayPaces[i], false), "", wxITEM_RADIO);
    view->AppendSubMenu(paces, "Play Sp&eed");
    view->AppendSeparator();
    // F5 and Esc come through the frame's key hook, not the accelerator table.
    view->Append(ids::PresentationMode, "Prese&ntation Mode", "Full screen with only the drawing: F5, Esc leaves",
                 wxITEM_CHECK);
    // Until this has run the pointer is null, which the key hook tests before using it.
    presentationMode = std::make_unique<PresentationMode>(*this);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& e) {
            if (e.IsChecked())
                presentationMode->Enter();
            else
                presentationMode->Leave();
        },
        ids::PresentationMode);
    // The button's binding does not cover the menu item, which sends another event type under the
    // same id.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Play(!playing()); }, ids::Play);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& e) {
            // The id's distance from the first is the index: 6082 gives 2, the pace 20.
            ChoosePlayPace(PlayPaces[std::clamp(e.GetId() - ids::PlayPaceFirst, 0, PlayPaceCount - 1)]);
        },
        ids::PlayPaceFirst, ids::PlayPaceFirst + PlayPaceCount - 1);

    // This and the next three handlers change the canvas first and keep the options second, since
    // KeepViewOptions reads the zoom back from the canvas.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            canvas->ZoomTo(canvas->viewZoom().In());
            KeepViewOptions();
        },
        ids::ZoomIn);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            canvas->ZoomTo(canvas->viewZoom().Out());
            KeepViewOptions();
        },
        ids::ZoomOut);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            canvas->FitToWindow();
            KeepViewOptions();
        },
        ids::ZoomFit);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            canvas->ZoomTo(1.0);
            KeepViewOptions();
        },
        ids::ZoomActual);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            const wxString path = choosePictureFile
                                      ? choosePictureFile()
                                      : wxFileSelector("Save Picture", "", "datapath.png", "png",
                                                       "PNG pictures (*.png)|*.png|SVG drawings (*.svg)|*.svg|"
                                                       "PDF documents (*.pdf)|*.pdf",
                                                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT, this);
            // An empty path means the user cancelled the dialog.
            if (!path.empty()) SavePicture(path);
        },
        ids::SavePicture);
}

// Brings the stored zoom to the canvas; viewControls and canvas must exist by then. A zoom never
// chosen outranks the fit flag, and that flag outranks the stored percentage, where 150 means a
// zoom of 1.5.
void MyFrame::ApplyViewOptions() {
    const ViewSettings& view = viewControls->settings();
    if (!view.zoomChosen) {
        canvas->ZoomUntilChosen();
    } else if (view.fitToWindow) {
        canvas->FitToWindow();
    } else {
        canvas->ZoomTo(view.zoomPercent / 100.0);
    }
}

void MyFrame::KeepViewOptions() {
    // Rounded, not cut off: 0.29 * 100 comes out just below 29 in floating point and would
    // otherwise be kept as 28.
    viewControls->KeepZoom(canvas->viewZoom().fit, int(std::lround(canvas->viewZoom().zoom * 100)));
}

void MyFrame::SavePicture(const wxString& path) {
    std::string bytes;
    wxString reason;
    // The picture is complete in memory before the write begins, so a failure to draw or encode it
    // leaves an existing file untouched.
    if (!PictureBytes(path, bytes, reason)) {
        showMessage("The picture was not saved: " + reason);
        return;
    }
    // The bytes are moved into the write, which may outlast this call. The result comes through
    // the callback, and a quick write calls it before Write returns.
    writes->Write(path.utf8_string(), path, std::move(bytes), "the picture",
                  [this](bool written, const std::string& why) {
                      if (!written) showMessage("The picture was not saved: " + wxString::FromUTF8(why));
                  });
}

// Fills bytes and returns true, or gives a reason and returns false. The extension alone selects
// the format, and SVG and PDF never touch the canvas's pixels.
bool MyFrame::PictureBytes(const wxString& path, std::string& bytes, wxString& reason) {
    // What follows the name's last dot: to wxFileName ".png" is a hidden file without an extension.
    const wxString name = wxFileName(path).GetFullName();
    // AfterLast returns the whole string when there is no dot, so without the test a file named
    // just "png" would pass as a PNG. "plot.v2.PNG" gives "png".
    const wxString extension = name.Contains(".") ? name.AfterLast('.').Lower() : wxString();
    std::string why;
    if (extension == "svg" || extension == "pdf") {
        // Drawings for slides: the whole datapath at its own size, whatever the zoom.
        if (RenderPicture(*simulator, extension == "svg" ? PictureFormat::Svg : PictureFormat::Pdf, 1.0, bytes, why,
                          canvas->captionsShown()))
            return true;
        reason = wxString::FromUTF8(why);
        return false;
    }
    if (extension != "png") {
        reason = "pictures are written as PNG, SVG or PDF; choose a name ending in .png, .svg or .pdf";
        return false;
    }
    // The drawing is anchored at the canvas's lower left; the rest is empty canvas.
    const double scale = canvas->viewZoom().zoom * canvas->DeviceScale();
    std::vector<unsigned char> rgb;
    if (!canvas->Capture(rgb)) {
        // Out of sight (the Editor tab, a minimised window) the canvas cannot draw; the picture
        // renderer draws the same datapath at the same zoom.
        if (RenderPicture(*simulator, PictureFormat::Png, std::clamp(scale, SmallestPictureScale, LargestPictureScale),
                          bytes, why, canvas->captionsShown()))
            return true;
        reason = wxString::FromUTF8(why);
        return false;
    }
    const int fullWidth = canvas->DeviceWidth(), fullHeight = canvas->DeviceHeight();
    // The smaller of canvas and drawing: blank canvas beside the drawing is cut off, and a drawing
    // larger than the canvas ends at its edge. Rounding up keeps a partly covered last pixel.
    const int w = std::min(fullWidth, int(std::ceil(ViewZoom::PixelsWide * scale)));
    const int h = std::min(fullHeight, int(std::ceil(canvas->viewZoom().Height() * canvas->DeviceScale())));
    // The false skips clearing the image, as the loop below writes every row in full.
    wxImage image(w, h, false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < h; ++y) {
        // Captured rows run from the bottom up, the image's from the top down. With h = 300, y = 0
        // reads row 299 and y = 299 reads row 0, so the lowest 300 rows are used. The stride is
        // the full canvas width even when only w pixels are copied.
        const unsigned char* row = &rgb[size_t(h - 1 - y) * size_t(fullWidth) * 3];
        std::copy_n(row, size_t(w) * 3, out + size_t(y) * size_t(w) * 3);
    }
    wxMemoryOutputStream stream;
    // Needs wxWidgets' PNG handler to be registered; without it the save fails and the reason
    // below is given.
    if (!image.SaveFile(stream, wxBITMAP_TYPE_PNG)) {
        reason = "the picture could not be encoded as PNG";
        return false;
    }
    // CopyTo writes into existing storage, so the string has to get its full length first.
    bytes.assign(stream.GetLength(), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    return true;
}
