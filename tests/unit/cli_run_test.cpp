// corvane-run's run mode, driven as a separate process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "RunCorvane.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

using unittest::RunOutcome;

// Each test writes a program into a temporary folder or feeds it through standard input, runs the
// tool there, and checks the exit status, both output streams and the printed JSON. Values are
// compared after parsing, while key order and number spelling are checked on the raw text, since
// parsing loses them. The fixture is built anew for each test, so files written by one are not
// seen by another. Most tests share one short program whose results can be worked out by hand.
class CliRun : public ::testing::Test {
protected:
    // The process starts inside the temporary folder, so tests can name their files without a
    // path. The input reaches the program only when the arguments ask for it with `-`.
    RunOutcome run(const std::string& args, const std::string& input = "") {
        return unittest::RunCorvane(args, {.input = input, .workingFolder = dir.path()});
    }
    // Expects one JSON value on each line. A line that is not JSON, a blank one included, makes
    // parse throw, which fails the test; the newline that ends the text adds no extra entry.
    std::vector<nlohmann::json> lines(const std::string& text) {
        std::vector<nlohmann::json> objects;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) objects.push_back(nlohmann::json::parse(line));
        return objects;
    }
    unittest::TempFolder dir{"corvane-run-test"};
};

// Loads 12, adds -7 and stores 5 at address 4. The pairs of nops give each result time to reach
// the registers before it is read, so the sum is also right on a pipeline without forwarding.
const char* const program =
    "lw $8, 0($0)\n"
    "addi $9, $0, -7\n"
    "nop\n"
    "nop\n"
    "add $10, $8, $9\n"
    "nop\n"
    "nop\n"
    "sw $10, 4($0)\n"
    "Data:\n"
    "12,\n";

}  // namespace

TEST_F(CliRun, PrintsTheStateAsOneJsonLine) {
    const fs::path def = dir.Write("p.def", program);
    // Twelve steps just empty the pipeline: the eighth instruction enters after seven and needs
    // five more to pass all stages. The pc goes on past the program's end, to 12 * 4 = 48.
    RunOutcome r = run("--layout pipelined --steps 12 p.def");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
    EXPECT_EQ(r.out.rfind("{\"layout\": \"pipelined\", \"steps\": 12, \"pc\": 48, \"stages\": [", 0), 0u) << r.out;
    const auto j = nlohmann::json::parse(r.out);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // nlohmann sorts keys; the order on the line is checked through the text.
    size_t last = 0;
    for (const char* key : {"\"layout\"", "\"steps\"", "\"pc\"", "\"stages\"", "\"registers\"", "\"data\""}) {
        const size_t at = r.out.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key << " out of order";
        last = at;
    }
    EXPECT_EQ(keys.size(), 6u);
    EXPECT_EQ(j["registers"].size(), 32u);
    EXPECT_EQ(j["registers"][8], 12);
    EXPECT_EQ(j["registers"][9], -7);
    EXPECT_EQ(j["registers"][10], 5);
    // nlohmann turns a list of pairs that start with a string into an object, so this compares
    // addresses as keys, not nested arrays.
    EXPECT_EQ(j["data"], (nlohmann::json{{"0", 12}, {"4", 5}}));
    EXPECT_EQ(j["stages"], (nlohmann::json{"", "", "", "", ""}));
    EXPECT_EQ(r.out.find("\"4\": 5") > r.out.find("\"0\": 12"), true) << "data keys ascend";
}

TEST_F(CliRun, DefaultsAreSingleCycleAndNoSteps) {
    dir.Write("p.def", program);
    RunOutcome r = run("p.def");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["layout"], "simple");
    EXPECT_EQ(j["steps"], 0);
    EXPECT_EQ(j["pc"], 0);
    // Before any step the first instruction already occupies the first stage, and the data words
    // are already in memory.
    EXPECT_EQ(j["stages"], (nlohmann::json{"lw", "", "", "", ""}));
    EXPECT_EQ(j["data"], (nlohmann::json{{"0", 12}}));
}

TEST_F(CliRun, TraceFollowsEveryStepAndStdinWorks) {
    RunOutcome r = run("--trace --steps 3 --layout forwarding -", program);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto objects = lines(r.out);
    ASSERT_EQ(objects.size(), 4u);
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]["steps"], i);
        // Holds because the program has no branch and nothing stalls in these steps, so each step
        // advances the pc by one instruction.
        EXPECT_EQ(objects[i]["pc"], 4 * i);
    }
    // Instruction k sits in stage 3 - k after three steps: lw (0) in the fourth slot, addi (1) in
    // the third, and the two nops behind them.
    EXPECT_EQ(objects[3]["stages"], (nlohmann::json{"nop", "nop", "addi", "lw", ""}));
}

