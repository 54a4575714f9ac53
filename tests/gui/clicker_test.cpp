// A presenter's clicker (Page Down, Page Up, Home and the arrows) on the simulator page,
// driven with real clicks and keys under a window manager, where the toolkit's own
// keyboard focus decides who gets a key: after the focused button greys out, and in the
// pipeline diagram window.
#include <cstdlib>

#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "tests/gui/GuiWorld.h"
#include "ui/DiagramWindow.h"
#include "ui/ViewControls.h"

// Last: the X11 headers define names such as None and Bool.
#include <gdk/gdkx.h>

using namespace gui;

namespace {

const char* const ThreeAdds = "ADDI $1, $0, 1\nADDI $2, $0, 2\nADDI $3, $0, 3\n";

// The tests run from left to right: the X11 call is made only once there is a screen and it is an
// X11 one. GDK gives the name "unknown" when it finds no window manager.
bool UnderWindowManager() {
    GdkScreen* screen = gdk_screen_get_default();
    return screen && GDK_IS_X11_SCREEN(screen) &&
           std::string(gdk_x11_screen_get_window_manager_name(screen)) != "unknown";
}

class Clicker : public ::testing::Test {
protected:
    MyFrame& f = Frame();
    wxUIActionSimulator input;

    void SetUp() override {
        // Without one, focus follows the pointer and no focus is ever lost as described here.
        if (!UnderWindowManager()) GTEST_SKIP() << "needs a window manager (ctest's gui_tests_window_manager)";
        ResetState();
        // Messages go to an empty function while a test runs; TearDown takes it out again.
        f.showMessage = [](const wxString&) {};
        f.Raise();
        Pump(200);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a skip in SetUp, so the same condition is tested
        // again here; otherwise a skipped test would still raise the frame and wait.
        if (!UnderWindowManager()) return;
        // A test that fails halfway can leave Play running or the diagram window open, and the
        // next test uses the same frame.
        f.Play(false);
        if (View().window() && View().window()->IsShown()) View().ShowDiagram(false);
        f.showMessage = nullptr;
        f.Raise();
        Pump(200);
    }

