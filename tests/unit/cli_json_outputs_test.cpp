// The runner's three JSON outputs against straightforward references: the listing and the
// diagram as nlohmann wrote them, the run line built by plain string concatenation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>

#include "asm/Program.h"
#include "asm/Scanner.h"
#include "cli/Diagram.h"
#include "cli/Input.h"
#include "cli/Listing.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/StateJson.h"
#include "model/Node.h"
#include "model/PC.h"
#include "model/WireRules.h"
#include "sim/PipelineDiagram.h"
#include "sim/Simulator.h"
#include "tests/Latin1.h"

namespace fs = std::filesystem;

namespace {

// The listing as nlohmann::ordered_json wrote it.
std::string ReferenceListing(const Program& program) {
    using Json = nlohmann::ordered_json;
    // ordered_json writes keys in the order they are assigned, so the assignments below fix the
    // layout of the text that is compared.
    Json lines = Json::array();
    for (const auto& [address, record] : program.Lines()) {
        std::string text = record.text;
        // Drops one line feed only; a '\r' before it belongs to the text and shows up escaped.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        Json line;
        line["address"] = address;
        line["word"] = program.WordAt(address);
        // The dump throws on strings that are not valid UTF-8, which a lone byte such as 0xE9 is
        // not, so the text is converted first.
        line["text"] = Latin1ToUtf8(text);
        line["error"] = record.error;
        lines.push_back(std::move(line));
    }
    Json data = Json::object();
    for (const auto& [index, value] : program.Data()) {
        // Only the low 32 bits count: 4294967291 is listed as -5, and a value whose low half is 0
        // is left out like a plain zero.
        const auto low = static_cast<uint32_t>(static_cast<uint64_t>(value));
        if (low != 0) data[std::to_string(index)] = static_cast<int32_t>(low);
    }
    Json errors = Json::array();
    for (int n = 0; n < program.ErrorCount(); ++n) errors.push_back(program.ErrorMessage(n));
    Json listing;
    listing["lines"] = std::move(lines);
    listing["data"] = std::move(data);
    listing["errors"] = std::move(errors);
    std::string escaped;
    for (const char c : listing.dump(-1, ' ', true))
        escaped += c == '\x7f' ? std::string("\\u007f") : std::string(1, c);
    return escaped;
}

// The diagram as nlohmann::json (keys sorted) wrote it.
std::string ReferenceDiagram(const PipelineDiagram& diagram, const Simulator& sim) {
    nlohmann::json rows = nlohmann::json::array();
    const bool simple = diagram.layout() == LayoutKind::Simple;
    for (size_t r = 0; r < diagram.rows().size(); ++r) {
        const DiagramRow& row = diagram.rows()[r];
        nlohmann::json cells = nlohmann::json::array();
        // A bubble a stall inserted has no IF or ID: its cells start in EX.
        for (uint64_t c = row.fetchCycle + (row.bubble ? 2 : 0); c <= diagram.cycle(); ++c) {
            const DiagramCell cell = diagram.CellAt(r, c);
            // A negative stage means the row has no cell in this cycle, and nothing after it is
            // looked at.
            if (cell.stage < 0) break;
            nlohmann::json j = {{"cycle", c}};
            // The single-cycle layout has no stage per cell, so "passes" takes the place of
            // "stage" and of the marks.
            if (simple) {
                j["passes"] = cell.passes;
            } else {
                j["stage"] = StageName(cell.stage);
                if (cell.mark == CellMark::Flushed) j["flushed"] = true;
                if (cell.mark == CellMark::Bubble) j["bubble"] = true;
                if (cell.mark == CellMark::Hazard) {
                    nlohmann::json hazards = nlohmann::json::array();
                    // A hazard in stage 3 has this one reason. In stage 2 the branch reason comes
                    // first, then the register uses in their stored order; the array keeps that
                    // order, so it matters to the comparison.
                    if (cell.stage == 3) hazards.push_back({{"reason", "branch-differs"}});
                    if (cell.stage == 2 && row.hazards.afterTakenBranch)
                        hazards.push_back({{"reason", "after-taken-branch"}, {"branch", row.hazards.branch}});
                    // The stage test is part of the loop condition, so a stage 3 cell lists no
                    // register uses even when the row has some. Only the first count entries of
                    // uses are read.
                    for (uint8_t i = 0; cell.stage == 2 && i < row.hazards.count; ++i) {
                        const RegisterHazard& h = row.hazards.uses[i];
                        hazards.push_back({{"register", h.reg},
                                           {"used", int32_t(h.used)},
                                           {"meant", int32_t(h.meant)},
                                           {"reason", HazardReasonKey(h.reason)}});
                    }
                    j["hazards"] = std::move(hazards);
                }
            }
            cells.push_back(std::move(j));
        }
        // The colour's distance from Stage1, plus one, gives its number: Stage1 itself becomes
        // "stage1". This relies on the stage colours having consecutive values.
        rows.push_back({{"address", row.address},
                        {"text", RowText(row, sim)},
                        {"colour", "stage" + std::to_string(int(row.colour) - int(ColourKey::Stage1) + 1)},
                        {"cells", std::move(cells)}});
    }
    const RunFigures figures = diagram.figures();
    nlohmann::json document = {
        {"layout", LayoutName(diagram.layout())}, {"cycles", diagram.cycle()}, {"rows", std::move(rows)},
        {"completed", figures.completed},         {"stalls", figures.stalls},  {"flushed", figures.flushed}};
    // The key is absent, not 0, when nothing diverged.
    if (diagram.diverged() != 0) document["diverged"] = diagram.diverged();
    return document.dump();
}

// The run line, every piece concatenated as the line reads.
std::string ReferenceStateLine(const Simulator& sim, bool withWires, uint64_t steps) {
    // Indexed by the numeric kind of a stage, so the order has to follow those values; kind 0
    // prints as an empty string.
    static const char* const mnemonics[MnemonicCount] = {"",    "lw",  "sw",  "addi", "beq", "add",
                                                         "sub", "slt", "and", "or",   "nop"};
    // Takes the low 32 bits as a signed number: 4294967293 gives -3.
    auto s32 = [](uint64_t v) { return std::to_string(int32_t(uint32_t(v))); };
    std::string line = std::string("{\"layout\": \"") + LayoutName(sim.layout()) +
                       "\", \"steps\": " + std::to_string(steps) +
                       ", \"pc\": " + std::to_string(sim.pc()->port(PC::Output)->value()) + ", \"stages\": [";
    for (int s = 0; s < 5; ++s) line += std::string(s ? ", \"" : "\"") + mnemonics[int(sim.stageKinds()[s])] + "\"";
    line += "], \"registers\": [";
    // Memory 1 holds the registers, and all 32 are written, zeros included; memory 2 holds the
    // data, where only non-zero words appear.
    for (uint64_t r = 0; r < 32; ++r) line += (r ? ", " : "") + s32(sim.MemoryAt(1)->Read(r));
    line += "], \"data\": {";
    bool first = true;
    sim.MemoryAt(2)->ForEachNonZero([&](uint64_t address, uint64_t value) {
        // A 64-bit value can be non-zero while its low half is 0. It would print as 0, so it is
        // skipped, and first stays as it was to keep the commas right.
        if (uint32_t(value) == 0) return;
        line += (first ? "\"" : ", \"") + std::to_string(address) + "\": " + s32(value);
        first = false;
    });
    line += "}";
    if (withWires) {
        const bool singleCycle = sim.layout() == LayoutKind::Simple;
        // A copy of the view with both options off, so the colours and bold flags don't depend on
        // what is set in the simulator's own view.
        ViewState plain = sim.view();
        plain.options.highlightSingleInstruction = false;
        plain.options.boldDataLines = false;
        const auto registry = sim.components();
        std::unordered_map<const Component*, size_t> indexOf;
        // Lines name components by their place in the registry; emplace keeps the first place
        // should one occur twice.
        for (size_t i = 0; i < registry.size(); ++i) indexOf.emplace(registry[i], i);
        line += ", \"wires\": [";
        bool firstWire = true;
        for (size_t c = 0; c < registry.size(); ++c) {
            const Component& owner = *registry[c];
            for (int p = 0; p < owner.portCount(); ++p) {
                const Link* port = owner.port(p);
                // Each wire is written from its output end, so inputs and empty ports are passed
                // over. The check also makes the cast on the next line valid.
                if (!port || !port->isOutput()) continue;
                const auto* output = static_cast<const OutputLink*>(port);
                const WireColourChoice choice =
                    wireColourKey(plain, sim.stageRing(), port, owner, sim.stageKinds(), singleCycle);
                // Counts from 0 at Stage1, so the third stage colour gives 2 and prints as
                // "stage3"; anything outside 0 to 4 prints as "inactive".
                const int stage = int(choice.key) - int(ColourKey::Stage1);
                const bool inactive = choice.key == ColourKey::InactiveLink;
                const std::string colour =
                    inactive || stage < 0 || stage >= 5 ? "inactive" : "stage" + std::to_string(stage + 1);
                char fade[64];
                // One decimal, and always 1.0 for an inactive wire, whatever fade was chosen.
                std::snprintf(fade, sizeof fade, "%.1f", double(inactive ? 1.0f : choice.fade));
                // The value is read from what drives the wire behind any junctions, 0 if there is
                // nothing. It prints unsigned, unlike registers and data: -3 appears as
                // 4294967293.
                const Link* driver = resolveJunctions(output);
                const std::string value = std::to_string(uint32_t(driver ? driver->value() : 0));
                // An output with three targets gives three entries, alike in source, colour, fade
                // and value; only "to" and "bold" are worked out per target.
                for (const InputLink* target : output->targets()) {
                    const auto found = indexOf.find(target->owner());
                    // A target outside the registry gets the index one past the last.
                    const size_t to = found == indexOf.end() ? registry.size() : found->second;
                    const bool bold = isDataWire(*port, owner, *target->owner()) &&
                                      isBoldSource(plain, sim.stageRing(), owner, singleCycle);
                    line += std::string(firstWire ? "" : ", ") + "{\"from\": [" + std::to_string(c) + ", " +
                            std::to_string(p) + "], \"to\": [" + std::to_string(to) + ", " +
                            std::to_string(target->index()) + "], \"colour\": \"" + colour + "\", \"fade\": " + fade +
                            ", \"bold\": " + (bold ? "true" : "false") + ", \"value\": " + value + "}";
                    firstWire = false;
                }
            }
        }
        line += "]";
    }
    return line + "}\n";
}

std::string ExamplePath(const std::string& name) { return std::string(CORVANE_SOURCE_DIR) + "/examples/" + name; }

std::vector<std::string> Examples() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(std::string(CORVANE_SOURCE_DIR) + "/examples"))
        if (entry.path().extension() == ".def") names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting makes every run take the examples in the same
    // sequence.
    std::sort(names.begin(), names.end());
    return names;
}

