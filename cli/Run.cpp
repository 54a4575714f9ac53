#include "cli/Run.h"

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "cli/Input.h"
#include "cli/Output.h"
#include "cli/Picture.h"
#include "cli/StateJson.h"
#include "sim/Simulator.h"

namespace {

constexpr const char* Usage =
    "usage: corvane-run [--layout simple|pipelined|forwarding] [--steps N] [--trace] [--wires]\n"
    "                   [--png|--svg|--pdf PICTURE [--scale S] [--select ADDRESS | --all]] FILE\n";

struct RunOptions {
    LayoutKind layout = LayoutKind::Simple;
    uint64_t steps = 0;
    bool trace = false;
    bool wires = false;
    bool picture = false;
    bool select = false;
    PictureRequest request;
    std::string file;
};

std::optional<LayoutKind> parseLayout(const std::string& text) {
    if (text == "simple") return LayoutKind::Simple;
    if (text == "pipelined") return LayoutKind::Pipelined;
    if (text == "forwarding") return LayoutKind::Forwarding;
    return std::nullopt;
}

// A positive decimal such as 2 or 1.5.
std::optional<double> parseScale(const std::string& text) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    double whole = 0, part = 0, unit = 1;
    bool point = false, digits = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (point) part += (unit /= 10) * (c - '0');
            else whole = whole * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    return whole + part;
}

std::optional<uint64_t> parseCount(const std::string& text) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + uint64_t(c - '0');
    }
    return n;
}

// Returns an error message, or an empty string when the options are good.
std::string parseOptions(int argc, char** argv, RunOptions& options) {
    bool haveFile = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        auto takeValue = [&](std::string& out) {
            if (inlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (arg == "--layout") {
            std::string v;
            if (!takeValue(v)) return "--layout needs a value";
            auto kind = parseLayout(v);
            if (!kind) return "unknown layout '" + v + "' (simple, pipelined or forwarding)";
            options.layout = *kind;
        } else if (arg == "--steps") {
            std::string v;
            if (!takeValue(v)) return "--steps needs a value";
            auto n = parseCount(v);
            if (!n) return "--steps needs a whole number from 0 to 999999999999, not '" + v + "'";
            options.steps = *n;
        } else if (arg == "--png" || arg == "--svg" || arg == "--pdf") {
            if (options.picture) return "only one of --png, --svg and --pdf may be given";
            options.picture = true;
            options.request.format = arg == "--png"   ? PictureFormat::Png
                                     : arg == "--svg" ? PictureFormat::Svg
                                                      : PictureFormat::Pdf;
            if (!takeValue(options.request.path) || options.request.path.empty())
                return arg + " needs a FILE." + arg.substr(2);
        } else if (arg == "--scale") {
            std::string v;
            if (!takeValue(v)) return "--scale needs a value";
            auto s = parseScale(v);
            if (!s || *s < SmallestPictureScale || *s > LargestPictureScale)
                return "--scale needs a number from 0.1 to 8, not '" + v + "'";
            options.request.scale = *s;
        } else if (arg == "--select") {
            std::string v;
            if (!takeValue(v)) return "--select needs an ADDRESS";
            auto a = parseCount(v);
            if (!a) return "--select needs a whole number, not '" + v + "'";
            options.request.selectAddress = *a;
            options.select = true;
        } else if (arg == "--all" && !inlineValue) {
            options.request.all = true;
        } else if ((arg == "--trace" || arg == "--wires") && !inlineValue) {
            (arg == "--trace" ? options.trace : options.wires) = true;
        } else if (arg == "-" || arg.empty() || arg[0] != '-') {
            if (haveFile) return "only one FILE may be given";
            options.file = arg;
            haveFile = true;
        } else {
            return "unknown option '" + std::string(argv[i]) + "'";
        }
    }
    if (!haveFile) return "no FILE given";
    if (options.select && options.request.all) return "--select and --all exclude each other";
    if (!options.picture && (options.select || options.request.all || options.request.scale != 1))
        return "--scale, --select and --all go with --png, --svg or --pdf";
    return "";
}

}  // namespace

int RunDatapath(int argc, char** argv, Output& out) {
    RunOptions options;
    const std::string problem = parseOptions(argc, argv, options);
    if (!problem.empty()) {
        std::cerr << "corvane-run: " << problem << "\n" << Usage;
        return 1;
    }

    HeldSource source;
    if (std::string unreadable; !source.Hold(options.file, unreadable)) {
        std::cerr << "corvane-run: " << unreadable << "\n";
        return 1;
    }


    ViewState view;
    Simulator sim(view);
    sim.LoadDefinition(source.path());
    sim.AssembleProgram("");
    sim.SetLayout(options.layout);
    for (uint64_t i = 0; i < 512; ++i) sim.MemoryAt(2)->Write(i, uint32_t(sim.InitialData(i)));

    if (!sim.assembled()) {
        const int count = sim.program().ErrorCount();
        for (int n = 0; n < count; ++n) std::cerr << sim.ErrorMessage(n) << "\n";
        return 2;
    }

    const StateWriter writer(sim, options.wires);
    if (options.trace) writer.Append(out, 0);
    for (uint64_t step = 1; step <= options.steps; ++step) {
        sim.Step();
        if (options.trace) {
            writer.Append(out, step);
            if (!out.FlushIfFull()) return ReportOutputFailure(out);
        }
    }
    if (!options.trace) writer.Append(out, options.steps);
    if (!out.Flush()) return ReportOutputFailure(out);
    if (options.picture && WriteDatapathPicture(sim, options.request) != 0) return 1;
    // Anything the drawing printed.
    return out.Flush() ? 0 : ReportOutputFailure(out);
}
