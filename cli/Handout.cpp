/*
 * Turns the handout command line into a PDF. RunHandout parses the options, loads the program into
 * a Simulator, sets up the picture view and has the pages rendered into a string in memory;
 * WritePictureFile is reached only once that rendering has succeeded. Bad options and a failed
 * drawing are reported on standard error with status 1.
 */
#include "cli/Handout.h"

#include <iostream>
#include <string>
#include <vector>

#include "cli/Input.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/Picture.h"
#include "picture/Handout.h"
#include "sim/Simulator.h"

namespace {

// A lecture's worth of pages; a longer run is a run, not a handout.
constexpr uint64_t MaxPages = 500;

struct HandoutOptions {
    std::string path;
    LayoutKind layout = LayoutKind::Pipelined;
    // Both ends are included, so without --steps the range covers 13 pages.
    uint64_t first = 0, last = 12;
    bool all = false;
    std::string file;
};

// "3-7" gives first 3 and last 7; "5" has no dash and stands for 5-5, a single page. The options
// change only after both checks have passed.
std::string parseSteps(const std::string& text, HandoutOptions& options) {
    const size_t dash = text.find('-');
    const auto first = ParseCount(text.substr(0, dash));
    const auto last = dash == std::string::npos ? first : ParseCount(text.substr(dash + 1));
    const std::string wrong = "--steps needs A-B or N, whole numbers from 0 to " + std::to_string(MaxSteps) +
                              " with A at most B, not '" + text + "'";
    if (!first || !last || *first > *last || *last > MaxSteps) return wrong;
    // The check above has ensured that first is at most last, so this unsigned difference cannot
    // wrap. 0-499 counts as 500 pages, just within the limit.
    if (*last - *first + 1 > MaxPages) return "a handout has at most " + std::to_string(MaxPages) + " pages";
    options.first = *first;
    options.last = *last;
    return "";
}

std::string parseOptions(int argc, char** argv, HandoutOptions& options) {
    const std::vector<OptionRule> rules{
        {"--handout", true,
         [&](const std::string* v) -> std::string {
             if (!v || v->empty()) return "--handout needs a PDF file name";
             options.path = *v;
             return "";
         }},
        {"--steps", true,
         [&](const std::string* v) -> std::string { return v ? parseSteps(*v, options) : "--steps needs A-B"; }},
        FlagRule("--all", options.all),
        LayoutRule(options.layout),
    };
    return ReadCommandLine(argc, argv, rules, true, options.file);
}

}  // namespace

int RunHandout(int argc, char** argv, Output& out) {
    HandoutOptions options;
    if (const std::string problem = parseOptions(argc, argv, options); !problem.empty()) {
        std::cerr << "corvane-run: " << problem << "\n";
        return 1;
    }
    Simulator sim;
    if (const int status = LoadProgramToRun(sim, options.file, options.layout); status != 0) return status;
    TakePictureView(sim, options.all, 0);
    std::string bytes, error;
    if (!RenderHandout(sim, options.first, options.last, bytes, error)) {
        std::cerr << "corvane-run: cannot draw the handout: " << error << "\n";
        return 1;
    }
    return WritePictureFile(options.path, bytes, out);
}