// Program texts from pieces of real lines, stray bytes and data sections.
std::string RandomProgram(std::mt19937& random) {
    // A mix of whole instructions, an unfinished one, data headings in two spellings, numbers
    // beyond the signed range and characters that JSON has to escape.
    static const char* const pieces[] = {"add $1, $2, $3",
                                         "lw $8, 4($9)",
                                         "sw $8, -4($9)",
                                         "addi $1, $2, -1",
                                         "beq $2, $1, 3",
                                         "nop",
                                         "slt $4, $5, $6",
                                         "or $1",
                                         "Data:",
                                         "DATA:\r",
                                         "4294967291, ,7",
                                         " 0, 5, -3",
                                         "\"\\\"",
                                         "#",
                                         "\t",
                                         "junk"};
    std::string text;
    const int lines = int(random() % 40);
    for (int l = 0; l < lines; ++l) {
        text += pieces[random() % std::size(pieces)];
        // Up to three bytes of any value, zero and non-ASCII included, follow each piece.
        for (int b = int(random() % 4); b > 0; --b) text += char(random() % 256);
        text += random() % 8 ? "\n" : "\r\n";
    }
    // The second number is 0 about a third of the time, which exercises leaving out zero words.
    if (random() % 2) text += "Data:\n" + std::to_string(random()) + ", " + std::to_string(random() % 3);
    return text;
}

