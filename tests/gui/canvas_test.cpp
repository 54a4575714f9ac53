// The canvas: hover tips and what is drawn, read back as pixels.
#include <algorithm>
#include <cstdlib>
#include <functional>

#include <wx/splitter.h>
#include <wx/tipwin.h>
#include <wx/uiaction.h>
#include "model/InstructionMemory.h"
#include "model/MainControl.h"
#include "model/PC.h"
#include "model/Registers.h"
#include "tests/gui/GuiWorld.h"

using namespace gui;

namespace {

// The middle of a port's hit box, in world units.
wxPoint Middle(const Link& port) {
    // Bounds 0 and 1 are the top and bottom of the hit box, 2 and 3 its left and right, so x comes
    // from the second pair and y from the first.
    return {(port.hitBound(2) + port.hitBound(3)) / 2, (port.hitBound(0) + port.hitBound(1)) / 2};
}

wxRect ScreenRect(int left, int bottom, int right, int top) {
    const wxPoint a = Frame().drawingCanvas()->ModelToScreen(left, bottom),
                  b = Frame().drawingCanvas()->ModelToScreen(right, top);
    return {a.x, b.y, b.x - a.x, a.y - b.y};
}

// The condition is tested before each click, so nothing is stepped when it already holds, and at
// most limit clicks are made. A failed ASSERT here leaves only this helper; the calling test
// records the failure and goes on.
void StepUntil(const std::function<bool()>& done, int limit = 16) {
    for (int i = 0; i < limit && !done(); ++i) Button(ids::Step);
    ASSERT_TRUE(done());
}

Pixel AsPixel(Rgba c) { return {c.r, c.g, c.b}; }

// Hovers over a component's middle with the real pointer until its tip is open.
bool OpenTipOver(const Component& c) {
    MyGLCanvas& canvas = *Frame().drawingCanvas();
    wxUIActionSimulator input;
    // TipAt and the real pointer share the canvas's memory of the last item. Without clearing it,
    // a component that was asked about just before would give no tip.
    canvas.ForgetLastItem();
    const wxPoint at = canvas.ModelToScreen(int(c.x) + c.boxWidth() / 2, int(c.y) + c.boxHeight() / 2);
    input.MouseMove(at);
    Pump(40);
    // One pixel further is still over the component. It makes sure that the canvas sees a movement
    // even if the pointer was already standing at the first point.
    input.MouseMove(at + wxPoint(1, 0));
    Pump(80);
    return canvas.tipOpen();
}

}  // namespace

TEST(Tips, PortShowsItsNameAndValueOnceUntilTheMouseLeaves) {
    ResetState();
    LoadProgram("add $1, $2, $3\n");
    Component* registers = Find(ComponentKind::Registers);
    ASSERT_NE(registers, nullptr);
    const Link& readReg1 = *registers->port(Registers::ReadReg1);
    // The first source of this add is register 2, so the port carries 2 once the instruction has
    // reached the register file.
    StepUntil([&] { return readReg1.value() == 2; });

    MyGLCanvas& canvas = *Frame().drawingCanvas();
    const wxPoint at = Middle(readReg1);
    // TipAt answers for a world position without any mouse, but it is not a plain query: each call
    // may change which item is remembered, so the order of the calls below matters.
    TipRequest tip = canvas.TipAt(at.x, at.y);
    ASSERT_TRUE(tip.open);
    EXPECT_EQ(tip.text, "Read Reg 1: 2");
    EXPECT_EQ(tip.lineWidth, 100);
    EXPECT_EQ(tip.bounds,
              ScreenRect(readReg1.hitBound(2), readReg1.hitBound(1), readReg1.hitBound(3), readReg1.hitBound(0)));

    // Over the same port again: the memory is cleared, no tip; the next movement opens it again.
    EXPECT_FALSE(canvas.TipAt(at.x, at.y).open);
    EXPECT_TRUE(canvas.TipAt(at.x, at.y).open);

    DrawingView().options.numberFormat = NumberFormat::Binary;
    // The call just above opened the tip and left the port remembered, so the same port would now
    // be refused. With the memory cleared, the value 2 is written again, as binary 10.
    canvas.ForgetLastItem();
    EXPECT_EQ(canvas.TipAt(at.x, at.y).text, "Read Reg 1: 10");
    DrawingView().options.numberFormat = NumberFormat::Decimal;
}

