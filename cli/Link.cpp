/*
 * Prints a web link to one moment of a program's run. RunLink parses the options, loads the
 * program, clocks the simulator the requested number of steps and only then has MomentOf take the
 * state that MomentLink turns into text. The link goes to the given Output, while messages about
 * options or an overlong link go to standard error.
 */
#include "cli/Link.h"

#include <iostream>
#include <string>
#include <vector>

#include "cli/Input.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "sim/MomentLink.h"
#include "sim/Simulator.h"

namespace {

// Printed after the message when the options are wrong; LinkUsage holds the longer text. Both
// spell out the layouts, so a change to them has to be made in each.
constexpr const char* Usage =
    "usage: corvane-run --link FILE [--layout simple|pipelined|forwarding|hazard] [--steps N]\n"
    "                   [--select ADDRESS] --base URL\n";

struct LinkOptions {
    LayoutKind layout = LayoutKind::Simple;
    uint64_t steps = 0;
    uint64_t select = 0;
    std::string base;
    bool hasBase = false;
    std::string file;
};

std::string parseOptions(int argc, char** argv, LinkOptions& options) {
    const std::vector<OptionRule> rules{
        ModeRule("--link"),
        LayoutRule(options.layout),
        StepsRule(options.steps),
        {"--select", true,
         [&options](const std::string* v) -> std::string {
             if (!v) return "--select needs an ADDRESS";
             const auto a = ParseCount(*v);
             // Rows lie four bytes apart, so the 512 addresses from 0 to 2044 pass; 2046 fails the
             // first test and 2048 the second.
             if (!a || *a % 4 != 0 || *a >= 2048)
                 return "--select needs the address of an instruction row (0, 4, ... 2044), not '" + *v + "'";
             options.select = *a;
             return "";
         }},
        {"--base", true,
         [&options](const std::string* v) -> std::string {
             if (!v || v->empty()) return "--base needs the page's URL";
             if (v->find('#') != std::string::npos) return "--base takes the page's URL without a fragment ('#...')";
             options.base = *v;
             options.hasBase = true;
             return "";
         }},
    };
    std::string problem = ReadCommandLine(argc, argv, rules, true, options.file);
    // These checks wait until the whole command line is read, because options may come in any
    // order. Each runs only while problem is empty, so the first problem found is the one
    // reported.
    if (problem.empty() && !options.hasBase) problem = "--link needs --base URL, the page's address";
    if (problem.empty() && options.steps > MostMomentSteps)
        problem = "--steps may be at most " + std::to_string(MostMomentSteps) + " in a link";
    return problem;
}

}  // namespace

// The step limit is written out here, whereas parseOptions takes it from MostMomentSteps; the two
// have to be kept in agreement.
const char* LinkUsage() {
    return "  corvane-run --link FILE [--layout simple|pipelined|forwarding|hazard] [--steps N]\n"
           "              [--select ADDRESS] --base URL\n"
           "      Print the link that opens the web page at URL with FILE's program and data, on\n"
           "      the layout (simple unless given), N clock steps (0 unless given, at most\n"
           "      100000) after the start, the instruction row at ADDRESS (default 0) selected:\n"
           "      the link the page's Copy link gives for the same moment.\n"
           "      Exit status: 0 with the link; 2 when the program has assembly errors.\n";
}

int RunLink(int argc, char** argv, Output& out) {
    LinkOptions options;
    const std::string problem = parseOptions(argc, argv, options);
    if (!problem.empty()) {
        std::cerr << "corvane-run: " << problem << "\n" << Usage;
        return 1;
    }
    Simulator sim;
    // A nonzero status is handed on unchanged, as LoadProgramToRun has already printed the reason.
    if (const int status = LoadProgramToRun(sim, options.file, options.layout); status != 0) return status;
    for (uint64_t i = 0; i < options.steps; ++i) sim.Step();
    const std::optional<std::string> link = MomentLink(MomentOf(sim, options.select), options.base);
    if (!link) {
        std::cerr << "corvane-run: " << MomentTooLong << "\n";
        return 1;
    }
    // Flushing here lets a failed write still change the exit status; if Write fails, Flush is not
    // tried.
    if (!out.Write(*link + "\n") || !out.Flush()) return ReportOutputFailure(out);
    return 0;
}
