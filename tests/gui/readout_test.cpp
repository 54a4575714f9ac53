// The inspector line under the drawing, driven with the real pointer.
#include <wx/uiaction.h>

#include "model/PC.h"
#include "tests/gui/GuiWorld.h"
#include "ui/ReadoutLine.h"
#include "ui/ViewControls.h"

using namespace gui;

namespace {

constexpr const char* Arrow = " \xE2\x86\x92 ";

// Rests the real pointer on a world point of the drawing (with a nudge, as a hand would).
void RestOn(int worldX, int worldY) {
    wxUIActionSimulator input;
    const wxPoint at = Frame().drawingCanvas()->ModelToScreen(worldX, worldY);
    input.MouseMove(at + wxPoint(-2, 0));
    Pump(60);
    input.MouseMove(at);
    Pump(120);
}

void RestOnMiddle(const Component& c) { RestOn(int(c.x) + c.boxWidth() / 2, int(c.y) + c.boxHeight() / 2); }

}  // namespace

TEST(ReadoutLine, NamesWhatThePointerRestsOnAndFollowsTheSteps) {
    ResetState();
    // The explanations take room under the drawing; without them the whole hazard layout fits
    // in the test's window, so the pointer can reach every part without scrolling.
    Frame().viewControl()->ShowExplanation(false);
    Menu(ids::LayoutHazard);
    // The load in EX, the ADD that needs its $1 in ID: the hazard unit stalls.
    LoadProgram("ADDI $2, $0, 5\nLW $1, 8($0)\nADD $3, $1, $1\nSW $3, 2($0)\n");
    for (int i = 0; i < 20 && Sim().pc()->port(PC::Output)->value() != 12; ++i) Button(ids::Step);
    ASSERT_EQ(Sim().pc()->port(PC::Output)->value(), 12u);
    ReadoutLine& line = *Frame().readout();
    ASSERT_TRUE(line.IsShownOnScreen());
    // Under the drawing, as wide as its pane.
    const wxRect pane = Frame().drawingScroller()->GetScreenRect(), under = line.GetScreenRect();
    EXPECT_EQ(under.y, pane.y + pane.height);
    EXPECT_EQ(under.width, pane.width);

    const Component* unit = Find(ComponentKind::HazardDetection);
    ASSERT_NE(unit, nullptr);
    RestOnMiddle(*unit);
    EXPECT_EQ(line.text(), std::string("Hazard detection unit: ID/EX.MemRead 1, ID/EX.rt 1, IF/ID.rs 1, IF/ID.rt 1") +
                               Arrow + "stall");

    // The right half of ID/EX: what it hands to EX, the load, with names.
    const Component* idEx = Find(ComponentKind::IDEXReg);
    ASSERT_NE(idEx, nullptr);
    RestOn(int(idEx->x) + idEx->boxWidth() - 1, int(idEx->y) + idEx->boxHeight() / 2);
    EXPECT_EQ(line.text(),
              "ID/EX (out): RegWrite 1, MemtoReg 1, Branch 0, MemRead 1, MemWrite 0, RegDst 0, ALUOp 00, ALUSrc 1, "
              "PC+4 8, Read Data 1 0, Read Data 2 0, Sign Extend 8, rs 0, rt 1, rd 0, MemRead to hazard unit 1");

    // A step with the pointer resting: the bubble is in EX now and the ADD goes on.
    RestOnMiddle(*unit);
    Button(ids::Step);
    Pump(60);
    EXPECT_EQ(line.text(), std::string("Hazard detection unit: ID/EX.MemRead 0, ID/EX.rt 1, IF/ID.rs 1, IF/ID.rt 1") +
                               Arrow + "no stall");

    // Off the drawing: the hint.
    wxUIActionSimulator input;
    input.MouseMove(Frame().controlPanel()->GetScreenRect().GetPosition() + wxPoint(5, 5));
    Pump(150);
    EXPECT_TRUE(line.showsHint());
    EXPECT_EQ(line.text(), Readout::Hint);

    // Text Size: the line's font grows with it.
    const int normal = line.GetMinSize().y;
    Menu(ids::TextSizes[2]);
    Pump(60);
    EXPECT_GT(line.GetMinSize().y, normal * 3 / 2);
    Menu(ids::TextSizes[0]);
    Pump(60);
    EXPECT_EQ(line.GetMinSize().y, normal);
    Frame().viewControl()->ShowExplanation(true);
    ResetState();
}
