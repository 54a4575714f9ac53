/*
 * Prints practice questions with their answers, step by step, by comparing two simulators that run
 * the same program one step apart. RunQuestions reads the options, loads both simulators, and for
 * each step moves one ahead, collects the questions from the pair, writes them as text or JSON,
 * and then lets the other catch up. The writers put their text into the shared Output, which is
 * emptied whenever it holds a good block and once more at the end.
 */
#include "cli/Questions.h"

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/Input.h"
#include "cli/JsonWriter.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "settings/Settings.h"
#include "sim/Questions.h"
#include "sim/Simulator.h"

namespace {

constexpr const char* Usage =
    "usage: corvane-run --questions [--layout simple|pipelined|forwarding|hazard] [--steps N]\n"
    "                               [--seed S] [--json] FILE\n";

struct QuestionOptions {
    LayoutKind layout = LayoutKind::Pipelined;
    uint64_t steps = 12;
    // Optional because 0 is a valid seed; without a seed the full list of each step is printed.
    std::optional<uint64_t> seed;
    bool json = false;
    std::string file;
};

std::string parseOptions(int argc, char** argv, QuestionOptions& options) {
    const std::vector<OptionRule> rules{
        ModeRule("--questions"),
        FlagRule("--json", options.json),
        {"--seed", true,
         [&](const std::string* v) -> std::string {
             if (!v) return "--seed needs a value";
             const auto n = ParseCount(*v);
             if (!n) return "--seed needs a whole number of at most 12 digits, not '" + *v + "'";
             options.seed = *n;
             return "";
         }},
        LayoutRule(options.layout),
        StepsRule(options.steps),
    };
    return ReadCommandLine(argc, argv, rules, true, options.file);
}

bool writeJson(const std::vector<Question>& questions, uint64_t step, Output& out) {
    JsonText json(JsonLayout::Spaced);
    json.BeginArray();
    for (const Question& q : questions) {
        json.BeginObject();
        json.Key("step");
        json.Number(step);
        json.Key("kind");
        json.Text(QuestionKindKey(q.kind));
        json.Key("ask");
        json.Text(q.ask);
        json.Key("answer");
        json.Text(q.answer);
        // A question without choices gets no key at all, rather than an empty list.
        if (!q.choices.empty()) {
            json.Key("choices");
            json.BeginArray();
            for (const std::string& c : q.choices) json.Text(c);
            json.EndArray();
        }
        if (q.wire.valid()) {
            json.Key("wire");
            json.BeginObject();
            json.Key("from");
            json.BeginArray();
            json.Number(q.wire.component);
            json.Number(q.wire.port);
            json.EndArray();
            json.EndObject();
        }
        json.EndObject();
    }
    json.EndArray();
    std::string text = json.Take();
    text += '\n';
    return out.Write(text);
}

bool writeText(const std::vector<Question>& questions, uint64_t step, Output& out) {
    // A blank line parts the steps, so each heading but the first begins with one.
    std::string text = (step > 1 ? "\nstep " : "step ") + std::to_string(step) + "\n";
    if (questions.empty()) text += "  (nothing to ask)\n";
    for (const Question& q : questions) {
        text += "  ";
        text += QuestionKindKey(q.kind);
        text += ": " + q.ask;
        if (!q.choices.empty()) {
            text += " (";
            // The separator goes before each choice but the first, so two choices a and b read "(a
            // / b)".
            for (size_t i = 0; i < q.choices.size(); ++i) text += (i ? " / " : "") + q.choices[i];
            text += ")";
        }
        text += "\n    answer: " + q.answer + "\n";
    }
    return out.Write(text);
}

}  // namespace

int RunQuestions(int argc, char** argv, Output& out) {
    QuestionOptions options;
    const std::string problem = parseOptions(argc, argv, options);
    if (!problem.empty()) {
        std::cerr << "corvane-run: " << problem << "\n" << Usage;
        return 1;
    }
    // Two runs side by side, one a step ahead: its ports after the step are the answers.
    Simulator sim, ahead;
    const Settings stored(Settings::FileName);
    if (!stored.loadProblem().empty()) std::cerr << "corvane-run: " << stored.loadProblem() << "\n";
    // Both simulators get the same number format, so a question and its answer write numbers alike
    // whichever of the two they come from.
    sim.view().options.numberFormat = ViewState::FromSettings(stored).options.numberFormat;
    ahead.view().options.numberFormat = sim.view().options.numberFormat;
    if (const int status = LoadProgramToRun(sim, options.file, options.layout); status != 0) return status;
    // The second simulator is filled from the first one's text instead of the file, because
    // standard input can be read just once.
    ahead.LoadProgramText(sim.DefinitionText());
    ahead.SetLayout(options.layout);
    for (uint64_t step = 1; step <= options.steps; ++step) {
        // At step 3, sim has taken two steps and ahead takes its third here. Moving sim before the
        // questions are made would close the gap that yields the answers.
        ahead.Step();
        std::vector<Question> questions = QuestionsForStep(sim, ahead);
        if (options.seed && !questions.empty()) {
            // The chosen question is moved into a local first, because assign below replaces the
            // elements of the list it came from.
            Question picked = std::move(questions[PickQuestion(questions, *options.seed, step)]);
            questions.assign(1, std::move(picked));
        }
        const bool written = options.json ? writeJson(questions, step, out) : writeText(questions, step, out);
        // Checking for a full block at each step keeps memory small on long runs and ends the loop
        // at the first failed write.
        if (!written || !out.FlushIfFull()) return ReportOutputFailure(out);
        sim.Step();
    }
    if (!out.Flush()) return ReportOutputFailure(out);
    return 0;
}
