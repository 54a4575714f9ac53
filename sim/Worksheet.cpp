/*
 * Makes question sheets by running a program again from its reset and asking about the steps in a
 * range. MakeWorksheet keeps two replays one step apart, picks a question from the difference at
 * each step, and thins the picks out when a count is given. The sheet it returns holds either
 * questions or a problem text, so callers look at problem first. WorksheetKey and WorksheetGift
 * then turn a finished sheet into text and run nothing themselves.
 */
#include "sim/Worksheet.h"

#include "sim/Simulator.h"

namespace {

// An empty result means the range is good. The order of the tests matters because the numbers are
// unsigned: once first is known to be at least 1 and at most last, neither last - first + 1 here
// nor first - 1 in MakeWorksheet can wrap. Steps 1 to 500 pass; 1 to 501 are refused.
std::string checkRange(const WorksheetRange& range) {
    if (range.first < 1 || range.first > range.last)
        return "the steps must run from 1 or later, the first at most the last";
    if (range.last - range.first + 1 > MostWorksheetSteps)
        return "a worksheet covers at most " + std::to_string(MostWorksheetSteps) + " steps";
    return "";
}

}  // namespace

// Builds a separate simulator and leaves sim untouched. The program goes in first, then the
// layout, then the selected instruction, and only then the clock steps. The cost grows with steps,
// since each call starts again from the reset; zero steps gives the state at the reset.
std::unique_ptr<Simulator> ReplayRun(const Simulator& sim, uint64_t steps) {
    auto copy = std::make_unique<Simulator>();
    ViewState& view = copy->view();
    view = sim.view();
    // Minus one means that no value is hidden. Without this, a value the window is hiding at the
    // moment would be hidden in the copy as well.
    view.hiddenValueComponent = view.hiddenValuePort = -1;
    // Printed as the runner prints, whatever the window's text size and wire width.
    view.textScale = view.wireScale = 1;
    copy->LoadProgramText(sim.DefinitionText());
    copy->SetLayout(sim.layout());
    if (const auto selected = sim.selectedInstruction()) copy->SelectInstruction(*selected, true);
    for (uint64_t i = 0; i < steps; ++i) copy->Step();
    copy->RefreshColours();
    return copy;
}

Worksheet MakeWorksheet(const Simulator& sim, const WorksheetRange& range) {
    Worksheet sheet;
    sheet.problem = checkRange(range);
    if (!sheet.problem.empty()) return sheet;
    if (!sim.assembled()) {
        sheet.problem = "the program has assembly errors";
        return sheet;
    }
    // Both replays start just ahead of the first step. At the top of each turn of the loop both
    // stand at step - 1; after then moves on, the pair is compared, and before catches up. For
    // first = 3 both start two steps in, and the first comparison is between 2 and 3 steps.
    const auto before = ReplayRun(sim, range.first - 1);
    const auto after = ReplayRun(sim, range.first - 1);
    std::vector<WorksheetQuestion> picks;
    for (uint64_t step = range.first; step <= range.last; ++step) {
        after->Step();
        std::vector<Question> asked = QuestionsForStep(*before, *after);
        // The number 0 only fills the field; the final number is set once it is known which picks
        // are kept.
        if (!asked.empty()) picks.push_back({0, step, std::move(asked[PickQuestion(asked, range.seed, step)])});
        // This has to run even when the step asked nothing, or the two replays would drift more
        // than one step apart.
        before->Step();
    }
    if (picks.empty()) {
        sheet.problem =
            "the steps " + std::to_string(range.first) + " to " + std::to_string(range.last) + " have nothing to ask";
        return sheet;
    }
    // Asking for more questions than there are picks is refused, not cut down to fit. A count of 0
    // never gets in here.
    if (range.count > picks.size()) {
        sheet.problem = "the steps " + std::to_string(range.first) + " to " + std::to_string(range.last) + " have " +
                        std::to_string(picks.size()) + " questions to ask, one a step, not " +
                        std::to_string(range.count);
        return sheet;
    }
    // Zero asks for the whole set, and the formula below then selects each pick in turn.
    const size_t count = range.count ? size_t(range.count) : picks.size();
    for (size_t i = 0; i < count; ++i) {
        // The i-th of count evenly spaced picks, the first and (for two or more) the last included.
        const size_t at = count == 1 ? 0 : i * (picks.size() - 1) / (count - 1);
        // Moving out of picks is sound because no index comes up twice: count is at most
        // picks.size(), so the index rises by at least one each time. Ten picks and a count of 4
        // give 0, 3, 6, 9; a count of 5 gives 0, 2, 4, 6, 9, as the division rounds down.
        sheet.questions.push_back(std::move(picks[at]));
        sheet.questions.back().number = int(i + 1);
    }
    return sheet;
}

const char* WorksheetLayoutName(LayoutKind kind) {
    switch (kind) {
    case LayoutKind::Pipelined: return "pipelined";
    case LayoutKind::Forwarding: return "pipelined with forwarding";
    case LayoutKind::Hazard: return "pipelined with hazard detection";
    case LayoutKind::Simple: break;
    }
    return "single-cycle";
}

// Answers are copied as the question holds them, so the key can show hexadecimal where the GIFT
// text gives the same number in decimal.
std::vector<std::string> WorksheetKey(const Worksheet& sheet) {
    std::vector<std::string> lines;
    for (const WorksheetQuestion& q : sheet.questions)
        lines.push_back(std::to_string(q.number) + ". step " + std::to_string(q.step) + ": " + q.question.answer);
    return lines;
}

// For pieces of text, before the GIFT markup is put round them: a=b becomes a\=b. Escaping a
// finished question would spoil its own braces and colons, and escaping a text twice would double
// the backslashes.
std::string GiftEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '~' || c == '=' || c == '#' || c == '{' || c == '}' || c == ':' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The wording is put together plain and escaped once as a whole, so the colon after the step
// number is escaped too, while the markup round it is added as it is.
std::string WorksheetGift(const Worksheet& sheet, NumberFormat format) {
    std::string gift;
    for (const WorksheetQuestion& wq : sheet.questions) {
        const Question& q = wq.question;
        std::string text = "Step ";
        text += std::to_string(wq.step);
        text += ": ";
        text += q.ask;
        gift += "::Q";
        gift += std::to_string(wq.number);
        gift += ":: ";
        if (!q.choices.empty()) {
            gift += GiftEscaped(text);
            gift += " {";
            for (const std::string& c : q.choices) {
                // The comparison uses the unescaped strings, as answer is stored unescaped as
                // well.
                gift += c == q.answer ? '=' : '~';
                gift += GiftEscaped(c);
                gift += ' ';
            }
            // Each choice left a space behind it, and the last of these becomes the closing brace:
            // choices yes and no with the answer yes give {=yes ~no}. The list is known not to be
            // empty here, so the last character is that space.
            gift.back() = '}';
        } else {
            // A register number is decimal in every format.
            const bool decimal = format == NumberFormat::Decimal || q.kind == QuestionKind::WriteRegister;
            // Added before the escaping, so that the hint is treated like the rest of the
            // question's text.
            if (!decimal) text += " Give the answer in decimal.";
            gift += GiftEscaped(text);
            gift += " {#";
            // An answer already in decimal is used as it is; otherwise the number is formatted
            // again from value, so an answer shown as 0x0000000c is written as 12.
            gift += decimal ? q.answer : FormatValue(q.value, false, false, NumberFormat::Decimal);
            gift += '}';
        }
        // The blank line is what separates one GIFT question from the next.
        gift += "\n\n";
    }
    return gift;
}
