/*
 * Carries a worksheet command line from its arguments to the written files. parseOptions fills a
 * WorksheetOptions through a table of rules whose checks write straight into its fields.
 * RunWorksheet then loads the program, sets up the view and picks the questions once, so the PDF
 * and the quiz text hold the same ones. A stage that fails ends the run with a non-zero status
 * before the next begins.
 */
#include "cli/Worksheet.h"

#include <iostream>
#include <string>
#include <vector>

#include "cli/Input.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/Picture.h"
#include "picture/Worksheet.h"
#include "sim/Simulator.h"
#include "sim/Worksheet.h"

namespace {

constexpr const char* Usage =
    "usage: corvane-run --worksheet PDF [--gift TEXT] [--layout simple|pipelined|forwarding|hazard]\n"
    "                   [--steps A-B] [--seed S] [--count K] [--values] [--all] FILE\n";

// An empty pdf or gift means that file was not asked for; RunWorksheet tests this before writing
// each one.
struct WorksheetOptions {
    std::string pdf, gift;
    LayoutKind layout = LayoutKind::Pipelined;
    WorksheetRange range;
    bool values = false, all = false;
    std::string file;
};

// Returns an empty string when the text is good and a message otherwise; range is written only
// after both checks pass. "3-7" splits into 3 and 7, while "5" has no dash, so substr takes the
// whole text and last copies first.
std::string parseSteps(const std::string& text, WorksheetRange& range) {
    const size_t dash = text.find('-');
    const auto first = ParseCount(text.substr(0, dash));
    const auto last = dash == std::string::npos ? first : ParseCount(text.substr(dash + 1));
    if (!first || !last || *first < 1 || *first > *last || *last > MaxSteps)
        return "--steps needs A-B or N, whole numbers from 1 to " + std::to_string(MaxSteps) +
               " with A at most B, not '" + text + "'";
    // Both ends count, so 3-7 is 7 - 3 + 1 = 5 steps; A at most B, checked above, keeps the
    // difference from going below zero.
    if (*last - *first + 1 > MostWorksheetSteps)
        return "a worksheet covers at most " + std::to_string(MostWorksheetSteps) + " steps";
    range.first = *first;
    range.last = *last;
    return "";
}

// The rule keeps a reference to into, so the options must outlive the rule table.
OptionRule fileRule(const char* name, const char* what, std::string& into) {
    return {name, true, [name, what, &into](const std::string* v) -> std::string {
                if (!v || v->empty()) return std::string(name) + " needs " + what;
                into = *v;
                return "";
            }};
}

// The upper bound comes before the lower one in the parameters.
OptionRule countRule(const char* name, uint64_t most, uint64_t least, uint64_t& into) {
    return {name, true, [=, &into](const std::string* v) -> std::string {
                const auto n = v ? ParseCount(*v) : std::nullopt;
                if (!n || *n < least || *n > most)
                    return std::string(name) + " needs a whole number from " + std::to_string(least) + " to " +
                           std::to_string(most) + (v ? ", not '" + *v + "'" : "");
                into = *n;
                return "";
            }};
}

std::string parseOptions(int argc, char** argv, WorksheetOptions& options) {
    const std::vector<OptionRule> rules{
        fileRule("--worksheet", "a PDF file name", options.pdf),
        fileRule("--gift", "a text file name", options.gift),
        {"--steps", true,
         [&](const std::string* v) -> std::string { return v ? parseSteps(*v, options.range) : "--steps needs A-B"; }},
        countRule("--seed", 999'999'999'999, 0, options.range.seed),
        countRule("--count", MostWorksheetSteps, 1, options.range.count),
        FlagRule("--values", options.values),
        FlagRule("--all", options.all),
        LayoutRule(options.layout),
    };
    const std::string problem = ReadCommandLine(argc, argv, rules, true, options.file);
    if (!problem.empty()) return problem;
    // Needs both names, so it waits until the whole command line is read.
    if (IsStandardOutput(options.pdf) && IsStandardOutput(options.gift))
        return "only one of --worksheet and --gift may go to standard output";
    return "";
}

}  // namespace

int RunWorksheet(int argc, char** argv, Output& out) {
    WorksheetOptions options;
    if (const std::string problem = parseOptions(argc, argv, options); !problem.empty()) {
        std::cerr << "corvane-run: " << problem << "\n" << Usage;
        return 1;
    }
    Simulator sim;
    if (const int status = LoadProgramToRun(sim, options.file, options.layout); status != 0) return status;
    TakePictureView(sim, options.all, 0);
    // Set after TakePictureView so that --values has the last word, and before anything is drawn.
    sim.view().showValues = options.values;
    const Worksheet sheet = MakeWorksheet(sim, options.range);
    if (sheet.questions.empty()) {
        std::cerr << "corvane-run: no worksheet: " << sheet.problem << "\n";
        return 1;
    }
    if (!options.pdf.empty()) {
        std::string bytes, error;
        if (!RenderWorksheet(sim, options.range, sheet, bytes, error)) {
            std::cerr << "corvane-run: cannot draw the worksheet: " << error << "\n";
            return 1;
        }
        if (const int status = WritePictureFile(options.pdf, bytes, out); status != 0) return status;
    }
    if (!options.gift.empty())
        return WritePictureFile(options.gift, WorksheetGift(sheet, sim.view().options.numberFormat), out);
    return 0;
}
