// Carrying a lecture with real input events: the clicker keys wherever the focus is,
// Play at its pace, breakpoints, and the registers and words the last step wrote.
#include <chrono>
#include <fstream>
#include <sstream>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "model/PC.h"
#include "settings/ViewSettings.h"
#include "sim/StepControl.h"
#include "tests/LoopProgram.h"
#include "tests/gui/GuiWorld.h"
#include "ui/DiagramWindow.h"
#include "ui/ViewControls.h"

using namespace gui;

namespace {

// A loop that never ends.
constexpr const char* EndlessProgram = "addi $1, $1, 1\nbeq $0, $0, -2\n";

class Teaching : public ::testing::Test {
protected:
    MyFrame& f = Frame();
    wxUIActionSimulator input;

    void SetUp() override {
        ResetState();
        f.Raise();
        // Keys go to the window under the pointer when there is no window manager.
        input.MouseMove(f.GetScreenRect().GetPosition() + wxPoint(100, 10));
        Pump(100);
    }
    void TearDown() override {
        f.Play(false);
        Sim().breakpoints().Clear();
        f.ChoosePlayPace(20);
        Pump(50);
    }

    void Click(wxWindow* window, wxPoint at, bool twice = false) {
        input.MouseMove(window->ClientToScreen(at));
        Pump(60);
        if (twice)
            input.MouseDblClick();
        else
            input.MouseClick();
        Pump(200);
    }
    void ClickButton(int id) {
        wxWindow* button = f.FindWindow(id);
        ASSERT_NE(button, nullptr);
        Click(button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
    }
    // A click (or double-click) in the middle of a row of the instruction list.
    void ClickRow(long row, bool twice = false) {
        MyDatalist& list = List(ids::InstructionList);
        list.EnsureVisible(row);
        Pump(50);
        wxRect rect;
        ASSERT_TRUE(list.GetItemRect(row, rect));
        Click(&list, wxPoint(rect.x + 20, rect.y + rect.height / 2), twice);
    }
    void Key(int code) {
        input.Char(code);
        Pump(120);
    }
    // Lets Play run until it pauses, for at most ms milliseconds.
    void PumpWhilePlaying(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (f.playing() && std::chrono::steady_clock::now() < end) Pump(20);
    }
    wxString PlayLabel() { return f.FindWindow(ids::Play)->GetLabel(); }
    // Whether the diagram window draws a breakpoint's mark (its red) at the left of its row labels
    // (drawn off-screen: the window need not be open, nor cover the buttons the test clicks).
    bool DiagramShowsAMark() {
        DiagramPanel& panel = f.viewControl()->window()->diagramPanel();
        const wxSize size(400, 600);
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            panel.PaintOn(dc, 0, 0, size);
        }
        const wxImage image = bitmap.ConvertToImage();
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < 30; ++x)
                if (image.GetRed(x, y) == 200 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0) return true;
        return false;
    }
};

}  // namespace

