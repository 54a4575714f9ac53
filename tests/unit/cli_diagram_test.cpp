// corvane-run --diagram, driven as a separate process.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "RunCorvane.h"
#include "cli/Diagram.h"

namespace {

// Checks the pipeline diagram as fixed-width text and as JSON, together with its hazard marks,
// totals, exit statuses and error messages. Most tests quote the path of an example program for
// the shell, run the program, and look at the exit status before they compare or parse what it
// printed. The last test calls the column and header functions directly, so it can ask for over a
// million cycles without simulating them. The tests share no state.
std::string source(const std::string& relative) { return std::string(CORVANE_SOURCE_DIR) + "/" + relative; }

// Reads in binary, so the comparison is byte for byte. A file that cannot be opened gives an empty
// string rather than an error.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// The handout form: fixed-width columns, the two discarded instructions marked
// in the cycle the branch drops them and as bubbles after.
TEST(CliDiagram, TextMatchesTheHandout) {
    const auto outcome = unittest::RunCorvane("--diagram --layout forwarding --steps 12 " +
                                              unittest::ShellQuote(source("examples/branch-flush.def")));
    // On failure the runner's own error text joins the message.
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, read(source("tests/unit/expected/branch-flush-forwarding.diagram")));
    EXPECT_EQ(outcome.err, "");
}

// Follows one discarded instruction through its cells, then checks how the simple layout counts
// cycles.
TEST(CliDiagram, JsonCarriesTheSameRowsAndMarks) {
    const std::string file = unittest::ShellQuote(source("examples/branch-flush.def"));
    // Here --diagram comes after the other options, while most runs put it first; both orders have
    // to work.
    const auto outcome = unittest::RunCorvane("--layout pipelined --steps 12 --json --diagram " + file);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto j = nlohmann::json::parse(outcome.out);
    EXPECT_EQ(j["layout"], "pipelined");
    // The state before the first step is cycle 1, so 12 steps show 13 cycles.
    EXPECT_EQ(j["cycles"], 13);
    EXPECT_EQ(j["completed"], 6);
    EXPECT_EQ(j["stalls"], 0);
    EXPECT_EQ(j["flushed"], 2);
    // Discarded instructions keep their rows: 6 completed and 2 flushed make 8.
    ASSERT_EQ(j["rows"].size(), 8u);
    // Rows stand in fetch order, so row 5 is the instruction at 5 * 4 = 20, fetched in cycle 6.
    const auto& discarded = j["rows"][5];
    EXPECT_EQ(discarded["address"], 20);
    EXPECT_EQ(discarded["text"], "ADDI $3, $0, 3");
    ASSERT_EQ(discarded["cells"].size(), 5u);
    // Whole cells are compared, so an unexpected extra key, such as a flushed mark on the fetch,
    // fails as well.
    EXPECT_EQ(discarded["cells"][0], nlohmann::json({{"cycle", 6}, {"stage", "IF"}}));
    EXPECT_EQ(discarded["cells"][1], nlohmann::json({{"cycle", 7}, {"stage", "ID"}, {"flushed", true}}));
    EXPECT_EQ(discarded["cells"][2], nlohmann::json({{"cycle", 8}, {"stage", "EX"}, {"bubble", true}}));
    EXPECT_EQ(j["rows"][7]["cells"].size(), 5u) << "the branch target runs to WB";
    // Colours go round the five stage colours in fetch order.
    for (size_t r = 0; r < j["rows"].size(); ++r)
        EXPECT_EQ(j["rows"][r]["colour"], "stage" + std::to_string(r % 5 + 1)) << r;

    // In the simple layout a step is one pass and an instruction takes seven. With the starting
    // state, 16 steps show 17 passes: 7 + 7 + 3, hence three rows with the last one unfinished.
    const auto simple = unittest::RunCorvane("--diagram --json --layout simple --steps 16 " + file);
    ASSERT_EQ(simple.status, 0) << simple.err;
    const auto s = nlohmann::json::parse(simple.out);
    EXPECT_EQ(s["cycles"], 3);
    ASSERT_EQ(s["rows"].size(), 3u);
    EXPECT_EQ(s["rows"][1]["cells"], nlohmann::json::parse(R"([{"cycle": 2, "passes": 7}])"));
    EXPECT_EQ(s["rows"][2]["cells"], nlohmann::json::parse(R"([{"cycle": 3, "passes": 3}])"));
}

