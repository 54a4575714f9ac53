// corvane-run --explain, driven as a separate process: the sentences per cycle as text and JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "RunCorvane.h"
#include "TempFolder.h"

namespace {

std::string source(const std::string& relative) { return std::string(CORVANE_SOURCE_DIR) + "/" + relative; }

const char* const StageNames[5] = {"IF", "ID", "EX", "MEM", "WB"};

}  // namespace

// A heading per cycle, then the five stages indented, a blank line between cycles.
TEST(CliExplain, TextGivesFiveLinesPerCycle) {
    const auto outcome = unittest::RunCorvane("--explain --layout hazard --steps 4 " +
                                              unittest::ShellQuote(source("examples/hazards.def")));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const std::vector<std::string> lines = unittest::LinesOf(outcome.out);
    ASSERT_EQ(lines.size(), 5u * 6 + 4);
    for (size_t c = 0; c < 5; ++c) {
        const size_t at = c * 7;
        EXPECT_EQ(lines[at], "cycle " + std::to_string(c + 1));
        for (size_t s = 0; s < 5; ++s)
            EXPECT_EQ(lines[at + 1 + s].rfind(std::string("  ") + StageNames[s] + ": ", 0), 0u);
        if (c < 4) {
            EXPECT_EQ(lines[at + 6], "");
        }
    }
    // Cycle 3: LW $1 in EX, ADD $2, $1, $1 held in ID.
    EXPECT_EQ(lines[14 + 3], "  EX: ALU adds 0 + 8 = 8 for the data address");
    // Cycle 5: the loaded 5 forwarded to both operands.
    EXPECT_EQ(lines[28 + 3], "  EX: ALU adds 5 + 5 = 10 (operands A and B forwarded from MEM/WB)");
    EXPECT_EQ(lines[28 + 5], "  WB: writes 5 into $1");
}

// One JSON line per step: the layout, the steps taken and the five {"stage", "text"}.
TEST(CliExplain, JsonGivesOneLinePerStep) {
    const auto outcome = unittest::RunCorvane("--explain --json --layout simple --steps 8 " +
                                              unittest::ShellQuote(source("examples/hazards.def")));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<std::string> lines = unittest::LinesOf(outcome.out);
    ASSERT_EQ(lines.size(), 9u);
    for (size_t step = 0; step < lines.size(); ++step) {
        const auto j = nlohmann::json::parse(lines[step]);
        ASSERT_EQ(j.size(), 3u) << lines[step];
        EXPECT_EQ(j["layout"], "simple");
        EXPECT_EQ(j["steps"], step);
        ASSERT_EQ(j["explain"].size(), 5u);
        for (size_t s = 0; s < 5; ++s) {
            EXPECT_EQ(j["explain"][s].size(), 2u);
            EXPECT_EQ(j["explain"][s]["stage"], StageNames[s]);
            EXPECT_TRUE(j["explain"][s]["text"].is_string());
        }
    }
    // Pass 7 of the first instruction: LW writes the loaded word; pass 1 of the next, only the PC.
    EXPECT_EQ(nlohmann::json::parse(lines[6])["explain"][4]["text"], "writes 5 into $1");
    EXPECT_EQ(nlohmann::json::parse(lines[7])["explain"][0]["text"],
              "the PC sends address 4 to the instruction memory");
}

// The numbers follow corvane.conf's number format, as the window shows them.
TEST(CliExplain, NumbersInTheSettingsNumberFormat) {
    const unittest::TempFolder folder("corvane-explain");
    folder.Write("corvane.conf", "binaryformat: 0;\ndecimalformat: 0;\nhexadecimalformat: 1;\n");
    unittest::RunSetup setup;
    setup.workingFolder = folder.path();
    const auto outcome = unittest::RunCorvane(
        "--explain --layout hazard --steps 7 " + unittest::ShellQuote(source("examples/hazards.def")), setup);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("  MEM: BEQ is taken: the PC jumps to address 1C, and the three instructions behind "
                               "it are discarded\n"),
              std::string::npos)
        << outcome.out;
}

TEST(CliExplain, BadCommandLinesExitOne) {
    const auto missing = unittest::RunCorvane("--explain --steps");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("usage: corvane-run --explain"), std::string::npos) << missing.err;
    const auto errors = unittest::RunCorvane("--explain -", {.input = std::string("FOO $1\nData:\n")});
    EXPECT_EQ(errors.status, 2);
    EXPECT_EQ(errors.out, "");
}
