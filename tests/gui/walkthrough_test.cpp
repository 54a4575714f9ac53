// A first session as a new user has it, with real mouse and keyboard events:
// type a program, parse it, step it, hover the drawing, change layout and format.
#include <optional>

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "tests/gui/GuiWorld.h"

using namespace gui;

namespace {

// Searches direct children only and gives null when none is a notebook, which ClickTab checks.
wxNotebook* MainNotebook(MyFrame& f) {
    for (wxWindow* child : f.GetChildren())
        if (auto* book = dynamic_cast<wxNotebook*>(child)) return book;
    return nullptr;
}

// Screen point of a notebook tab, found by asking the notebook what is under its client points.
std::optional<wxPoint> TabPoint(wxNotebook& book, int page) {
    // Scans in steps of 3 pixels, row by row, and takes the first point that hits the page. The
    // result is shifted by (6, 4) to land inside the tab rather than on its edge: a hit at (2, 2)
    // gives (8, 6).
    for (int y = 2; y < 60; y += 3)
        for (int x = 2; x < 400; x += 3)
            if (book.HitTest(wxPoint(x, y)) == page) return book.ClientToScreen(wxPoint(x + 6, y + 4));
    return std::nullopt;
}

// Drives the shared main window through simulated input. Each gesture is followed by a Pump so
// that its events are handled before the next one or a check.
class Walkthrough : public ::testing::Test {
protected:
    MyFrame& f = Frame();
    wxUIActionSimulator input;
    wxRect oldRect;

    void SetUp() override {
        ResetState();
        f.programEditor()->Clear();
        f.messagesBox()->Clear();
        // Must be read before the resize below, because TearDown puts this rectangle back.
        oldRect = f.GetRect();
        f.SetSize(10, 10, 1800, 1040);
        f.Raise();
        Pump(300);
    }
    void TearDown() override {
        f.SetSize(oldRect);
        f.programEditor()->Clear();
        Pump(100);
    }

    void MoveTo(wxPoint screen) {
        input.MouseMove(screen);
        Pump(80);
    }
    void ClickAt(wxPoint screen) {
        MoveTo(screen);
        input.MouseClick();
        Pump(200);
    }
    void Click(wxWindow* window) {
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_NE(window, nullptr);
        ClickAt(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
    }
    void ClickTab(int page) {
        wxNotebook* book = MainNotebook(f);
        ASSERT_NE(book, nullptr);
        const std::optional<wxPoint> at = TabPoint(*book, page);
        ASSERT_TRUE(at.has_value()) << "tab " << page << " not found";
        ClickAt(*at);
        ASSERT_EQ(book->GetSelection(), page);
    }
};

TEST_F(Walkthrough, TypeParseStepHoverAndSwitch) {
    ClickTab(1);
    Click(f.programEditor());
    for (const char* line : {"addi $1, $0, 5", "nop", "nop", "add $2, $1, $1", "sw $2, 3($0)"}) {
        input.Text(line);
        // Return after every line, the last included, is why the expected text ends in a newline.
        input.Char(WXK_RETURN);
        Pump(50);
    }
    Pump(200);
    EXPECT_EQ(std::string(f.programEditor()->GetValue().utf8_str()),
              "addi $1, $0, 5\nnop\nnop\nadd $2, $1, $1\nsw $2, 3($0)\n");

    // Parsing also rewrites the editor's text, with mnemonics in upper case and operands
    // unchanged.
    Click(f.FindWindow(ids::ParseButton));
    EXPECT_EQ(std::string(f.programEditor()->GetValue().utf8_str()),
              "ADDI $1, $0, 5\nNOP\nNOP\nADD $2, $1, $1\nSW $2, 3($0)\n");
    EXPECT_EQ(f.messagesBox()->GetValue(), "Instructions successfully parsed. Your program is now ready to run.");

    ClickTab(0);
    wxWindow* step = f.FindWindow(ids::Step);
    for (int i = 0; i < 8; ++i) Click(step);
    EXPECT_EQ(Sim().MemoryAt(1)->Read(1), 5u) << "the first instruction has written $1";
    // Row 1 is $1 and column 1 its value, so the window is checked as well as the simulator.
    EXPECT_EQ(List(ids::RegisterList).GetItemText(1, 1), "5");

    // Rest the mouse on the ALU: the canvas opens its tip for it.
    Component* alu = Find(ComponentKind::ALU, "ALU");
    ASSERT_NE(alu, nullptr);
    const wxPoint centre =
        f.drawingCanvas()->ModelToScreen(int(alu->x) + alu->boxWidth() / 2, int(alu->y) + alu->boxHeight() / 2);
    ASSERT_TRUE(f.drawingCanvas()->GetScreenRect().Contains(centre)) << "the ALU is on screen";
    // Stopping 3 pixels short first makes the next move a real motion over the ALU.
    MoveTo(centre + wxPoint(-3, 0));
    MoveTo(centre);
    EXPECT_TRUE(f.drawingCanvas()->tipOpen()) << "no tip over the ALU";
    const wxPoint world = f.drawingCanvas()->MouseToModel();
    EXPECT_FALSE(f.drawingCanvas()->TipAt(world.x, world.y).open) << "the open tip is not the ALU's";
    MoveTo(f.drawingCanvas()->GetScreenRect().GetPosition() + wxPoint(3, 3));

    // Layout > Pipelined through the menu's keys, then Ctrl+H.
    input.Char('l', wxMOD_ALT);
    Pump(300);
    // Sent separately, after a Pump, because the letter picks an item only once the menu is open.
    input.Char('p');
    Pump(300);
    EXPECT_EQ(Sim().layout(), LayoutKind::Pipelined);
    EXPECT_TRUE(SettingsHas("showpipelinelayout: 1;"));
    // Five instructions in five stages need 5 + 4 = 9 cycles; the add, being fourth, is through
    // after 8.
    for (int i = 0; i < 9; ++i) Click(step);
    EXPECT_EQ(Sim().MemoryAt(1)->Read(2), 10u) << "two NOPs keep the add clear of the hazard";

    input.Char('h', wxMOD_CONTROL);
    Pump(200);
    EXPECT_EQ(DrawingView().options.numberFormat, NumberFormat::Hexadecimal);
    // $2 holds 5 + 5 = 10, shown in hexadecimal as a bare "A" without a prefix.
    EXPECT_EQ(List(ids::RegisterList).GetItemText(2, 1), "A");
    EXPECT_TRUE(SettingsHas("hexadecimalformat: 1;"));
}

}  // namespace
