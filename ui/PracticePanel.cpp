#include "ui/PracticePanel.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "sim/Explanation.h"
#include "sim/Readout.h"
#include "sim/Simulator.h"
#include "ui/Ids.h"
#include "ui/MyDatalist.h"
#include "ui/MyFrame.h"
#include "ui/MyGLCanvas.h"

namespace {
// Every session picks the same questions, as the runner's --seed 0 and the page do.
constexpr uint64_t SessionSeed = 0;
}  // namespace

PracticePanel::PracticePanel(wxWindow* column, MyFrame& frame)
    : wxPanel(column, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, WindowName),
      frame(frame),
      sim(frame.simulation()) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    questionLine = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "PracticeQuestion");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    typed = new wxTextCtrl(this, ids::PracticeAnswer, "", wxDefaultPosition, wxSize(160, -1), 0, wxDefaultValidator,
                           "PracticeAnswer");
    picked = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                          "PracticeChoice");
    scoreLine = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "PracticeScore");
    row->Add(typed, 0, wxRIGHT, 8);
    row->Add(picked, 0, wxRIGHT, 8);
    row->Add(scoreLine, 0, wxALIGN_CENTER_VERTICAL);
    resultLine = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "PracticeResult");
    sizer->Add(questionLine, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);
    sizer->Add(row, 0, wxALL, 4);
    sizer->Add(resultLine, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    SetSizer(sizer);
    Hide();

    if (wxMenuBar* bar = frame.GetMenuBar()) {
        const int layout = bar->FindMenu("Layout");
        if (wxMenu* menu = layout == wxNOT_FOUND ? nullptr : bar->GetMenu(size_t(layout)))
            menu->AppendCheckItem(ids::Practice, "P&ractice");
    }
    frame.Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { SetPractice(event.IsChecked()); }, ids::Practice);
    if (wxSizer* left = frame.controlPanel() ? frame.controlPanel()->GetSizer() : nullptr) {
        button = new wxButton(frame.controlPanel(), ids::PracticeButton, "Practi&ce", wxDefaultPosition, wxDefaultSize,
                              0, wxDefaultValidator, "button");
        left->Insert(left->GetItemCount() > 0 ? left->GetItemCount() - 1 : 0, button, 0, wxEXPAND | wxALL, 0);
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetPractice(!on); });
    }
}

void PracticePanel::SetPractice(bool enable) {
    if (wxMenuBar* bar = frame.GetMenuBar()) bar->Check(ids::Practice, enable);
    if (on == enable) return;
    on = enable;
    asked.reset();
    askedReset = askedSteps = ~uint64_t(0);
    history.clear();
    revealPending = false;
    resultLine->SetLabel("");
    Show(on);
    if (GetParent()) GetParent()->Layout();
    Follow();
    if (!on) HideInLists();
    if (on && typed->IsShown()) typed->SetFocus();
}

void PracticePanel::BeforeStep() {
    if (!on || !asked || askedReset != sim.resetCount() || askedSteps != sim.stepsSinceReset()) return;
    const bool choice = !asked->choices.empty();
    const int index = picked->GetSelection();
    const std::string answer = choice ? (index == wxNOT_FOUND ? std::string() : asked->choices[size_t(index)])
                                      : std::string(typed->GetValue().utf8_str());
    revealPending = true;
    // Stepping past a question without an answer shows the answer and does not count.
    if (answer.find_first_not_of(" \t") == std::string::npos) {
        revealText = wxString::FromUTF8("Not answered: the answer is " + asked->answer + ".");
        return;
    }
    const bool good = AnswerMatches(*asked, answer);
    history.push_back({askedReset, askedSteps + 1, good});
    ++total;
    right += good ? 1 : 0;
    revealText = wxString::FromUTF8((good ? "Right: " : "Wrong: the answer is ") + asked->answer + ".");
}

void PracticePanel::BeforeBack() {
    if (!on || history.empty()) return;
    const Graded& last = history.back();
    if (last.reset != sim.resetCount() || last.step != sim.stepsSinceReset()) return;
    --total;
    right -= last.right ? 1 : 0;
    history.pop_back();
    revealPending = false;
    resultLine->SetLabel("Taken back.");
    // The same question is asked again once the step is undone.
    askedReset = askedSteps = ~uint64_t(0);
}

