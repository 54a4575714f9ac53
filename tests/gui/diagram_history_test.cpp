// The pipeline diagram window keeps the run's history through Back, Step
// instruction and Run to end, as pressing Step that many times would; on a run
// that does not end it keeps the latest cycles and says so.
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "sim/PipelineDiagram.h"
#include "sim/StepControl.h"
#include "tests/gui/GuiWorld.h"
#include "ui/DiagramWindow.h"
#include "ui/ViewControls.h"

using namespace gui;

namespace {

class DiagramHistory : public ::testing::Test {
protected:
    MyFrame& f = Frame();
    wxUIActionSimulator input;
    std::vector<wxString> messages;

    void SetUp() override {
        ResetState();
        f.Raise();
        f.showMessage = [this](const wxString& text) { messages.push_back(text); };
        Button(ids::DiagramButton);
        // Floating over the frame, it must leave the left panel's buttons to the clicks.
        const wxRect frame = f.GetScreenRect();
        f.viewControl()->window()->Move(frame.GetRight() - 920, frame.GetBottom() - 340);
        Pump(100);
    }
    void TearDown() override {
        f.showMessage = nullptr;
        Frame().viewControl()->ShowDiagram(false);
        Pump(50);
    }
    void ClickButton(int id) {
        wxWindow* button = f.FindWindow(id);
        ASSERT_NE(button, nullptr);
        f.Raise();
        input.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        Pump(60);
        input.MouseClick();
        Pump(150);
    }
    const PipelineDiagram& Diagram() { return f.viewControl()->diagram(); }
    std::string Shown() { return DiagramText(Diagram(), Sim()); }
    // The diagram after Reset and `steps` presses of Step.
    std::string AfterSingleSteps(uint64_t steps) {
        Button(ids::Reset);
        for (uint64_t i = 0; i < steps; ++i) Button(ids::Step);
        return Shown();
    }
};

}  // namespace

TEST_F(DiagramHistory, BackStepInstructionAndRunToEndKeepEveryRow) {
    struct Case {
        int layoutItem;
        const char* example;
    };
    const Case cases[] = {{ids::LayoutPipelined, "branch-flush"},
                          {ids::LayoutForwarding, "count-loop"},
                          {ids::LayoutSimple, "data-hazard"}};
    DiagramPanel& panel = f.viewControl()->window()->diagramPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.example);
        Menu(c.layoutItem);
        f.LoadFile(wxString(CORVANE_SOURCE_DIR "/examples/") + c.example + ".def");
        const bool simple = c.layoutItem == ids::LayoutSimple;

        ClickButton(ids::RunToEnd);
        const uint64_t end = Sim().stepsSinceReset();
        ASSERT_GT(end, 10u);
        const std::string atEnd = Shown();
        EXPECT_GT(Diagram().rows().size(), 5u) << "the rows of the whole run";
        // The last cycles, the current one in view, and the last row.
        EXPECT_TRUE(panel.IsCycleVisible(Diagram().cycle()));
        const wxRect lastRow = panel.CellRect(Diagram().rows().size() - 1, Diagram().rows().back().fetchCycle);
        EXPECT_GE(lastRow.y, DiagramPanel::HeaderHeight);
        EXPECT_LE(lastRow.y + lastRow.height, panel.GetClientSize().y);

        ClickButton(ids::Back);
        ASSERT_EQ(Sim().stepsSinceReset(), end - 1);
        const std::string afterBack = Shown();

        ClickButton(ids::Reset);
        if (simple) {
            for (int i = 0; i < 3; ++i) ClickButton(ids::StepInstruction);
            ASSERT_EQ(Sim().stepsSinceReset(), 21u);
            const std::string instructions = Shown();
            EXPECT_EQ(instructions, AfterSingleSteps(21)) << "Step instruction";
        }
        EXPECT_EQ(afterBack, AfterSingleSteps(end - 1)) << "Back";
        EXPECT_EQ(atEnd, AfterSingleSteps(end)) << "Run to end";
    }
    EXPECT_TRUE(messages.empty());
}

// A program that never ends: Run to end stops at its limit; the window keeps the
// last 2,000 cycles, says which are gone, and forgets that after a reset.
TEST_F(DiagramHistory, ALongRunKeepsTheLatestCyclesAndSaysSo) {
    Menu(ids::LayoutPipelined);
    LoadProgram("ADDI $1, $1, 1\nBEQ $0, $0, -2\nNOP\nNOP\n");
    DiagramWindow& window = *f.viewControl()->window();
    EXPECT_FALSE(window.droppedCyclesNote().IsShown());
    ClickButton(ids::RunToEnd);
    ASSERT_EQ(messages.size(), 1u) << "the program has not ended";
    const uint64_t cycle = Diagram().cycle();
    EXPECT_EQ(cycle, RunToEndLimit + 1);
    EXPECT_EQ(Diagram().firstCycle(), cycle - PipelineDiagram::WindowCycles + 1);
    EXPECT_LE(Diagram().rows().size(), PipelineDiagram::WindowCycles + 4);
    EXPECT_TRUE(window.droppedCyclesNote().IsShown());
    EXPECT_EQ(window.droppedCyclesNote().GetLabel(), "Cycles before 98,002 are not kept (the last 2,000 are shown).");
    EXPECT_TRUE(window.diagramPanel().IsCycleVisible(cycle));
    EXPECT_FALSE(window.diagramPanel().IsCycleVisible(cycle - 40)) << "the window scrolled to the end";
    // The line is read with the grid, so it grows with the text size as the grid does.
    auto height = [&] { return window.droppedCyclesNote().GetSize().y; };
    const int normal = height();
    Menu(ids::TextSizes[2]);
    EXPECT_GE(height(), normal * 9 / 5);
    EXPECT_GE(window.droppedCyclesNote().GetTextExtent("Cycles").y, normal * 9 / 5 - 2);
    Menu(ids::TextSizes[0]);
    EXPECT_EQ(height(), normal);

    ClickButton(ids::Reset);
    EXPECT_FALSE(window.droppedCyclesNote().IsShown());
    EXPECT_EQ(Diagram().rows().size(), 1u);
}
