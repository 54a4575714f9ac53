/*
 * Runs a program step by step and prints, for the starting state and after each step, what the
 * stages are doing. The options are read first, then the number format is put in the simulator's
 * view, then the program is loaded. One loop steps the simulator, has ExplainStages describe the
 * state it reached, and hands that to the JSON or the text writer. Both writers fill the same
 * Output, which is flushed as it fills and once more at the end.
 */
#include "cli/Explain.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Input.h"
#include "cli/JsonWriter.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "settings/Settings.h"
#include "sim/Explanation.h"
#include "sim/Simulator.h"
#include "sim/StageCaptions.h"

namespace {

constexpr const char* Usage =
    "usage: corvane-run --explain [--layout simple|pipelined|forwarding|hazard] [--steps N]\n"
    "                             [--json] FILE\n";

struct ExplainOptions {
    LayoutKind layout = LayoutKind::Pipelined;
    uint64_t steps = 12;
    bool json = false;
    std::string file;
};

// Each rule is handed the field it sets, so a field whose option is absent keeps its default from
// ExplainOptions.
std::string parseOptions(int argc, char** argv, ExplainOptions& options) {
    const std::vector<OptionRule> rules{
        ModeRule("--explain"),
        FlagRule("--json", options.json),
        LayoutRule(options.layout),
        StepsRule(options.steps),
    };
    return ReadCommandLine(argc, argv, rules, true, options.file);
}

// Room for one step's line: the fixed parts and five escaped sentences.
constexpr size_t StepRoom = 256 + 5 * (32 + JsonWriter::StringRoom(sizeof(ExplanationLine::buffer)));

// Writes straight into room reserved in out, so StepRoom must cover the longest line. It returns
// nothing; the caller's flush is where a failed output shows.
void writeJson(const Simulator& sim, const Explanation& explanation, uint64_t steps, Output& out) {
    JsonWriter json(out.Room(StepRoom), JsonLayout::Spaced);
    json.BeginObject();
    json.Key("layout");
    json.Text(LayoutName(sim.layout()));
    json.Key("steps");
    json.Number(steps);
    json.Key("explain");
    json.BeginArray();
    for (const ExplanationLine& line : explanation.lines) {
        json.BeginObject();
        json.Key("stage");
        json.Text(ExplanationStageName(line.stage));
        json.Key("text");
        json.Text(line.sentence());
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    // The newline is added behind the writer's back, so Commit must get the end after it, not
    // json.end().
    char* end = json.end();
    *end++ = '\n';
    out.Commit(end);
}

bool writeText(const Simulator& sim, const Explanation& explanation, uint64_t steps, Output& out) {
    char heading[96];
    const uint64_t cycle = CurrentCycle(sim);
    int n = 0;
    // The remainder counts from 0 and the heading from 1: no steps since the reset is pass 1.
    if (sim.layout() == LayoutKind::Simple)
        n = std::snprintf(heading, sizeof heading, "%scycle %llu, pass %llu of %d\n", steps == 0 ? "" : "\n",
                          static_cast<unsigned long long>(cycle),
                          static_cast<unsigned long long>(sim.stepsSinceReset() % PassesPerInstruction + 1),
                          PassesPerInstruction);
    else
        n = std::snprintf(heading, sizeof heading, "%scycle %llu\n", steps == 0 ? "" : "\n",
                          static_cast<unsigned long long>(cycle));
    // n can serve as the length because nothing is cut: the longest heading, with two 20-digit
    // numbers and an 11-character int, takes 70 of the 96 bytes.
    bool written = out.Write({heading, size_t(n)});
    for (const ExplanationLine& line : explanation.lines) {
        // The write stands before && so that it is still tried after an earlier one failed, while
        // the failure is kept.
        written = out.Write("  ") && written;
        written = out.Write(line.text()) && written;
        written = out.Write("\n") && written;
    }
    return written;
}

}  // namespace

int RunExplain(int argc, char** argv, Output& out) {
    ExplainOptions options;
    const std::string problem = parseOptions(argc, argv, options);
    if (!problem.empty()) {
        std::cerr << "corvane-run: " << problem << "\n" << Usage;
        return 1;
    }
    Simulator sim;
    // The numbers as the window shows them: the number format of corvane.conf in the working folder.
    const Settings stored(Settings::FileName);
    // A problem with the settings is only reported; the run goes on.
    if (!stored.loadProblem().empty()) std::cerr << "corvane-run: " << stored.loadProblem() << "\n";
    sim.view().options.numberFormat = ViewState::FromSettings(stored).options.numberFormat;
    if (const int status = LoadProgramToRun(sim, options.file, options.layout); status != 0) return status;
    Explanation explanation;
    // The bound is inclusive because step 0 is the state before any step: 12 steps give 13
    // explanations, and --steps 0 gives one.
    for (uint64_t step = 0; step <= options.steps; ++step) {
        if (step > 0) sim.Step();
        ExplainStages(sim, explanation);
        if (options.json)
            writeJson(sim, explanation, step, out);
        else if (!writeText(sim, explanation, step, out))
            return ReportOutputFailure(out);
        if (!out.FlushIfFull()) return ReportOutputFailure(out);
    }
    if (!out.Flush()) return ReportOutputFailure(out);
    return 0;
}