    void ClickAt(wxPoint screen) {
        input.MouseMove(screen);
        Pump(80);
        input.MouseClick();
        Pump(200);
    }
    void ClickButton(int id) {
        wxWindow* button = f.FindWindow(id);
        ASSERT_NE(button, nullptr);
        // A real click in the button's middle, which also gives the button the keyboard focus. The
        // tests below need that focus, so calling the button's handler directly would not do.
        ClickAt(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
    }
    // The key is sent to whatever holds the focus, not to a chosen window, so a lost focus shows
    // up as a step count that does not change.
    void Key(int code) {
        input.Char(code);
        Pump(150);
    }
    uint64_t Steps() const { return Sim().stepsSinceReset(); }
    // The clicker's three moves from where the run stands.
    void ExpectClickerSteps(const char* where) {
        SCOPED_TRACE(where);
        // The counts are relative up to Home and absolute after it. Starting from 1 they run 2, 3,
        // 2, 1, then 0 at Home and 1 at the end, so the run is always left one step in.
        const uint64_t before = Steps();
        Key(WXK_PAGEDOWN);
        EXPECT_EQ(Steps(), before + 1) << "Page Down did not step";
        Key(WXK_RIGHT);
        EXPECT_EQ(Steps(), before + 2) << "Right did not step";
        Key(WXK_PAGEUP);
        EXPECT_EQ(Steps(), before + 1) << "Page Up did not go back";
        Key(WXK_LEFT);
        EXPECT_EQ(Steps(), before) << "Left did not go back";
        Key(WXK_HOME);
        EXPECT_EQ(Steps(), 0u) << "Home did not reset";
        Key(WXK_PAGEDOWN);
        EXPECT_EQ(Steps(), 1u) << "Page Down after Home did not step";
    }
};

}  // namespace

TEST_F(Clicker, StepsAfterTheFocusedBackButtonGreysOutAtHome) {
    Menu(ids::LayoutHazard);
    f.LoadFile(wxString(CORVANE_SOURCE_DIR) + "/examples/hazards.def");
    ClickButton(ids::Step);
    for (int i = 0; i < 4; ++i) Key(WXK_PAGEDOWN);
    ASSERT_EQ(Steps(), 5u);
    // The click puts the focus on Back. Home then takes the run to step 0, where Back is disabled
    // while it still holds that focus.
    ClickButton(ids::Back);
    ASSERT_EQ(Steps(), 4u);
    Key(WXK_HOME);
    ASSERT_EQ(Steps(), 0u);
    ASSERT_FALSE(f.FindWindow(ids::Back)->IsEnabled());
    EXPECT_EQ(wxWindow::FindFocus(), f.drawingCanvas()) << "the focus should go to the drawing";
    Key(WXK_PAGEDOWN);
    EXPECT_EQ(Steps(), 1u) << "the clicker died with the Back button";
    ExpectClickerSteps("after Back greyed out");
}

TEST_F(Clicker, StepsOncePlayHasStoppedAtTheEnd) {
    LoadProgram(ThreeAdds);
    Menu(ids::LayoutPipelined);
    // Kept so that the frame's pace can be put back at the end.
    const int pace = f.playPace();
    f.ChoosePlayPace(200);
    ClickButton(ids::Play);
    // The wait ends as soon as Play stops and is limited to 200 rounds, so a Play that never stops
    // fails the check below instead of hanging the test.
    for (int i = 0; i < 200 && f.playing(); ++i) Pump(20);
    Pump(200);
    ASSERT_FALSE(f.playing());
    ASSERT_FALSE(f.FindWindow(ids::Play)->IsEnabled()) << "Play should grey out at the end";
    EXPECT_EQ(wxWindow::FindFocus(), f.drawingCanvas()) << "the focus should go to the drawing";
    const uint64_t end = Steps();
    Key(WXK_PAGEUP);
    // One less than the count at the end shows that the key arrived, even though the button
    // clicked last is now disabled.
    EXPECT_EQ(Steps(), end - 1) << "the clicker died with the Play button";
    ExpectClickerSteps("after Play greyed out");
    f.ChoosePlayPace(pace);
}

TEST_F(Clicker, StepsAfterStepInstructionThenALayoutChange) {
    LoadProgram(ThreeAdds);
    ClickButton(ids::StepInstruction);
    ASSERT_EQ(Steps(), 7u);
    Menu(ids::LayoutForwarding);
    Pump(200);
    ASSERT_FALSE(f.FindWindow(ids::StepInstruction)->IsEnabled());
    EXPECT_EQ(wxWindow::FindFocus(), f.drawingCanvas()) << "the focus should go to the drawing";
    Key(WXK_PAGEDOWN);
    // The layout change starts the count again, so the first key gives 1 and not 8.
    EXPECT_EQ(Steps(), 1u) << "the clicker died with the Step instruction button";
    ExpectClickerSteps("after Step instruction greyed out");
}

TEST_F(Clicker, StepsWhileThePipelineDiagramWindowHasTheFocus) {
    Menu(ids::LayoutPipelined);
    LoadProgram(ThreeAdds);
    View().ShowDiagram(true);
    Pump(400);
    DiagramWindow* window = View().window();
    ASSERT_TRUE(window && window->IsShown());
    DiagramPanel& panel = window->diagramPanel();
    ClickAt(panel.GetScreenRect().GetPosition() + wxPoint(panel.GetSize().x / 2, panel.GetSize().y / 2));
    // The focus may land on the panel itself or on a direct child of the diagram window; either
    // way the keys start in that window and not in the main frame.
    ASSERT_TRUE(wxWindow::FindFocus() == &panel ||
                (wxWindow::FindFocus() && wxWindow::FindFocus()->GetParent() == window))
        << "the click should put the focus in the diagram window";
    ASSERT_EQ(Steps(), 0u) << "a click in the diagram is no step";
    ExpectClickerSteps("in the diagram window");
    // Its own keys stay its own.
    const int zoom = window->zoomPercent();
    input.Char('+', wxMOD_CONTROL);
    Pump(150);
    EXPECT_GT(window->zoomPercent(), zoom);
    input.Char('0', wxMOD_CONTROL);
    Pump(150);
}

TEST_F(Clicker, TheProgramEditorKeepsItsKeys) {
    wxTextCtrl* editor = f.programEditor();
    LoadProgram(ThreeAdds);
    // One step first, so that a stray Home or Left would show as well: if all four keys below
    // reached the processor, Page Down and Right would take the count to 2 and 3, and Home to 0.
    Key(WXK_PAGEDOWN);
    ASSERT_EQ(Steps(), 1u);
    // The Editor tab, the caret at the start of the text.
    wxWindow* page = editor;
    while (page->GetParent() && !dynamic_cast<wxNotebook*>(page->GetParent())) page = page->GetParent();
    // The loop stops at the window whose parent is the notebook, which is the page FindPage needs.
    // Without a notebook it ends at the top window, the cast gives null and the next line stops
    // the test.
    auto* notebook = dynamic_cast<wxNotebook*>(page->GetParent());
    ASSERT_NE(notebook, nullptr);
    const int simulatorPage = notebook->GetSelection();
    notebook->SetSelection(size_t(notebook->FindPage(page)));
    Pump(200);
    ClickAt(editor->GetScreenRect().GetPosition() + wxPoint(20, 10));
    // The click puts the caret wherever it lands in the text, so it is set to a known place.
    editor->SetInsertionPoint(0);
    Pump(100);
    for (int code : {WXK_PAGEDOWN, WXK_RIGHT, WXK_HOME, WXK_LEFT}) Key(code);
    EXPECT_EQ(Steps(), 1u) << "keys in the program editor stepped the processor";
    // Wherever the four keys left the caret, even at 0, one more Right must put it past the start.
    Key(WXK_RIGHT);
    EXPECT_GT(editor->GetInsertionPoint(), 0) << "the editor's caret did not move";
    notebook->SetSelection(size_t(simulatorPage));
    Pump(200);
}