TEST(Tips, ComponentsDescribeThemselvesAndTheInstructionMemoryShowsItsWord) {
    ResetState();
    // The nop takes address 0 and puts the add at address 4, so the tip has an address other than
    // zero to show.
    LoadProgram("nop\nadd $1, $2, $3\n");
    auto* memory = static_cast<InstructionMemory*>(Find(ComponentKind::InstructionMemory));
    ASSERT_NE(memory, nullptr);
    // The add as one word: 2 << 21 for $2, 3 << 16 for $3, 1 << 11 for $1 and 32 for the function
    // code, which sum to 4392992. The tip's field list below holds the opcode, the three registers
    // and the function code; the shift amount is not among them.
    StepUntil([&] { return memory->port(InstructionMemory::Instruction)->value() == 4392992; }, 30);

    MyGLCanvas& canvas = *Frame().drawingCanvas();
    const int X = int(memory->x), Y = int(memory->y), W = memory->boxWidth(), H = memory->boxHeight();
    TipRequest tip = canvas.TipAt(X + 3, Y + 3);
    ASSERT_TRUE(tip.open);
    EXPECT_EQ(tip.text, "Address: 4\nInstruction: 0, 2, 3, 1, 32");
    EXPECT_EQ(tip.lineWidth, 500);
    EXPECT_EQ(tip.bounds, ScreenRect(X, Y, X + W, Y + H));
    // The point differs from the last one but the component does not: what is remembered is the
    // item, not the position.
    EXPECT_FALSE(canvas.TipAt(X + 4, Y + 4).open) << "the same component twice in a row";

    DrawingView().options.showInstructionsInFields = false;
    // No ForgetLastItem is needed here, because the refused call above has cleared the memory.
    EXPECT_EQ(canvas.TipAt(X + 3, Y + 3).text, "Address: 4\nInstruction: 4392992");
    // Its "Instruction" output port, when it is not inside the box.
    const wxPoint out = Middle(*memory->port(InstructionMemory::Instruction));
    canvas.ForgetLastItem();
    TipRequest portTip = canvas.TipAt(out.x, out.y);
    EXPECT_EQ(portTip.text, "Instruction: 4392992");
    DrawingView().options.showInstructionsInFields = true;
    canvas.ForgetLastItem();
    EXPECT_EQ(canvas.TipAt(out.x, out.y).text, "Instruction: 0, 2, 3, 1, 32");

    // Any other component: its own description, the whole box.
    Component* alu = Find(ComponentKind::ALU, "ALU");
    ASSERT_NE(alu, nullptr);
    // The last tip belonged to the instruction memory's port, so the ALU counts as a new item and
    // opens at once.
    TipRequest aluTip = canvas.TipAt(int(alu->x) + alu->boxWidth() / 2, int(alu->y) + alu->boxHeight() / 2);
    ASSERT_TRUE(aluTip.open);
    EXPECT_EQ(aluTip.text, alu->describe(DrawingView().options.numberFormat));
    EXPECT_NE(aluTip.text.find("\n"), std::string::npos) << "one line per port";
    EXPECT_EQ(aluTip.bounds,
              ScreenRect(int(alu->x), int(alu->y), int(alu->x) + alu->boxWidth(), int(alu->y) + alu->boxHeight()));
}