TEST_F(CliRun, WiresComeInDrawingOrderWithTheirColours) {
    dir.Write("p.def", program);
    RunOutcome r = run("--layout pipelined --steps 2 --wires p.def");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    const auto& wires = j["wires"];
    ASSERT_EQ(wires.size(), 68u);
    // First wire: pc output 1 to node1 (registry index 20) input 0.
    EXPECT_EQ(wires[0]["from"], (nlohmann::json{0, 1}));
    EXPECT_EQ(wires[0]["to"], (nlohmann::json{20, 0}));
    int previousComponent = -1, previousPort = -1;
    for (const auto& w : wires) {
        const int c = w["from"][0], p = w["from"][1];
        // Wires are ordered by source component, then by port. Equal ports are allowed because one
        // output can feed several wires, and the start values of -1 let the first wire pass.
        EXPECT_TRUE(c > previousComponent || (c == previousComponent && p >= previousPort));
        previousComponent = c;
        previousPort = p;
        const std::string colour = w["colour"];
        EXPECT_TRUE(colour == "inactive" || (colour.size() == 6 && colour.rfind("stage", 0) == 0)) << colour;
        if (colour == "inactive") {
            EXPECT_EQ(w["fade"], 1.0);
        }
    }
    // Once parsed, 1 and 1.0 compare equal, so the decimal can only be checked in the text.
    EXPECT_NE(r.out.find("\"fade\": 1.0,"), std::string::npos) << "fade is printed with one decimal";
    // After two steps rotation is 3: the lw in EX (stage 2) sits in slot (10 - 3 - 2) mod 5 = 0.
    for (const auto& w : wires)
        if (w["from"] == nlohmann::json{10, 3}) {  // alu Result -> exMem
            // Slots count from 0 but colour names from 1, so slot 0 is stage1.
            EXPECT_EQ(w["colour"], "stage1");
            EXPECT_EQ(w["bold"], true);
        }
}

// The reference clock defines the engine: a run on it prints the same, byte for byte,
// on every layout, with a taken branch and a load-use stall among the steps.
TEST_F(CliRun, TheReferenceClockPrintsWhatTheEngineDoes) {
    // The first beq compares a register with itself and so is taken, skipping the addi. The last
    // one, at index 5, goes to 5 + 1 - 6 = 0, so the program loops and the 40 steps meet the
    // branch and the load followed by its use repeatedly.
    dir.Write("p.def",
              "lw $1, 0($0)\nadd $2, $1, $1\nbeq $2, $2, 1\naddi $3, $0, 3\nsw $2, 4($0)\nbeq $0, $0, -6\n"
              "Data:\n5,\n");
    for (const char* layout : {"simple", "pipelined", "forwarding", "hazard"}) {
        SCOPED_TRACE(layout);
        const std::string args = std::string("--layout ") + layout + " --steps 40 --trace --wires p.def";
        const RunOutcome engine = run(args);
        const RunOutcome reference = run("--reference " + args);
        ASSERT_EQ(engine.status, 0) << engine.err;
        ASSERT_EQ(reference.status, 0) << reference.err;
        // Two equally short outputs would also match, so the length is pinned first: the starting
        // state plus 40 steps.
        EXPECT_EQ(lines(reference.out).size(), 41u);
        EXPECT_EQ(reference.out, engine.out);
    }
    EXPECT_EQ(run("--reference=yes p.def").status, 1) << "a flag takes no value";
}

TEST_F(CliRun, BadCommandLinesAndFilesExitOne) {
    dir.Write("p.def", program);
    // p.def exists, so the cases that name it fail because of their arguments. The others cover no
    // file at all, an option without its value, a missing file and a folder given as the program.
    const std::vector<std::string> bad{"",
                                       "--layout",
                                       "--layout diagonal p.def",
                                       "--steps -1 p.def",
                                       "--steps many p.def",
                                       "--colour p.def",
                                       "p.def p.def",
                                       "missing.def",
                                       "."};
    for (const std::string& args : bad) {
        SCOPED_TRACE(args);
        RunOutcome r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
}

TEST_F(CliRun, AssemblyErrorsExitTwoWithMessagesOnly) {
    // One mistake on each of two lines: a missing third operand and a missing opening bracket.
    // Both messages are expected, in source order, so assembly must carry on after the first
    // error.
    dir.Write("bad.def", "add $1, $2\nlw $1, 4$2)\nData:\n");
    RunOutcome r = run("--steps 5 bad.def");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "',' is required.\n'(' is required.\n");

    // An empty file can be read, so it counts as an assembly error with status 2, unlike a missing
    // file, which gives 1.
    dir.Write("empty.def", "");
    r = run("empty.def");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "'Data' label is required.\n");
}
