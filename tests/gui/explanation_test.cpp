// The stage explanations under the drawing, as a student meets them: shown from the start,
// following every step, hidden and shown again from the Layout menu by the keyboard, the
// choice kept in corvane-view.conf, the text growing with Text Size.
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "sim/Explanation.h"
#include "tests/gui/GuiWorld.h"
#include "ui/ExplanationPanel.h"
#include "ui/ViewControls.h"

using namespace gui;

namespace {

bool ViewFileHas(const std::string& line) { return ViewFileText().find(line + "\n") != std::string::npos; }

// What the core says about the simulator as it stands, line by line.
wxString CoreText() {
    Explanation e;
    ExplainStages(Sim(), e);
    return wxString::FromUTF8(ExplanationText(e));
}

class ExplanationTest : public ::testing::Test {
protected:
    MyFrame& f = Frame();
    wxUIActionSimulator input;

    void SetUp() override {
        ResetState();
        f.viewControl()->ShowDiagram(false);
        f.Raise();
        f.LoadFile(CORVANE_SOURCE_DIR "/examples/hazards.def");
        Menu(ids::LayoutHazard);
        Pump(100);
    }
    void TearDown() override {
        f.viewControl()->ShowExplanation(true);
        f.viewControl()->SetTextPercent(100);
        // The suites after this one start from the simple layout, as a new window does.
        ResetState();
    }
    // Alt+L opens the Layout menu, X toggles Stage Explanations.
    void ToggleByKeyboard() {
        input.MouseMove(f.GetScreenRect().GetPosition() + wxPoint(300, 10));
        Pump(50);
        f.SetFocus();
        Pump(50);
        input.Char('l', wxMOD_ALT);
        Pump(150);
        input.Char('x');
        Pump(200);
    }
    ExplanationPanel& Panel() { return *f.explanation(); }
};

}  // namespace

TEST_F(ExplanationTest, ShownUnderTheDrawingFromTheStartAndFollowsEveryStep) {
    ASSERT_NE(f.explanation(), nullptr);
    EXPECT_TRUE(Panel().IsShownOnScreen());
    EXPECT_TRUE(f.GetMenuBar()->IsChecked(ids::ViewExplanation));
    EXPECT_TRUE(ViewSettings("/nonexistent/corvane-view.conf").showExplanation) << "on by default";
    const wxRect drawing = f.drawingScroller()->GetScreenRect();
    const wxRect panel = Panel().GetScreenRect();
    EXPECT_GE(panel.GetTop(), drawing.GetBottom()) << "under the drawing";
    EXPECT_GE(panel.GetHeight(), 5 * 10) << "room for five lines";
    EXPECT_LE(panel.GetBottom(), f.GetScreenRect().GetBottom());

    EXPECT_EQ(Panel().Text(), CoreText());
    EXPECT_TRUE(Panel().Text().StartsWith("IF: fetches LW $1, 8($0) from address 0\n"));
    // Two clicks on Step: LW in EX, ADD $2, $1, $1 held in ID by the hazard unit.
    for (int i = 0; i < 2; ++i) Button(ids::Step);
    Pump(50);
    EXPECT_EQ(Panel().Text(), CoreText());
    EXPECT_NE(Panel().Text().Find("ID: reads $1 = 0 and $1 = 0; the hazard unit holds this instruction one cycle"),
              wxNOT_FOUND)
        << Panel().Text();
    // The number format follows the Format menu.
    Menu(ids::FormatBinary);
    Pump(50);
    EXPECT_NE(Panel().Text().Find("EX: ALU adds 0 + 1000 = 1000 for the data address"), wxNOT_FOUND) << Panel().Text();
}

TEST_F(ExplanationTest, TheLayoutMenuHidesItAndTheChoiceIsKept) {
    ASSERT_TRUE(Panel().IsShownOnScreen());
    const int drawingHeight = f.drawingScroller()->GetSize().y;
    ToggleByKeyboard();
    EXPECT_FALSE(Panel().IsShown());
    EXPECT_FALSE(f.GetMenuBar()->IsChecked(ids::ViewExplanation));
    EXPECT_TRUE(ViewFileHas("showexplanation: 0;")) << ViewFileText();
    EXPECT_GT(f.drawingScroller()->GetSize().y, drawingHeight) << "the drawing takes the room";
    EXPECT_EQ(ViewSettings(ViewSettings::FileName).showExplanation, false);
    // Hidden, it does not follow; shown again, it says what is true now.
    Button(ids::Step);
    ToggleByKeyboard();
    EXPECT_TRUE(Panel().IsShownOnScreen());
    EXPECT_TRUE(ViewFileHas("showexplanation: 1;")) << ViewFileText();
    EXPECT_EQ(Panel().Text(), CoreText());
    // corvane.conf keeps its lines.
    EXPECT_EQ(SettingsText().find("explanation"), std::string::npos);
}

TEST_F(ExplanationTest, TextSizeScalesIt) {
    const int normal = Panel().GetMinSize().y;
    f.viewControl()->SetTextPercent(200);
    Pump(100);
    const int large = Panel().GetMinSize().y;
    EXPECT_GE(large, normal * 17 / 10) << normal << " -> " << large;
    f.viewControl()->SetTextPercent(100);
    Pump(100);
    EXPECT_EQ(Panel().GetMinSize().y, normal);
}