TEST(Tips, PipelineRegisterHalvesShowInputsAndOutputs) {
    ResetState();
    Menu(ids::LayoutPipelined);
    LoadProgram("addi $1, $0, 5\n");
    Button(ids::Step);
    Component* ifId = Sim().ifId();
    ASSERT_NE(ifId, nullptr);
    MyGLCanvas& canvas = *Frame().drawingCanvas();
    const int X = int(ifId->x), Y = int(ifId->y), W = ifId->boxWidth(), H = ifId->boxHeight(), half = W / 2;

    // One unit inside the left edge, and further down one unit inside the right edge, so that each
    // point is clearly in its own half.
    TipRequest left = canvas.TipAt(X + 1, Y + H / 2);
    ASSERT_TRUE(left.open);
    // rfind with start 0 can match only at the very beginning, so this checks that the text starts
    // with the heading.
    EXPECT_EQ(left.text.rfind("Inputs\n", 0), 0u) << left.text;
    EXPECT_EQ(left.bounds, ScreenRect(X, Y, X + half, Y + H));

    // Both halves belong to one component. Clearing the memory keeps the second answer independent
    // of the first.
    canvas.ForgetLastItem();
    TipRequest right = canvas.TipAt(X + W - 1, Y + H / 2);
    ASSERT_TRUE(right.open);
    EXPECT_EQ(right.text.rfind("Outputs\n", 0), 0u) << right.text;
    // The right half runs from X + half to the box's edge, so an odd width gives it the extra
    // unit: with W = 5 the left half is 2 wide and the right one 3.
    EXPECT_EQ(right.bounds, ScreenRect(X + half, Y, X + W, Y + H));
    // IF/ID passes on the fetched word and PC + 4: two lines under the heading.
    EXPECT_EQ(std::count(right.text.begin(), right.text.end(), '\n'), 2) << right.text;
}

TEST(Tips, HiddenLinesAndSwitchedOffPopupsGiveNoTip) {
    ResetState();
    MyGLCanvas& canvas = *Frame().drawingCanvas();
    Component* control = Find(ComponentKind::MainControl);
    Component* alu = Find(ComponentKind::ALU, "ALU");
    ASSERT_TRUE(control && alu);
    const int cx = int(control->x) + control->boxWidth() / 2, cy = int(control->y) + control->boxHeight() / 2;
    const int ax = int(alu->x) + alu->boxWidth() / 2, ay = int(alu->y) + alu->boxHeight() / 2;

    // This leaves the ALU remembered, which the checks on hidden items below depend on.
    ASSERT_TRUE(canvas.TipAt(ax, ay).open);
    DrawingView().options.showControlLines = false;
    EXPECT_FALSE(canvas.TipAt(cx, cy).open);
    const Link& memRead = *control->port(MainControl::MemRead);
    ASSERT_TRUE(memRead.isControl());
    const wxPoint memReadAt = Middle(memRead);
    EXPECT_FALSE(canvas.TipAt(memReadAt.x, memReadAt.y).open) << "a control port of the control unit";
    // The ALU is still the remembered item, so this first call is refused and clears the memory,
    // and the next call opens. Had a hidden control item cleared the memory, this call would have
    // opened a tip.
    EXPECT_FALSE(canvas.TipAt(ax, ay).open) << "hidden items leave the memory of the ALU alone";
    EXPECT_TRUE(canvas.TipAt(ax, ay).open) << "the ALU is not a control line";
    DrawingView().options.showControlLines = true;
    EXPECT_TRUE(canvas.TipAt(cx, cy).open);
    EXPECT_EQ(canvas.TipAt(memReadAt.x, memReadAt.y).text.rfind(memRead.displayName() + ": ", 0), 0u);

    Component* pcAdder = Find(ComponentKind::ALU, "Add");
    ASSERT_TRUE(pcAdder && pcAdder->isPcPath());
    DrawingView().options.showPcLines = false;
    // The item remembered here is the MemRead port, not the adder, so the refusal can come only
    // from the switched-off PC lines.
    EXPECT_FALSE(canvas.TipAt(int(pcAdder->x) + 3, int(pcAdder->y) + 12).open);
    DrawingView().options.showPcLines = true;

    DrawingView().options.showPopups = false;
    // Cleared first, so that the missing tip is due to the popup option and not to a repeated
    // item.
    canvas.ForgetLastItem();
    EXPECT_FALSE(canvas.TipAt(ax, ay).open);
    DrawingView().options.showPopups = true;

    ASSERT_TRUE(canvas.TipAt(ax, ay).open);
    // Unlike a hidden item, empty space does clear the memory: the ALU opens again on the very
    // next call.
    EXPECT_FALSE(canvas.TipAt(1, 1).open) << "empty space";
    EXPECT_TRUE(canvas.TipAt(ax, ay).open) << "empty space clears the memory";
}

