#include "cli/Diagram.h"

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Input.h"
#include "cli/JsonWriter.h"
#include "cli/Options.h"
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

// Returns an error message, or an empty string when the options are good.
std::string parseOptions(int argc, char** argv, DiagramOptions& options) {
    const std::vector<OptionRule> rules{
        // The mode's own switch, wherever it stands.
        {"--diagram", false, [](const std::string*) { return std::string(); }},
        {"--json", false,
         [&](const std::string*) {
             options.json = true;
             return std::string();
         }},
        LayoutRule(options.layout),
        {"--steps", true,
         [&](const std::string* v) -> std::string {
             const auto n = v ? ParseCount(*v) : std::nullopt;
             if (!n) return "--steps needs a whole number from 0 to 999999999999";
             options.steps = *n;
             return "";
         }},
    };
    if (std::string problem = ReadCommandLine(argc, argv, rules, false, options.file); !problem.empty()) return problem;
    if (!options.json && options.steps > MaxTextSteps)
        return "a text diagram shows at most " + std::to_string(MaxTextSteps) + " steps (--json has no limit)";
    return "";
}

}  // namespace

// Keys in alphabetical order, as the diagram has always listed them. Row texts are the
// assembler's own ASCII, so escaping them as Latin-1 changes nothing.
std::string DiagramJson(const PipelineDiagram& diagram, const Simulator& sim) {
    JsonText json(JsonLayout::Compact);
    json.BeginObject();
    json.Key("cycles");
    json.Number(diagram.cycle());
    json.Key("layout");
    json.Text(LayoutName(diagram.layout()));
    json.Key("rows");
    json.BeginArray();
    const bool simple = diagram.layout() == LayoutKind::Simple;
    for (size_t r = 0; r < diagram.rows().size(); ++r) {
        const DiagramRow& row = diagram.rows()[r];
        json.BeginObject();
        json.Key("address");
        json.Number(row.address);
        json.Key("cells");
        json.BeginArray();
        for (uint64_t c = row.fetchCycle; c <= diagram.cycle(); ++c) {
            const DiagramCell cell = diagram.CellAt(r, c);
            if (cell.stage < 0) break;
            json.BeginObject();
            if (!simple && cell.mark == CellMark::Bubble) {
                json.Key("bubble");
                json.Bool(true);
            }
            json.Key("cycle");
            json.Number(c);
            if (simple) {
                json.Key("passes");
                json.Number(cell.passes);
            } else {
                if (cell.mark == CellMark::Flushed) {
                    json.Key("flushed");
                    json.Bool(true);
                }
                json.Key("stage");
                json.Text(StageName(cell.stage));
            }
            json.EndObject();
        }
        json.EndArray();
        json.Key("colour");
        json.Text("stage" + std::to_string(int(row.colour) - int(ColourKey::Stage1) + 1));
        json.Key("text");
        json.Text(RowText(row, sim));
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return json.Take();
}

int RunDiagram(int argc, char** argv) {
    DiagramOptions options;
    const std::string problem = parseOptions(argc, argv, options);
    if (!problem.empty()) {
        std::cerr << "corvane-run: " << problem << "\n" << Usage;
        return 1;
    }
    Simulator sim;
    if (const int status = LoadProgramToRun(sim, options.file, options.layout); status != 0) return status;

    PipelineDiagram diagram;
    diagram.Sync(sim);
    for (uint64_t step = 0; step < options.steps; ++step) {
        sim.Step();
        diagram.Sync(sim);
    }
    if (options.json)
        std::cout << DiagramJson(diagram, sim) << "\n";
    else
        std::cout << DiagramText(diagram, sim);
    std::cout.flush();
    return std::cout ? 0 : 1;
}
