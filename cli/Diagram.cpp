#include "cli/Diagram.h"

#include <cstdint>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/Input.h"
#include "sim/PipelineDiagram.h"
#include "sim/Simulator.h"

namespace {

constexpr const char* Usage =
    "usage: corvane-run --diagram [--layout simple|pipelined|forwarding] [--steps N] [--json] FILE\n";

// A text diagram grows with rows times cycles; beyond this it is no longer a handout.
constexpr uint64_t MaxTextSteps = 1000;

struct DiagramOptions {
    LayoutKind layout = LayoutKind::Pipelined;
    uint64_t steps = 12;
    bool json = false;
    std::string file;
};

bool parseCount(const std::string& text, uint64_t& n) {
    if (text.empty() || text.size() > 12) return false;
    n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + uint64_t(c - '0');
    }
    return true;
}

// Returns an error message, or an empty string when the options are good.
std::string parseOptions(int argc, char** argv, DiagramOptions& options) {
    bool haveFile = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        const size_t eq = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        auto takeValue = [&]() {
            if (inlineValue) return true;
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        if (arg == "--diagram" && !inlineValue) {
        } else if (arg == "--json" && !inlineValue) {
            options.json = true;
        } else if (arg == "--layout") {
            if (!takeValue()) return "--layout needs a value";
            if (value == "simple") options.layout = LayoutKind::Simple;
            else if (value == "pipelined") options.layout = LayoutKind::Pipelined;
            else if (value == "forwarding") options.layout = LayoutKind::Forwarding;
            else return "unknown layout '" + value + "' (simple, pipelined or forwarding)";
        } else if (arg == "--steps") {
            if (!takeValue() || !parseCount(value, options.steps))
                return "--steps needs a whole number from 0 to 999999999999";
        } else if (!arg.empty() && arg[0] != '-') {
            if (haveFile) return "only one FILE may be given";
            options.file = arg;
            haveFile = true;
        } else {
            return "unknown option '" + std::string(argv[i]) + "'";
        }
    }
    if (!haveFile) return "no FILE given";
    if (!options.json && options.steps > MaxTextSteps)
        return "a text diagram shows at most " + std::to_string(MaxTextSteps) + " steps (--json has no limit)";
    return "";
}

const char* layoutName(LayoutKind kind) {
    return kind == LayoutKind::Pipelined ? "pipelined" : kind == LayoutKind::Forwarding ? "forwarding" : "simple";
}

nlohmann::json diagramJson(const PipelineDiagram& diagram, const Simulator& sim) {
    nlohmann::json rows = nlohmann::json::array();
    const bool simple = diagram.layout() == LayoutKind::Simple;
    for (size_t r = 0; r < diagram.rows().size(); ++r) {
        const DiagramRow& row = diagram.rows()[r];
        nlohmann::json cells = nlohmann::json::array();
        for (uint64_t c = row.fetchCycle; c <= diagram.cycle(); ++c) {
            const DiagramCell cell = diagram.CellAt(r, c);
            if (cell.stage < 0) break;
            nlohmann::json j = {{"cycle", c}};
            if (simple) {
                j["passes"] = cell.passes;
            } else {
                j["stage"] = StageName(cell.stage);
                if (cell.mark == CellMark::Flushed) j["flushed"] = true;
                if (cell.mark == CellMark::Bubble) j["bubble"] = true;
            }
            cells.push_back(std::move(j));
        }
        rows.push_back({{"address", row.address},
                        {"text", RowText(row, sim)},
                        {"colour", "stage" + std::to_string(int(row.colour) - int(ColourKey::Stage1) + 1)},
                        {"cells", std::move(cells)}});
    }
    return {{"layout", layoutName(diagram.layout())}, {"cycles", diagram.cycle()}, {"rows", std::move(rows)}};
}

}  // namespace

int RunDiagram(int argc, char** argv) {
    DiagramOptions options;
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

    Simulator sim;
    sim.LoadDefinition(source.path());
    sim.AssembleProgram("");
    sim.SetLayout(options.layout);
    for (uint64_t i = 0; i < 512; ++i) sim.MemoryAt(2)->Write(i, uint32_t(sim.InitialData(i)));
    if (!sim.assembled()) {
        for (int n = 0; n < sim.program().ErrorCount(); ++n) std::cerr << sim.ErrorMessage(n) << "\n";
        return 2;
    }

    PipelineDiagram diagram;
    diagram.Sync(sim);
    for (uint64_t step = 0; step < options.steps; ++step) {
        sim.Step();
        diagram.Sync(sim);
    }
    if (options.json)
        std::cout << diagramJson(diagram, sim).dump() << "\n";
    else
        std::cout << DiagramText(diagram, sim);
    std::cout.flush();
    return std::cout ? 0 : 1;
}