TEST_F(Teaching, AfterAClickOnAnInstructionRowTheClickerKeysStillStep) {
    LoadProgram(LoopProgram);
    Button(ids::Reset);
    MyDatalist& list = List(ids::InstructionList);
    ClickRow(3);
    ASSERT_EQ(list.selectedAddress(), 12) << "the click did not select the row";

    struct Case {
        int key;
        int stepsAfter;
        int selectedAfter;
    };
    // Applied in order: the step keys leave the selection (and so the highlight) alone;
    // Up and Down move it and step nothing.
    const Case cases[] = {{WXK_PAGEDOWN, 1, 12}, {WXK_RIGHT, 2, 12}, {WXK_PAGEUP, 1, 12}, {WXK_DOWN, 1, 16},
                          {WXK_LEFT, 0, 16},     {WXK_RIGHT, 1, 16}, {WXK_UP, 1, 12},     {WXK_HOME, 0, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Key(c.key);
        EXPECT_EQ(Sim().stepsSinceReset(), uint64_t(c.stepsAfter));
        EXPECT_EQ(list.selectedAddress(), c.selectedAfter);
    }

    // F9 in the list marks the selected instruction, and again unmarks it.
    Key(WXK_F9);
    EXPECT_TRUE(Sim().breakpoints().Has(12));
    EXPECT_TRUE(list.RowHasBreakpoint(3));
    Key(WXK_F9);
    EXPECT_FALSE(Sim().breakpoints().Has(12));
    EXPECT_FALSE(list.RowHasBreakpoint(3));
}

TEST_F(Teaching, TheClickerKeysEditTextInTheProgramEditor) {
    wxWindow* w = f.programEditor();
    while (w && !dynamic_cast<wxNotebook*>(w)) w = w->GetParent();
    auto* pages = dynamic_cast<wxNotebook*>(w);
    ASSERT_NE(pages, nullptr);
    pages->SetSelection(1);
    Pump(150);
    wxTextCtrl& editor = *f.programEditor();
    const wxString before = editor.GetValue();
    editor.ChangeValue("abc");
    editor.SetFocus();
    editor.SetInsertionPoint(0);
    Pump(100);
    for (int key : {int(WXK_RIGHT), int('x'), int(WXK_HOME), int('y'), int(WXK_PAGEDOWN), int('z')}) Key(key);
    EXPECT_EQ(editor.GetValue(), "yaxbcz");
    EXPECT_EQ(Sim().stepsSinceReset(), 0u);
    editor.ChangeValue(before);
    pages->SetSelection(0);
    Pump(150);
}

TEST_F(Teaching, PlayStepsAtItsPaceAndAClickOnStepStillGetsThrough) {
    Menu(ids::LayoutPipelined);
    LoadProgram(EndlessProgram);
    // The menu's fastest pace, kept in the view preferences.
    Menu(ids::PlayPaceFirst + 5);
    EXPECT_EQ(f.playPace(), 200);
    {
        std::ifstream in(ViewSettings::FileName);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("playtenthspersecond: 200;"), std::string::npos) << text.str();
    }

    ClickButton(ids::Play);
    EXPECT_TRUE(f.playing());
    EXPECT_EQ(PlayLabel(), "&Pause");
    EXPECT_EQ(f.GetMenuBar()->FindItem(ids::Play)->GetItemLabelText(), "Pause");
    Pump(2000);
    const uint64_t played = Sim().stepsSinceReset();
    // 20 a second for two seconds, loosely: the machine may be busy.
    EXPECT_GE(played, 10u);
    EXPECT_LE(played, 60u);

    ClickButton(ids::Step);
    EXPECT_FALSE(f.playing()) << "a click on Step did not pause Play";
    EXPECT_EQ(PlayLabel(), "&Play");
    const uint64_t paused = Sim().stepsSinceReset();
    EXPECT_GT(paused, played);
    Pump(400);
    EXPECT_EQ(Sim().stepsSinceReset(), paused) << "Play went on after the pause";

    // So do a click on the drawing, Reset, a layout change and a parse.
    ClickButton(ids::Play);
    ASSERT_TRUE(f.playing());
    const wxSize drawing = f.drawingCanvas()->GetClientSize();
    Click(f.drawingCanvas(), wxPoint(drawing.x / 2, drawing.y / 2));
    EXPECT_FALSE(f.playing()) << "a click on the drawing stepped without pausing Play";
    for (int command : {ids::Reset, ids::LayoutForwarding, ids::ParseButton}) {
        SCOPED_TRACE(command);
        ClickButton(ids::Play);
        ASSERT_TRUE(f.playing());
        if (command == ids::LayoutForwarding)
            Menu(command);
        else
            Button(command);
        EXPECT_FALSE(f.playing());
        EXPECT_EQ(PlayLabel(), "&Play");
    }
}

