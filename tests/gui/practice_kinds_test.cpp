// Practice with the kinds chosen in Options by real clicks on its check boxes: only those
// kinds are asked, the choice is kept in corvane-view.conf, and the register a write-back
// question is about shows "?" in the register list until the step.
#include <wx/checkbox.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>

#include "sim/Questions.h"
#include "tests/gui/GuiWorld.h"
#include "ui/MyDialog.h"
#include "ui/PracticePanel.h"
#include "ui/ViewControls.h"

using namespace gui;

namespace {

void ClickOn(wxWindow* window) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShownOnScreen());
    wxUIActionSimulator input;
    const wxRect r = window->GetScreenRect();
    // On the box itself, at the label's start.
    input.MouseMove(r.GetPosition() + wxPoint(std::min(8, r.width / 2), r.height / 2));
    Pump(60);
    input.MouseClick();
    Pump(120);
}

// Edit > Options with the dialog shown, the practice boxes clicked to leave only `keep` ticked.
void ChooseKinds(MyFrame& f, QuestionKindSet keep) {
    f.runOptionsDialog = [keep](MyDialog& dialog) {
        dialog.Show();
        for (int i = 0; i < 40 && !dialog.IsShownOnScreen(); ++i) Pump(25);
        Pump(100);
        for (int k = 0; k < QuestionKindCount; ++k) {
            wxCheckBox* box = dialog.PracticeKindBox(k);
            if (box && box->GetValue() != bool(keep & QuestionKindBit(QuestionKind(k)))) ClickOn(box);
        }
        dialog.Hide();
        return int(wxID_OK);
    };
    Menu(ids::Options);
    f.runOptionsDialog = nullptr;
}

// The register and value each instruction writes back, worked out from its meaning.
struct Written {
    int reg;
    int value;
};
const std::map<std::string, Written> WriteBacks{
    {"ADDI $1, $0, 10", {1, 10}}, {"ADDI $2, $0, 20", {2, 20}}, {"ADD $3, $1, $2", {3, 30}},
    {"SUB $3, $3, $1", {3, 20}},  {"ADD $4, $3, $3", {4, 40}},
};

}  // namespace

TEST(PracticeKinds, ChosenInOptionsByClicksAndTheWrittenRegisterHiddenInTheList) {
    ResetState();
    MyFrame& f = Frame();
    // The hazard layout's register file writes at the end of the write-back step, so the
    // list shows the value right after it.
    Menu(ids::LayoutHazard);
    LoadProgram("ADDI $1, $0, 10\nADDI $2, $0, 20\nADD $3, $1, $2\nSUB $3, $3, $1\nADD $4, $3, $3\n");
    PracticePanel& practice = *f.practice();
    // Whatever happens below, the next test finds every kind chosen.
    struct Restore {
        MyFrame& f;
        ~Restore() {
            f.practice()->SetKinds(EveryQuestionKind);
            f.viewControl()->KeepPracticeKinds(int(EveryQuestionKind));
            if (f.practice()->enabled()) f.practice()->SetPractice(false);
        }
    } restore{f};
    const std::string confBefore = SettingsText();

    ChooseKinds(f, QuestionKindBit(QuestionKind::WriteValue));
    EXPECT_EQ(practice.kinds(), QuestionKindBit(QuestionKind::WriteValue));
    EXPECT_NE(ViewFileText().find("practicekinds: 4;"), std::string::npos) << ViewFileText();
    const std::string confAfter = SettingsText();
    EXPECT_EQ(std::count(confAfter.begin(), confAfter.end(), '\n'), 27);
    EXPECT_EQ(std::count(confBefore.begin(), confBefore.end(), '\n'), 27);
    EXPECT_EQ(SettingsText().find("practice"), std::string::npos);

    Button(ids::PracticeButton);
    ASSERT_TRUE(practice.enabled());
    MyDatalist& registers = List(ids::RegisterList);
    int writeBackQuestions = 0;
    // Five instructions leave write-back after steps 5 to 9.
    for (int step = 0; step < 10; ++step) {
        SCOPED_TRACE(step);
        const Question* q = practice.question();
        if (!q) {
            EXPECT_EQ(practice.QuestionText(), "Nothing to ask about this step: press Step.");
            Button(ids::Step);
            continue;
        }
        EXPECT_EQ(q->kind, QuestionKind::WriteValue) << q->ask;
        const std::smatch found = [&] {
            std::smatch m;
            std::regex_search(q->ask, m, std::regex("`([^`]*)`"));
            return m;
        }();
        ASSERT_EQ(found.size(), 2u) << q->ask;
        const auto it = WriteBacks.find(found[1].str());
        ASSERT_NE(it, WriteBacks.end()) << q->ask;
        const Written w = it->second;
        ++writeBackQuestions;
        // Before the step the register's row shows "?", every other row its value.
        Pump(50);
        EXPECT_EQ(registers.GetItemText(w.reg, 1), "?");
        EXPECT_EQ(registers.hiddenValueRow(), w.reg);
        for (int r = 0; r < 32; ++r) EXPECT_TRUE(r == w.reg || registers.GetItemText(r, 1) != "?") << r;
        Button(ids::Step);
        // After it the value written, unless the next question is about the same register.
        const Question* next = practice.question();
        if (!next || registers.hiddenValueRow() != w.reg) {
            EXPECT_EQ(registers.GetItemText(w.reg, 1), wxString::Format("%d", w.value));
        }
    }
    EXPECT_EQ(writeBackQuestions, 5);

    // Practice off: nothing hidden.
    Button(ids::PracticeButton);
    EXPECT_FALSE(practice.enabled());
    EXPECT_EQ(registers.hiddenValueRow(), -1);
    ChooseKinds(f, EveryQuestionKind);
    EXPECT_NE(ViewFileText().find("practicekinds: 4095;"), std::string::npos);
    ResetState();
}
