/*
 * Puts one question in front of each simulator step and shows how the answer was marked. The
 * controls live here while PracticeSession keeps the question, marks and score, so the methods
 * mostly carry text between the two. BeforeStep must run while the simulator is still in the asked
 * state, and Follow after the state has changed; BeforeBack belongs ahead of an undo. Follow
 * compares the session's ask number with shownAsk to decide whether the controls need filling
 * again.
 */
#include "ui/PracticePanel.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "sim/Simulator.h"
#include "ui/FrameServices.h"
#include "ui/Ids.h"
#include "ui/MyDatalist.h"
#include "ui/MyGLCanvas.h"

// The child controls belong to the panel's window tree, so wxWidgets deletes them with it. The
// panel starts hidden until SetPractice shows it.
PracticePanel::PracticePanel(wxWindow* column, FrameServices& frame)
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

    // The menu is found by its title, so the menu bar and its Layout menu must exist before this
    // panel is built; otherwise the item is left out.
    if (wxMenuBar* bar = frame.window().GetMenuBar()) {
        const int layout = bar->FindMenu("Layout");
        if (wxMenu* menu = layout == wxNOT_FOUND ? nullptr : bar->GetMenu(size_t(layout)))
            menu->AppendCheckItem(ids::Practice, "P&ractice");
    }
    frame.window().Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { SetPractice(event.IsChecked()); }, ids::Practice);
    if (wxSizer* left = frame.controlPanel() ? frame.controlPanel()->GetSizer() : nullptr) {
        button = new wxButton(frame.controlPanel(), ids::PracticeButton, "Practi&ce", wxDefaultPosition, wxDefaultSize,
                              0, wxDefaultValidator, "button");
        // Inserts the button ahead of the last item: with 5 items the index is 4. An empty sizer
        // takes 0, because the unsigned count minus 1 would wrap round.
        left->Insert(left->GetItemCount() > 0 ? left->GetItemCount() - 1 : 0, button, 0, wxEXPAND | wxALL, 0);
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetPractice(!session.on()); });
    }
}

void PracticePanel::SetPractice(bool enable) {
    // Set before the early return, so the menu tick also agrees when the button or other code made
    // the change.
    if (wxMenuBar* bar = frame.window().GetMenuBar()) bar->Check(ids::Practice, enable);
    if (session.on() == enable) return;
    session.SetOn(enable);
    // No question shown yet: this value makes Follow fill the controls even if the ask number has
    // not moved since practice was last on.
    shownAsk = ~uint64_t(0);
    resultLine->SetLabel("");
    Show(enable);
    if (GetParent()) GetParent()->Layout();
    Follow();
    // Follow returns at once when practice is off, so the lists are brought up to date here.
    if (!enable) HideInLists();
    if (enable && typed->IsShown()) typed->SetFocus();
}

void PracticePanel::BeforeStep() {
    const Question* asked = session.question(sim);
    if (!asked) return;
    const int index = picked->GetSelection();
    // A question without choices is answered by the text field, otherwise by the list. With
    // nothing picked the answer is empty, which also keeps -1 from being used as an index.
    const std::string answer = asked->choices.empty()
                                   ? std::string(typed->GetValue().utf8_str())
                                   : (index == wxNOT_FOUND ? std::string() : asked->choices[size_t(index)]);
    session.BeforeStep(sim, answer);
}

void PracticePanel::BeforeBack() {
    const int before = session.askedCount();
    session.BeforeBack(sim);
    // The result text is replaced only if the undo changed the number of questions asked;
    // otherwise the last explanation stays.
    if (session.askedCount() != before) resultLine->SetLabel(wxString::FromUTF8(session.result()));
}

void PracticePanel::Follow() {
    if (!session.on()) return;
    // Copied before the session moves on. The ask number is compared too, so two steps with
    // identical result text still refresh the line.
    const std::string before = session.result();
    const uint64_t asks = session.asks();
    session.Follow(sim);
    if (session.result() != before || session.asks() != asks) ShowResult(wxString::FromUTF8(session.result()));
    if (session.asks() != shownAsk) ShowQuestion();
    scoreLine->SetLabel(ScoreLine());
}

void PracticePanel::ShowQuestion() {
    shownAsk = session.asks();
    const Question* asked = session.question(sim);
    questionLine->SetLabel(QuestionText());
    typed->ChangeValue("");
    picked->Clear();
    const bool choice = asked && !asked->choices.empty();
    // Entries are added in the order of the choices, because BeforeStep uses the selected index
    // directly on them. With no question the loop runs over an empty temporary.
    for (const std::string& c : asked ? asked->choices : std::vector<std::string>{})
        picked->Append(wxString::FromUTF8(c));
    typed->Show(asked && !choice);
    picked->Show(choice);
    Layout();
    if (GetParent()) GetParent()->Layout();
    HideInLists();
    if (frame.drawingCanvas()) frame.drawingCanvas()->Refresh(false);
}

void PracticePanel::ShowResult(const wxString& text) {
    resultLine->SetLabel(text);
    // Leaves 4 pixels on each side but never wraps below 200: a 600 pixel panel wraps at 592, a
    // 150 pixel one at 200. Wrap puts line breaks into the label, so ResultText can return them.
    resultLine->Wrap(std::max(200, GetClientSize().x - 8));
    Layout();
    if (GetParent()) GetParent()->Layout();
}

void PracticePanel::HideInLists() {
    const QuestionCell hidden = HiddenCell();
    // Both lists are told each time, so the one not asked about gets -1 and drops a value hidden
    // for an earlier question.
    for (int key : {ids::RegisterList, ids::DataList})
        frame.stateList(key).HideValueOf(hidden.list == key ? int(hidden.address) : -1);
}

void PracticePanel::SetKinds(QuestionKindSet chosen) {
    // A question of a kind no longer chosen goes; the answers given so far keep their marks.
    session.SetKinds(chosen);
    Follow();
}

bool PracticePanel::HidesAt(int x, int y, const DisplayOptions& options) const {
    return session.HidesAt(sim, x, y, options);
}

wxString PracticePanel::QuestionText() const {
    const Question* asked = question();
    if (!asked) return "Nothing to ask about this step: press Step.";
    return wxString::FromUTF8(asked->ask);
}

wxString PracticePanel::ResultText() const { return resultLine->GetLabel(); }

wxString PracticePanel::ScoreLine() const { return wxString::FromUTF8(ScoreText(rightCount(), askedCount())); }