TEST(JsonOutputs, ListingEqualsTheNlohmannListing) {
    // The length 16 is given because the literal contains a zero byte, at which the string would
    // otherwise end.
    std::vector<std::string> texts{"", "nop", std::string("x\xe9\x01\x7f\"\\\0\tq\r\nData:", 16)};
    for (const std::string& name : Examples()) {
        std::ifstream in(ExamplePath(name), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        texts.push_back(all.str());
    }
    // A fixed seed makes a failing text come back on the next run.
    std::mt19937 random(20240611);
    for (int n = 0; n < 300; ++n) texts.push_back(RandomProgram(random));
    for (int n = 0; n < 100; ++n) {
        std::string bytes(random() % 2000, ' ');
        for (char& c : bytes) c = char(random() % 256);
        texts.push_back(bytes);
    }
    for (const std::string& text : texts) {
        // A new scanner and program for each text, so no lines or errors carry over from the one
        // before.
        Scanner scanner;
        Program program(scanner);
        program.Assemble(text);
        ASSERT_EQ(ListingJson(program), ReferenceListing(program)) << "program text: " << text;
    }
}

// Runs each example on each layout for 40 steps, appending a run line with wires and one without
// at every step, then compares the whole file with the references gathered alongside.
TEST(JsonOutputs, DiagramAndRunLinesEqualTheReferences) {
    // The process id keeps test processes running at the same time from sharing the file.
    const std::string stateFile = (fs::temp_directory_path() / ("corvane-json-" + std::to_string(::getpid()))).string();
    int checkedLines = 0;
    for (const std::string& name : Examples()) {
        for (const LayoutKind layout :
             {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard}) {
            Simulator sim;
            // Examples that do not load are skipped; the count at the end makes sure that not all
            // were.
            if (LoadProgramToRun(sim, ExamplePath(name), layout) != 0) continue;
            PipelineDiagram diagram;
            diagram.Sync(sim);
            std::FILE* file = std::fopen(stateFile.c_str(), "w+");
            ASSERT_NE(file, nullptr);
            std::string expected;
            {
                Output out(fileno(file));
                const StateWriter plain(sim, false);
                const StateWriter withWires(sim, true);
                for (uint64_t step = 0; step < 40; ++step) {
                    // Checks the diagram at steps 0, 13, 26 and 39.
                    if (step % 13 == 0) {
                        EXPECT_EQ(DiagramJson(diagram, sim), ReferenceDiagram(diagram, sim)) << name << " " << step;
                    }
                    plain.Append(out, step);
                    withWires.Append(out, step);
                    // Built before sim.Step(), so that it describes the same state the two writers
                    // have just appended, and in the same order: without wires first.
                    expected += ReferenceStateLine(sim, false, step) + ReferenceStateLine(sim, true, step);
                    checkedLines += 2;
                    sim.Step();
                    diagram.Sync(sim);
                }
                // The lines have to be in the file before it is read back below.
                ASSERT_TRUE(out.Flush());
            }
            std::fclose(file);
            std::ifstream in(stateFile, std::ios::binary);
            std::ostringstream written;
            written << in.rdbuf();
            EXPECT_EQ(written.str(), expected) << name << " on layout " << LayoutName(layout);
        }
    }
    fs::remove(stateFile);
    // Each example and layout that loads adds 80 lines, so at least two such pairs must have run.
    EXPECT_GT(checkedLines, 100);
}

}  // namespace