TEST(Tips, ARebuildForgetsTheLastItem) {
    ResetState();
    MyGLCanvas& canvas = *Frame().drawingCanvas();
    // Every component's centre: a rebuild frees them all, and a new one may sit at an
    // old one's address, where a remembered item would pass for the new one.
    std::vector<wxPoint> centres;
    // Plain coordinates are kept rather than component pointers, since every Reset in the loop
    // below would leave such pointers dangling.
    for (const auto& c : Sim().components())
        centres.push_back({int(c->x) + c->boxWidth() / 2, int(c->y) + c->boxHeight() / 2});
    int tips = 0;
    for (const wxPoint& at : centres) {
        canvas.ForgetLastItem();
        // Some centres may give no tip even before the Reset. They say nothing about the memory
        // and are left out.
        if (!canvas.TipAt(at.x, at.y).open) continue;
        ++tips;
        Button(ids::Reset);
        // ForgetLastItem is deliberately not called between the Reset and this line; the rebuild
        // itself has to clear the memory.
        EXPECT_TRUE(canvas.TipAt(at.x, at.y).open) << "no tip at " << at.x << ", " << at.y << " after Reset";
    }
    // Guards against a loop that skipped nearly every centre and so passed without testing
    // anything.
    EXPECT_GT(tips, 10);
}

TEST(Drawing, WiresTakeTheColourOfTheirInstructionAndHiddenOnesAreAbsent) {
    ResetState();
    LoadProgram("lw $2, 0($0)\nadd $3, $2, $2\n");
    Component* dataMemory = Find(ComponentKind::DataMemory);
    ASSERT_NE(dataMemory, nullptr);
    const Pixel background = AsPixel(DrawingView().colours.asRgb(ColourKey::Background));

    Picture picture = Capture();
    EXPECT_EQ(picture.At(1, 1), background);
    EXPECT_EQ(picture.At(245, 170), background);

    // The data memory's "Read Data" wire runs right from (203, 56) to (215, 56).
    StepUntil([&] { return dataMemory->isActive(); });
    picture = Capture();
    const Colour& stage = DrawingView().colours[ColourKey::Stage1];
    // The wire's colour is the stage colour dimmed by the fade. Adding 0.5 rounds to the nearest
    // integer: a channel of 1.0 at fade 0.5 gives 127.5 + 0.5, so 128.
    const Pixel lit{int(stage.r * dataMemory->fade() * 255 + 0.5f), int(stage.g * dataMemory->fade() * 255 + 0.5f),
                    int(stage.b * dataMemory->fade() * 255 + 0.5f)};
    EXPECT_TRUE(picture.Near(209, 56, lit)) << "lw uses Read Data; pixel " << picture.At(209, 56);

    // The add that follows reaches the data memory too but has no use for what it reads.
    StepUntil([&] { return Sim().pc()->port(PC::Output)->value() == 4; });
    // The wait for PC 4 has to come first. StepUntil tests before it steps, so asking for an
    // active data memory straight away would stop at once, with lw still there.
    StepUntil([&] { return dataMemory->isActive(); });
    picture = Capture();
    const Pixel inactive = AsPixel(DrawingView().colours.asRgb(ColourKey::InactiveLink));
    EXPECT_TRUE(picture.Near(209, 56, inactive)) << "pixel " << picture.At(209, 56);
    // lit is a copy worked out during lw, so it still stands for the used wire's colour after the
    // data memory's fade has changed.
    EXPECT_FALSE(picture.Near(209, 56, lit, 2, 30));

    // The MemRead control wire comes down at x = 198 into the data memory.
    EXPECT_FALSE(picture.Near(198, 75, background, 0)) << "control wire drawn";
    DrawingView().options.showControlLines = false;
    picture = Capture();
    // A world unit is 4.6 pixels wide, so dx / 4.6 moves one pixel to either side and the wire's
    // neighbouring columns are checked as well.
    for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(picture.At(198 + dx / 4.6, 75), background) << "control wire hidden";
    DrawingView().options.showControlLines = true;
}