TEST_F(Teaching, PlayAndRunToEndStopAtBreakpointsThatOutliveBackAndResetButNotAParse) {
    Menu(ids::LayoutPipelined);
    // Three rounds of a loop, with room for the results on this layout.
    LoadProgram(
        "addi $1, $0, 3\nnop\nnop\naddi $2, $2, 5\naddi $1, $1, -1\nnop\nnop\nbeq $1, $0, 3\nnop\n"
        "beq $0, $0, -7\nnop\nsw $2, 0($0)\n");
    f.ChoosePlayPace(200);
    EXPECT_FALSE(DiagramShowsAMark());

    // A double-click on the row of "addi $1, $1, -1" marks it (the diagram shows it once fetched).
    MyDatalist& list = List(ids::InstructionList);
    ClickRow(4, true);
    ASSERT_TRUE(Sim().breakpoints().Has(16));
    EXPECT_TRUE(list.RowHasBreakpoint(4));

    ClickButton(ids::Play);
    PumpWhilePlaying(5000);
    ASSERT_FALSE(f.playing());
    EXPECT_FALSE(ProgramFinished(Sim())) << "Play ran past the breakpoint";
    EXPECT_EQ(Sim().pc()->port(PC::Output)->value(), 16u) << "the marked instruction is not the one entering IF";
    Pump(100);
    EXPECT_TRUE(DiagramShowsAMark());
    const uint64_t first = Sim().stepsSinceReset();

    // Run to end stops at the next fetch of it, without a message.
    std::vector<wxString> messages;
    f.showMessage = [&](const wxString& text) { messages.push_back(text); };
    ClickButton(ids::RunToEnd);
    f.showMessage = nullptr;
    EXPECT_TRUE(messages.empty());
    EXPECT_GT(Sim().stepsSinceReset(), first);
    EXPECT_EQ(Sim().pc()->port(PC::Output)->value(), 16u);

    ClickButton(ids::Back);
    ClickButton(ids::Reset);
    EXPECT_TRUE(Sim().breakpoints().Has(16)) << "Back or Reset dropped the mark";
    EXPECT_TRUE(list.RowHasBreakpoint(4));

    // Unmarked, Play runs to the end and pauses there; Play is then off.
    ClickRow(4, true);
    EXPECT_FALSE(Sim().breakpoints().Has(16));
    ClickButton(ids::Play);
    PumpWhilePlaying(10000);
    EXPECT_FALSE(f.playing());
    EXPECT_TRUE(ProgramFinished(Sim()));
    Pump(100);
    EXPECT_FALSE(f.FindWindow(ids::Play)->IsEnabled());

    ClickRow(4, true);
    ASSERT_TRUE(Sim().breakpoints().Has(16));
    Button(ids::ParseButton);
    EXPECT_EQ(Sim().breakpoints().Count(), 0u);
    EXPECT_FALSE(list.RowHasBreakpoint(4));
    Pump(100);
    EXPECT_FALSE(DiagramShowsAMark());
}

TEST_F(Teaching, TheLastStepsWritesAreMarkedUntilAStepThatWritesNone) {
    struct Case {
        int layoutItem;
        int list;
        long row;
        const char* program;
        const char* value;
    };
    const Case cases[] = {
        {ids::LayoutPipelined, ids::RegisterList, 1, "addi $1, $0, 5\nnop\nnop\nnop\nnop\nnop\nnop\n", "5"},
        {ids::LayoutForwarding, ids::DataList, 3, "addi $2, $0, 9\nnop\nnop\nnop\nsw $2, 3($0)\nnop\nnop\nnop\n", "9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Menu(c.layoutItem);
        LoadProgram(c.program);
        MyDatalist& list = List(c.list);
        const Rgba white{255, 255, 255, 255};
        // Until the value lands, nothing is marked; the step it lands in marks its row alone.
        for (int n = 0; n < 40 && list.RowText(c.row, 1) != c.value; ++n) {
            EXPECT_FALSE(list.RowWritten(c.row));
            ClickButton(ids::Step);
        }
        ASSERT_EQ(list.RowText(c.row, 1), c.value);
        EXPECT_TRUE(list.RowWritten(c.row));
        EXPECT_FALSE(list.RowColour(c.row) == white) << "the written row is not tinted";
        for (long row = 0; row < list.rows; ++row)
            if (row != c.row) {
                EXPECT_FALSE(list.RowWritten(row)) << row;
            }
        // The next step writes back a nop, which writes nothing.
        ClickButton(ids::Step);
        EXPECT_FALSE(list.RowWritten(c.row));
        EXPECT_TRUE(list.RowColour(c.row) == white);
        EXPECT_EQ(list.RowText(c.row, 1), c.value);
    }
}