void PracticePanel::Follow() {
    if (!on) return;
    if (revealPending) {
        revealPending = false;
        Explanation e;
        ExplainStages(sim, e);
        const int stage = asked ? asked->stage : 0;
        ShowResult(revealText + " " + wxString::FromUTF8(std::string(e.lines[size_t(stage)].text())));
    }
    if (askedReset != sim.resetCount() || askedSteps != sim.stepsSinceReset()) Ask();
    scoreLine->SetLabel(ScoreLine());
}

void PracticePanel::Ask() {
    askedReset = sim.resetCount();
    askedSteps = sim.stepsSinceReset();
    asked.reset();
    if (sim.assembled()) {
        // The copy a step ahead is where the run now is once the run took that step: it takes
        // over the run's state (what was edited by hand since included) and steps again.
        const bool caughtUp = ahead && aheadReset == sim.resetCount() && aheadSteps + 1 == sim.stepsSinceReset();
        if (caughtUp && ahead->TakeStateOf(sim)) {
            ahead->Step();
        } else if (!ahead || aheadReset != sim.resetCount() || aheadSteps != sim.stepsSinceReset() || caughtUp) {
            ahead = StepAhead(sim);
        }
        aheadReset = sim.resetCount();
        aheadSteps = sim.stepsSinceReset();
        ahead->view().options.numberFormat = sim.view().options.numberFormat;
        std::vector<Question> questions = QuestionsForStep(sim, *ahead, chosenKinds);
        if (!questions.empty())
            asked = std::move(questions[PickQuestion(questions, SessionSeed, sim.stepsSinceReset() + 1)]);
    }
    askedCell = asked ? ListCellOf(*ahead, *asked) : QuestionCell{};
    HideInLists();
    questionLine->SetLabel(QuestionText());
    typed->ChangeValue("");
    picked->Clear();
    const bool choice = asked && !asked->choices.empty();
    for (const std::string& c : asked ? asked->choices : std::vector<std::string>{})
        picked->Append(wxString::FromUTF8(c));
    typed->Show(asked && !choice);
    picked->Show(choice);
    Layout();
    if (GetParent()) GetParent()->Layout();
    if (frame.drawingCanvas()) frame.drawingCanvas()->Refresh(false);
}

void PracticePanel::ShowResult(const wxString& text) {
    resultLine->SetLabel(text);
    resultLine->Wrap(std::max(200, GetClientSize().x - 8));
    Layout();
    if (GetParent()) GetParent()->Layout();
}

bool PracticePanel::Hides(const Component* part, const Link* port) const {
    return on && asked && askedReset == sim.resetCount() && askedSteps == sim.stepsSinceReset() &&
           ShowsWire(sim, asked->wire, part, port);
}

void PracticePanel::HideInLists() {
    const QuestionCell hidden = HiddenCell();
    for (int key : {ids::RegisterList, ids::DataList})
        frame.stateList(key).HideValueOf(hidden.list == key ? int(hidden.address) : -1);
}

QuestionCell PracticePanel::HiddenCell() const {
    if (!on || !asked || askedReset != sim.resetCount() || askedSteps != sim.stepsSinceReset()) return {};
    return askedCell;
}

void PracticePanel::SetKinds(QuestionKindSet chosen) {
    chosen &= EveryQuestionKind;
    if (chosen == chosenKinds) return;
    chosenKinds = chosen;
    // A question of a kind no longer chosen goes; the answers given so far keep their marks.
    askedReset = askedSteps = ~uint64_t(0);
    revealPending = false;
    Follow();
}

QuestionWire PracticePanel::HiddenWire() const {
    if (!on || !asked || askedReset != sim.resetCount() || askedSteps != sim.stepsSinceReset()) return {};
    return asked->wire;
}

bool PracticePanel::HidesAt(int x, int y, const DisplayOptions& options) const {
    if (!on || !asked || !asked->wire.valid()) return false;
    if (const Component* part = sim.ComponentAt(x, y)) return Hides(part, nullptr);
    if (const Link* port = sim.PortAt(x, y)) return Hides(nullptr, port);
    return Hides(nullptr, Readout::WireAt(sim, x, y, options));
}

wxString PracticePanel::QuestionText() const {
    if (!asked) return "Nothing to ask about this step: press Step.";
    return wxString::FromUTF8(asked->ask);
}

wxString PracticePanel::ResultText() const { return resultLine->GetLabel(); }

wxString PracticePanel::ScoreLine() const { return wxString::FromUTF8(ScoreText(right, total)); }