// The load-use example: the wrong value marked in its cell, listed with both values under
// the legend, and in the JSON; the figures on the last line and as keys.
TEST(CliDiagram, WrongRegisterValuesAreMarkedAndListed) {
    const std::string file = unittest::ShellQuote(source("examples/load-use.def"));
    const auto text = unittest::RunCorvane("--diagram --layout forwarding --steps 9 " + file);
    ASSERT_EQ(text.status, 0) << text.err;
    // The newlines at both ends make this match a whole row, so a stray mark in another cell of it
    // would fail.
    EXPECT_NE(text.out.find("\n     4  ADD $2, $1, $1        IF    ID    EX!   MEM   WB\n"), std::string::npos)
        << text.out;
    // The CPI is cycles over completed instructions: 10 / 6 = 1.67.
    const std::string tail =
        "X*: discarded in this cycle by a taken branch (IF/ID reset); (X): bubble\n"
        "X!: departs from the program as the single-cycle layout runs it:\n"
        "  cycle 4: ADD $2, $1, $1 uses $1 = 8, but the program meant 7 (load-use hazard)\n"
        "Cycles: 10   Completed: 6   CPI: 1.67   Stalls: 0   Flushed: 0\n";
    ASSERT_GE(text.out.size(), tail.size());
    EXPECT_EQ(text.out.substr(text.out.size() - tail.size()), tail);

    // The same instruction goes wrong differently here: the forwarding layout used 8 for $1, while
    // this one reads 0 because the loaded 7 has not been written back yet.
    const auto json = unittest::RunCorvane("--diagram --json --layout pipelined --steps 9 " + file);
    ASSERT_EQ(json.status, 0) << json.err;
    const auto j = nlohmann::json::parse(json.out);
    EXPECT_EQ(j["rows"][1]["cells"][2], nlohmann::json::parse(R"({"cycle": 4, "stage": "EX", "hazards":
        [{"register": 1, "used": 0, "meant": 7, "reason": "not-written-back"}]})"));
    EXPECT_EQ(j["rows"][4]["cells"][2]["hazards"][0]["register"], 3);
    // Rows 1 and 4 hold the hazards checked above; these others must carry no hazards key at all,
    // not even an empty list.
    for (size_t r : {0u, 2u, 3u, 5u})
        for (const auto& cell : j["rows"][r]["cells"]) EXPECT_FALSE(cell.contains("hazards")) << r;
    EXPECT_EQ(j["completed"], 6);

    // This layout is the reference for the marks, so no exclamation mark may appear, not even in
    // the legend. Two instructions completed in three cycles give the CPI of 1.50.
    const auto simple = unittest::RunCorvane("--diagram --layout simple --steps 16 " + file);
    EXPECT_EQ(simple.out.find('!'), std::string::npos) << simple.out;
    EXPECT_NE(simple.out.find("\nCycles: 3   Completed: 2   CPI: 1.50   Stalls: 0   Flushed: 0\n"), std::string::npos);
}

// Status 1 covers a bad command line, including a file that cannot be read; status 2 covers a
// program that was read but has errors.
TEST(CliDiagram, BadCommandLinesExitOneAndErrorsTwo) {
    const std::string file = unittest::ShellQuote(source("examples/branch-flush.def"));
    // Each message is only a part of what standard error must contain. 1001 is the first step
    // count past the text limit.
    const std::pair<std::string, const char*> bad[] = {
        {"--diagram", "no FILE given"},
        {"--diagram --layout round " + file, "unknown layout 'round'"},
        {"--diagram --steps -3 " + file, "--steps needs a whole number"},
        {"--diagram --steps 1001 " + file, "at most 1000 steps"},
        {"--diagram --wires " + file, "unknown option '--wires'"},
        {"--diagram /nonexistent/x.def", "cannot read"},
    };
    for (const auto& [args, message] : bad) {
        const auto outcome = unittest::RunCorvane(args);
        EXPECT_EQ(outcome.status, 1) << args;
        EXPECT_NE(outcome.err.find(message), std::string::npos) << args << ": " << outcome.err;
        EXPECT_EQ(outcome.out, "") << args;
    }
    // Without the text's size limit, JSON runs any length in linear time.
    EXPECT_EQ(unittest::RunCorvane("--diagram --json --steps 5000 " + file).status, 0);

    // The folder is removed when dir goes out of scope, so it has to outlive the run that reads
    // the file.
    unittest::TempFolder dir("corvane-diagram-test");
    const auto broken =
        unittest::RunCorvane("--diagram " + unittest::ShellQuote(dir.Write("bad.def", "lw $1\nData:\n").string()));
    EXPECT_EQ(broken.status, 2);
    EXPECT_EQ(broken.out, "");
}

// The cycle numbers stand one per column, evenly spaced and never run together, however
// many there are; up to 99,999 the columns are six wide as they always were.
TEST(CliDiagram, CycleNumbersStayApartAtAnyCount) {
    // 99999 and 100000 lie on either side of the point where a number would fill a column six wide
    // and touch its neighbour.
    for (const uint64_t cycles : {13ull, 99999ull, 100000ull, 1234567ull}) {
        SCOPED_TRACE(cycles);
        const std::string header = DiagramTextHeader(DiagramTextColumns(14, cycles));
        const std::string start = "  addr  instruction     ";
        ASSERT_EQ(header.rfind(start, 0), 0u);
        uint64_t expected = 1;
        // A spacing of 0 means not measured yet: the distance from the start of 1 to the start of
        // 2 sets it, and every later pair must match.
        size_t spacing = 0, at = start.size();
        while (at < header.size()) {
            const size_t end = std::min(header.find(' ', at), header.size());
            ASSERT_EQ(header.substr(at, end - at), std::to_string(expected)) << "at column " << at;
            const size_t next = header.find_first_not_of(' ', end);
            // Leaving before the increment keeps expected at the last number read, which must
            // equal the cycle count.
            if (next == std::string::npos) break;
            if (spacing == 0) spacing = next - at;
            ASSERT_EQ(next - at, spacing) << "after cycle " << expected;
            at = next;
            ++expected;
        }
        EXPECT_EQ(expected, cycles);
        if (cycles <= 99999) {
            EXPECT_EQ(spacing, 6u);
        }
    }
}
