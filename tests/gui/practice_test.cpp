// Practice mode driven with the real pointer and keyboard: the question before the step, the
// ALU's value hidden in the inspector line until the step, a typed answer graded and scored,
// Back taking the answer back.
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <map>
#include <string>

#include "sim/Questions.h"
#include "tests/gui/GuiWorld.h"
#include "ui/PracticePanel.h"
#include "ui/ReadoutLine.h"
#include "ui/ViewControls.h"

using namespace gui;

namespace {

void ClickOn(wxWindow* window) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShownOnScreen());
    wxUIActionSimulator input;
    const wxRect r = window->GetScreenRect();
    input.MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
    Pump(60);
    input.MouseClick();
    Pump(150);
}

void RestOnMiddle(const Component& c) {
    wxUIActionSimulator input;
    const wxPoint at =
        Frame().drawingCanvas()->ModelToScreen(int(c.x) + c.boxWidth() / 2, int(c.y) + c.boxHeight() / 2);
    input.MouseMove(at + wxPoint(-2, 0));
    Pump(60);
    input.MouseMove(at);
    Pump(150);
}

void TypeAnswer(PracticePanel& practice, const std::string& text) {
    ClickOn(practice.answerField());
    wxUIActionSimulator input;
    input.Text(text.c_str());
    Pump(150);
}

// What each instruction's ALU computes on the forwarding layout, worked out by hand.
const std::map<std::string, std::string> AluResults{
    {"ADDI $1, $0, 10", "10"}, {"ADDI $2, $0, 20", "20"}, {"ADD $3, $1, $2", "30"},
    {"SUB $3, $3, $1", "20"},  {"ADD $4, $3, $3", "40"},
};

}  // namespace

TEST(Practice, HidesTheAluUntilTheStepScoresATypedAnswerAndBackTakesItBack) {
    ResetState();
    MyFrame& f = Frame();
    f.viewControl()->ShowExplanation(false);
    Menu(ids::LayoutForwarding);
    LoadProgram("ADDI $1, $0, 10\nADDI $2, $0, 20\nADD $3, $1, $2\nSUB $3, $3, $1\nADD $4, $3, $3\n");
    PracticePanel& practice = *f.practice();
    ASSERT_FALSE(practice.IsShown());
    ClickOn(f.FindWindow(ids::PracticeButton));
    ASSERT_TRUE(practice.enabled());
    ASSERT_TRUE(practice.IsShownOnScreen());
    EXPECT_TRUE(f.GetMenuBar()->IsChecked(ids::Practice));

    // Step until the question is about the ALU (the seed is fixed, so this is the same every run).
    wxWindow* step = f.FindWindow(ids::Step);
    for (int i = 0; i < 8 && !(practice.question() && practice.question()->kind == QuestionKind::AluResult); ++i)
        ClickOn(step);
    const Question* q = practice.question();
    ASSERT_TRUE(q && q->kind == QuestionKind::AluResult);
    std::string expected;
    for (const auto& [text, result] : AluResults)
        if (q->ask.find("`" + text + "`") != std::string::npos) expected = result;
    ASSERT_FALSE(expected.empty()) << q->ask;
    EXPECT_EQ(practice.QuestionText(), wxString::FromUTF8(q->ask));
    // The steps stepped past without an answer showed their answers and did not count.
    EXPECT_EQ(practice.askedCount(), 0);
    EXPECT_TRUE(practice.ResultText().StartsWith("Not answered: the answer is ")) << practice.ResultText();
    const int askedBefore = practice.askedCount(), rightBefore = practice.rightCount();

    // Until the step the ALU's values are hidden in the inspector line.
    const Component* alu = Find(ComponentKind::ALU, "ALU");
    ASSERT_NE(alu, nullptr);
    RestOnMiddle(*alu);
    ReadoutLine& line = *f.readout();
    EXPECT_EQ(line.text(), HiddenValueText);

    // The right answer typed, then Step: graded, scored, the value shown.
    TypeAnswer(practice, expected);
    EXPECT_EQ(practice.answerField()->GetValue(), wxString(expected));
    ClickOn(step);
    EXPECT_EQ(practice.askedCount(), askedBefore + 1);
    EXPECT_EQ(practice.rightCount(), rightBefore + 1);
    EXPECT_EQ(practice.ScoreLine(), wxString::FromUTF8(ScoreText(rightBefore + 1, askedBefore + 1)));
    EXPECT_TRUE(practice.ResultText().StartsWith("Right: " + expected + ". EX: ALU ")) << practice.ResultText();
    RestOnMiddle(*alu);
    EXPECT_NE(line.text(), HiddenValueText);
    EXPECT_NE(line.text().find(expected), std::string::npos) << line.text();

    // Back: the step undone, the answer taken back, the same question asked again.
    ClickOn(f.FindWindow(ids::Back));
    EXPECT_EQ(practice.askedCount(), askedBefore);
    EXPECT_EQ(practice.rightCount(), rightBefore);
    ASSERT_NE(practice.question(), nullptr);
    EXPECT_EQ(practice.QuestionText(), wxString::FromUTF8(q->ask));

    // A wrong answer: counted, not right, the answer and the sentence given.
    TypeAnswer(practice, expected + "1");
    ClickOn(step);
    EXPECT_EQ(practice.askedCount(), askedBefore + 1);
    EXPECT_EQ(practice.rightCount(), rightBefore);
    EXPECT_TRUE(practice.ResultText().StartsWith("Wrong: the answer is " + expected + ". EX: ALU "))
        << practice.ResultText();

    ClickOn(f.FindWindow(ids::PracticeButton));
    EXPECT_FALSE(practice.IsShown());
    f.viewControl()->ShowExplanation(true);
    ResetState();
}
