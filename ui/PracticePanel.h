// Practice mode: before each step one question about it (sim/Questions.h) under the drawing;
// the student types a number or picks a choice, Step reveals and grades it with the stage's
// explanation sentence and keeps the session's score; Back takes the answer back. Until the
// step the asked value is hidden in the pop-ups, the inspector line and the lists. The session
// itself (what is asked, marked and hidden) is the core's PracticeSession.
#pragma once

#include <cstdint>

#include <wx/panel.h>

#include "sim/PracticeSession.h"
#include "sim/Questions.h"
#include "view/DisplayOptions.h"

class FrameServices;
class Simulator;
class wxButton;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

namespace ids {
inline constexpr int Practice = 6100;
inline constexpr int PracticeButton = 6101;
inline constexpr int PracticeAnswer = 6102;
}  // namespace ids

class PracticePanel : public wxPanel {
public:
    static constexpr const char* WindowName = "PracticePanel";
    // Under the drawing, in column; the menu item at the end of the Layout menu, the button in the left panel.
    PracticePanel(wxWindow* column, FrameServices& frame);

    void SetPractice(bool enable);
    bool enabled() const { return session.on(); }
    // Grades the answer given, before Step takes the step.
    void BeforeStep();
    // Takes back the answer to the step Back undoes.
    void BeforeBack();
    // Shows what the last step revealed and asks about the next one (after any change of state).
    void Follow();

    const Question* question() const { return session.question(sim); }
    // Whether a pop-up or the inspector line about this part or port must hide its value now.
    bool Hides(const Component* part, const Link* port) const { return session.Hides(sim, part, port); }
    // The same for what the inspector line names at world point (x, y): a part, a port or a wire.
    bool HidesAt(int x, int y, const DisplayOptions& options) const;
    // The asked wire until its step, for the values drawn on the wires; none otherwise.
    QuestionWire HiddenWire() const { return session.HiddenWire(sim); }
    // The register or data word asked about until its step, for the lists; none otherwise.
    QuestionCell HiddenCell() const { return session.HiddenCell(sim); }
    // The kinds to ask (Options), bit k for QuestionKind k; the question is asked again.
    void SetKinds(QuestionKindSet chosen);
    QuestionKindSet kinds() const { return session.kinds(); }
    int rightCount() const { return session.rightCount(); }
    int askedCount() const { return session.askedCount(); }
    wxString QuestionText() const;
    wxString ResultText() const;
    wxString ScoreLine() const;
    wxTextCtrl* answerField() { return typed; }
    wxChoice* choiceField() { return picked; }

private:
    void ShowQuestion();
    void ShowResult(const wxString& text);
    void HideInLists();

    FrameServices& frame;
    const Simulator& sim;
    PracticeSession session;
    uint64_t shownAsk = ~uint64_t(0);
    wxStaticText* questionLine = nullptr;
    wxStaticText* resultLine = nullptr;
    wxStaticText* scoreLine = nullptr;
    wxTextCtrl* typed = nullptr;
    wxChoice* picked = nullptr;
    wxButton* button = nullptr;
};