TEST(Tips, AClickWithATipOpenStillStepsOrTogglesThePanel) {
    ResetState();
    Menu(ids::LayoutPipelined);  // every step fetches the next word
    LoadProgram("addi $1, $0, 5\naddi $2, $0, 7\nadd $3, $1, $2\n");
    MyFrame& f = Frame();
    MyGLCanvas& canvas = *f.drawingCanvas();
    Component* alu = Find(ComponentKind::ALU, "ALU");
    ASSERT_NE(alu, nullptr);
    wxUIActionSimulator input;
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this lambda, not
    // the test.
    auto openTip = [&] { ASSERT_TRUE(OpenTipOver(*alu)) << "no tip opened over the ALU"; };

    struct Case {
        int button;
        const char* what;
    };
    // The order matters: the left click must step and leave the panel alone, and the two right
    // clicks toggle the panel twice, which brings it back to where it started for the check after
    // the loop.
    for (const Case& c :
         {Case{wxMOUSE_BTN_LEFT, "left"}, Case{wxMOUSE_BTN_RIGHT, "right"}, Case{wxMOUSE_BTN_RIGHT, "right again"}}) {
        // Each click closes the tip, so every case opens its own. The screen point is worked out
        // afresh each time, which also covers a canvas that moved when the panel was toggled.
        openTip();
        const uint64_t pc = Sim().pc()->port(PC::Output)->value();
        const bool panelShown = f.simulatorSplit()->IsSplit();
        input.MouseClick(c.button);
        Pump(150);
        EXPECT_FALSE(canvas.tipOpen()) << c.what << ": the click closes the tip";
        if (c.button == wxMOUSE_BTN_LEFT) {
            // Exactly one word further. This holds because the pipelined layout fetches on every
            // step.
            EXPECT_EQ(Sim().pc()->port(PC::Output)->value(), pc + 4) << "one step";
        } else {
            EXPECT_EQ(Sim().pc()->port(PC::Output)->value(), pc) << c.what;
            EXPECT_NE(f.simulatorSplit()->IsSplit(), panelShown) << c.what << ": the left panel toggles";
        }
    }
    EXPECT_TRUE(f.simulatorSplit()->IsSplit());
}

TEST(Tips, CtrlWheelZoomsWhileATipIsOpen) {
    ResetState();
    MyFrame& f = Frame();
    MyGLCanvas& canvas = *f.drawingCanvas();
    // A known starting zoom, so that any enlargement shows as a value above 1.0.
    canvas.ZoomTo(1.0);
    Pump(100);
    Component* alu = Find(ComponentKind::ALU, "ALU");
    ASSERT_NE(alu, nullptr);
    ASSERT_TRUE(OpenTipOver(*alu)) << "no tip opened over the ALU";
    // X reports an upward turn of the wheel as button 4. xdotool sends it with Ctrl held down; a
    // result other than 0, for instance when the tool is not installed, ends the test here.
    ASSERT_EQ(std::system("xdotool keydown ctrl click 4 keyup ctrl"), 0);
    Pump(400);
    EXPECT_GT(canvas.viewZoom().zoom, 1.0) << "the tip took the wheel";
    EXPECT_EQ(Sim().stepsSinceReset(), 0u) << "the wheel stepped the processor";
    // The canvas is shared by the tests, so the zoom is put back.
    canvas.ZoomTo(1.0);
    f.KeepViewOptions();
    Pump(100);
}
