/*
 * Runs a program on the datapath for a number of steps and reports its state as JSON, a picture,
 * or both. RunDatapath reads and cross-checks the options, loads the program, checks the selected
 * address against it, and then steps the simulator. A picture is drawn after the last step, so it
 * shows the same state as the final JSON line. When the picture goes to standard output, the JSON
 * is left out altogether.
 */
#include "cli/Run.h"

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/Input.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/Picture.h"
#include "cli/StateJson.h"
#include "sim/Simulator.h"

namespace {

struct RunOptions {
    LayoutKind layout = LayoutKind::Simple;
    uint64_t steps = 0;
    bool trace = false;
    bool wires = false;
    bool values = false;     // the values on the wires in the picture
    bool reference = false;  // the reference clock instead of the engine
    bool picture = false;
    bool select = false;
    PictureRequest request;
    std::string file;
};

// A positive decimal such as 2 or 1.5.
std::optional<double> parseScale(const std::string& text) {
    // The text is read by hand, so signs, exponents and a second point are refused: "-1", "1e3"
    // and "1.2.3" all give nullopt.
    if (text.empty() || text.size() > 12) return std::nullopt;
    double whole = 0, part = 0, unit = 1;
    bool point = false, digits = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            // Each digit after the point first shrinks unit tenfold: for "1.25", whole is 1, then
            // part grows by 2 * 0.1 and 5 * 0.01, about 0.25.
            if (point)
                part += (unit /= 10) * (c - '0');
            else
                whole = whole * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    // A lone "." passes the loop but holds no number.
    if (!digits) return std::nullopt;
    return whole + part;
}

// Returns an error message, or an empty string when the options are good.
std::string parseOptions(int argc, char** argv, RunOptions& options) {
    const auto pictureRule = [&options](const char* name, PictureFormat format) {
        return OptionRule{name, true, [&options, name, format](const std::string* path) -> std::string {
                              // The three formats share this one flag, so a repeated --png is
                              // refused just like --png with --svg.
                              if (options.picture) return "only one of --png, --svg and --pdf may be given";
                              options.picture = true;
                              options.request.format = format;
                              // name + 2 skips the dashes to form the file ending: "--png needs a
                              // FILE.png".
                              if (!path || path->empty()) return std::string(name) + " needs a FILE." + (name + 2);
                              options.request.path = *path;
                              return "";
                          }};
    };
    const std::vector<OptionRule> rules{
        LayoutRule(options.layout),
        StepsRule(options.steps),
        pictureRule("--png", PictureFormat::Png),
        pictureRule("--svg", PictureFormat::Svg),
        pictureRule("--pdf", PictureFormat::Pdf),
        {"--scale", true,
         [&](const std::string* v) -> std::string {
             if (!v) return "--scale needs a value";
             const auto s = parseScale(*v);
             // The order matters: the value is looked at after it is known to exist.
             if (!s || *s < SmallestPictureScale || *s > LargestPictureScale)
                 return "--scale needs a number from 0.1 to 8, not '" + *v + "'";
             options.request.scale = *s;
             return "";
         }},
        {"--select", true,
         [&](const std::string* v) -> std::string {
             if (!v) return "--select needs an ADDRESS";
             const auto a = ParseCount(*v);
             if (!a) return "--select needs a whole number, not '" + *v + "'";
             options.request.selectAddress = *a;
             options.select = true;
             return "";
         }},
        FlagRule("--all", options.request.all),
        FlagRule("--trace", options.trace),
        FlagRule("--wires", options.wires),
        FlagRule("--values", options.values),
        FlagRule("--reference", options.reference),
    };
    // Rules that involve several options are checked after the whole line is read, so the options
    // may come in any order.
    if (std::string problem = ReadCommandLine(argc, argv, rules, true, options.file); !problem.empty()) return problem;
    if (options.select && options.request.all) return "--select and --all exclude each other";
    // Scale is judged by its value, so an explicit --scale 1 passes without a picture.
    if (!options.picture && (options.select || options.request.all || options.request.scale != 1))
        return "--scale, --select and --all go with --png, --svg or --pdf";
    if (!options.picture && options.values) return "--values goes with --png, --svg or --pdf";
    return "";
}

// Why address is not one --select takes, or an empty string.
std::string selectProblem(const Simulator& sim, uint64_t address) {
    const auto& lines = sim.program().Lines();
    // The address must be a multiple of 4 and also have a line in the program.
    if (address % 4 == 0 && lines.count(address)) return "";
    const std::string given = ", not " + std::to_string(address);
    if (lines.empty()) return "--select needs an instruction, and the program has none";
    // The lines are ordered by address, so the last entry holds the highest. With lines at 0, 4
    // and 8, asking for 6 gives "a multiple of 4 from 0 to 8, not 6".
    const uint64_t last = lines.rbegin()->first;
    // A range from 0 to 0 would read oddly, so a program whose highest address is 0 gets its own
    // message.
    if (last == 0) return "--select needs the address of the program's only instruction, 0" + given;
    return "--select needs the address of one of the program's instructions, a multiple of 4 from 0 to " +
           std::to_string(last) + given;
}

}  // namespace

int RunDatapath(int argc, char** argv, Output& out) {
    RunOptions options;
    const std::string problem = parseOptions(argc, argv, options);
    if (!problem.empty()) {
        std::cerr << "corvane-run: " << problem << "\n";
        return 1;
    }

    ViewState view;
    view.showValues = options.values;
    Simulator sim(view);
    sim.UseReferenceClock(options.reference);
    if (const int status = LoadProgramToRun(sim, options.file, options.layout); status != 0) return status;
    if (options.select) {
        // This needs the loaded program, and it comes before the stepping so that a bad address
        // does not cost a long run.
        if (const std::string wrong = selectProblem(sim, options.request.selectAddress); !wrong.empty()) {
            std::cerr << "corvane-run: " << wrong << "\n";
            return 1;
        }
    }
    // The picture is the output then; the state would only spoil it.
    if (options.picture && IsStandardOutput(options.request.path)) {
        for (uint64_t step = 1; step <= options.steps; ++step) sim.Step();
        return WriteDatapathPicture(sim, options.request, out);
    }

    // Built once, after loading has set the layout: the constructor prepares the fixed parts of a
    // line, and each Append reads the simulator's current values. The writer refers to sim, which
    // must outlive it.
    const StateWriter writer(sim, options.wires);
    // The state before the first step is a line too, so --trace --steps 3 prints four lines, for
    // steps 0 to 3.
    if (options.trace) writer.Append(out, 0);
    for (uint64_t step = 1; step <= options.steps; ++step) {
        sim.Step();
        if (options.trace) {
            writer.Append(out, step);
            // A failed write stops the run here instead of stepping on with nowhere to report.
            if (!out.FlushIfFull()) return ReportOutputFailure(out);
        }
    }
    if (!options.trace) writer.Append(out, options.steps);
    // The state is written out before the picture is drawn, so a failure here returns without
    // making a picture file.
    if (!out.Flush()) return ReportOutputFailure(out);
    return options.picture ? WriteDatapathPicture(sim, options.request, out) : 0;
}
