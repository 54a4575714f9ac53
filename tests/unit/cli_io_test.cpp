// corvane-run's input and output: wire values, the source size limit, failed writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "RunCorvane.h"
#include "TempFolder.h"
#include "asm/Scanner.h"

namespace {

using unittest::RunOutcome;
using unittest::ShellQuote;

// Each test gets its own temporary folder, and run() starts the program inside it, so sources can
// be named by bare file names such as p.def.
class CliIo : public ::testing::Test {
protected:
    // The setup is taken by value and its working folder is always overwritten; callers use it
    // only for input, output or environment.
    RunOutcome run(const std::string& args, unittest::RunSetup setup = {}) {
        setup.workingFolder = dir.path();
        return unittest::RunCorvane(args, setup);
    }
    // Expects one JSON document per line. A line that does not parse throws, which fails the test.
    static std::vector<nlohmann::json> lines(const std::string& text) {
        std::vector<nlohmann::json> objects;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) objects.push_back(nlohmann::json::parse(line));
        return objects;
    }
    unittest::TempFolder dir{"corvane-io-test"};
};

// The negative immediate gives the wire test a value whose sign extension matters. The beq
// compares $0 with itself, so it is taken each time it runs.
const char* const program =
    "lw $8, 0($0)\n"
    "addi $9, $0, -7\n"
    "add $10, $8, $9\n"
    "sw $10, 4($0)\n"
    "beq $0, $0, -5\n"
    "Data:\n"
    "12,\n";

// A source of exactly size bytes: a program padded with blanks.
std::string sourceOfSize(size_t size) {
    // The data section comes last, so the padding falls after its only item and leaves the
    // program's meaning alone. The text itself is 22 bytes; a smaller size would cut it short.
    std::string text = "addi $1, $0, 3\nData: 4";
    text.resize(size, ' ');
    return text;
}

// Checks the raw text of each line for its form and the parsed objects for their values, since
// parsing loses key order and number formatting.
TEST_F(CliIo, EveryWireEndsWithTheValueItsSourceCarries) {
    dir.Write("p.def", program);
    for (const char* layout : {"simple", "pipelined", "forwarding"}) {
        SCOPED_TRACE(layout);
        const RunOutcome r = run(std::string("--trace --wires --steps 12 --layout ") + layout + " p.def");
        ASSERT_EQ(r.status, 0) << r.err;
        // "value" comes last, after "bold", in every wire.
        const std::regex wire(
            R"(\{"from": \[\d+, \d+\], "to": \[\d+, \d+\], "colour": "\w+", "fade": \d\.\d, "bold": (true|false), "value": \d+\})");
        const auto objects = lines(r.out);
        // The trace holds the starting state as well as one line per step: 12 + 1.
        ASSERT_EQ(objects.size(), 13u);
        // Reads the same output a second time as plain text, one line for each parsed state, so
        // line and state stay in step.
        std::istringstream text(r.out);
        std::string line;
        for (const auto& state : objects) {
            std::getline(text, line);
            const auto& wires = state["wires"];
            ASSERT_FALSE(wires.empty());
            // Counting the matches and comparing with the parsed number of wires shows that no
            // wire departs from the expected form.
            const auto count =
                std::distance(std::sregex_iterator(line.begin(), line.end(), wire), std::sregex_iterator());
            EXPECT_EQ(size_t(count), wires.size()) << line;
            // Port 1 of component 0 is the PC's output: its wires carry the PC, and so do the
            // outputs of the junction it feeds.
            std::map<int, uint64_t> junctionFedByPc;
            for (const auto& w : wires) {
                ASSERT_TRUE(w["value"].is_number_unsigned());
                EXPECT_LE(w["value"].get<uint64_t>(), 0xFFFFFFFFu);
                if (w["from"] == nlohmann::json{0, 1}) {
                    EXPECT_EQ(w["value"], state["pc"]);
                    // Keyed by the component the wire leads to, so several wires into the same
                    // component count once; the check below then demands a single one.
                    junctionFedByPc[w["to"][0].get<int>()] = state["pc"].get<uint64_t>();
                }
            }
            ASSERT_EQ(junctionFedByPc.size(), 1u);
            // A second pass, made once the junction is known, so the check does not depend on the
            // order in which the wires are listed.
            for (const auto& w : wires) {
                if (junctionFedByPc.count(w["from"][0].get<int>())) {
                    EXPECT_EQ(w["value"], state["pc"]) << w;
                }
            }
        }
        // The sign-extended -7 of the addi travels as its low 32 bits at some point.
        EXPECT_NE(r.out.find("\"value\": 4294967289}"), std::string::npos);
    }
}

TEST_F(CliIo, SourcesBeyondTheSizeLimitAreRefusedInBothModes) {
    // The two sizes sit on either side of the limit: exactly MaxSourceBytes is accepted, one byte
    // more is refused.
    const std::string fits = sourceOfSize(MaxSourceBytes);
    const std::string tooLarge = sourceOfSize(MaxSourceBytes + 1);
    dir.Write("fits.def", fits);
    dir.Write("large.def", tooLarge);
    // An args text ending in "-" reads the source from standard input, which input then supplies;
    // nullopt means the source is a file.
    struct Case {
        std::string args;
        std::optional<std::string> input;
        int status;
    };
    const std::vector<Case> cases{
        {"--listing fits.def", std::nullopt, 0},
        {"--steps 2 fits.def", std::nullopt, 0},
        {"--listing -", fits, 0},
        {"--steps 2 -", fits, 0},
        {"--listing large.def", std::nullopt, 1},
        {"--steps 2 large.def", std::nullopt, 1},
        {"--listing -", tooLarge, 1},
        {"--steps 2 -", tooLarge, 1},
        {"--diagram large.def", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args + (c.input ? " with standard input" : ""));
        const RunOutcome r = run(c.args, {.input = c.input});
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 0) {
            const auto j = nlohmann::json::parse(r.out);
            // A listing must have an empty error array and a run all 32 registers. The rfind with
            // position 0 tests whether args begins with --listing.
            EXPECT_EQ(c.args.rfind("--listing", 0) == 0 ? j["errors"].size() : j["registers"].size(),
                      c.args.rfind("--listing", 0) == 0 ? 0u : 32u);
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find("larger than " + std::to_string(MaxSourceBytes) + " bytes"), std::string::npos)
                << r.err;
            // One line break means one message: the refusal is not followed by further errors
            // about the same source.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
}

// Covers a name that does not exist and a folder given in place of a file, in listing, run and
// diagram mode alike. The reasons are the system's own error texts.
TEST_F(CliIo, UnreadableSourcesNameTheReason) {
    for (const char* mode : {"--listing ", "", "--diagram "}) {
        SCOPED_TRACE(mode);
        RunOutcome r = run(std::string(mode) + "missing.def");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("cannot read 'missing.def': No such file or directory"), std::string::npos) << r.err;
        r = run(std::string(mode) + ShellQuote(dir.path().string()));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Is a directory"), std::string::npos) << r.err;
    }
}

// On Linux every write to /dev/full fails for lack of space. The list mixes short outputs with a
// 2000-step trace, so both small and large amounts of text have to report the failure.
TEST_F(CliIo, AFullDiskFailsEveryModeWithItsReason) {
    dir.Write("p.def", program);
    dir.Write("bad.def", "add $1\nData:\n");
    for (const char* args : {"--help", "--listing p.def", "--listing bad.def", "p.def", "--steps 3 --wires p.def",
                             "--trace --wires --steps 2000 p.def", "--diagram p.def", "--diagram --json p.def"}) {
        SCOPED_TRACE(args);
        const RunOutcome r = run(args, {.output = "/dev/full"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "corvane-run: cannot write standard output: No space left on device\n");
    }
    // Assembly errors are reported before anything is written, and keep their status.
    EXPECT_EQ(run("bad.def", {.output = "/dev/full"}).status, 2);
}

TEST_F(CliIo, ALongDataSectionIsListedWholeAndInOrder) {
    // Every third item zero: those are left out, the rest keep their numeric order.
    std::string text = "nop\nData:";
    std::vector<std::pair<std::string, int32_t>> expected;
    for (int i = 0; i < 30000; ++i) {
        // The values run 0, -1, 2, 0, 4, -5 and so on: zero for multiples of three, otherwise
        // negative for odd i and positive for even i.
        const int32_t value = i % 3 == 0 ? 0 : (i % 2 ? -i : i);
        text += ' ';
        text += std::to_string(value);
        text += ',';
        if (value != 0) expected.emplace_back(std::to_string(i), value);
    }
    dir.Write("long.def", text);
    const RunOutcome r = run("--listing long.def");
    ASSERT_EQ(r.status, 0) << r.err;
    // ordered_json keeps the keys as they stand in the text. Plain nlohmann::json would sort them
    // as strings, with "10" before "2", and hide a wrong order.
    const auto listing = nlohmann::ordered_json::parse(r.out);
    const auto& data = listing["data"];
    // Has to hold before the loop, which uses n to index expected without a check of its own.
    ASSERT_EQ(data.size(), expected.size());
    size_t n = 0;
    for (auto it = data.begin(); it != data.end(); ++it, ++n) {
        EXPECT_EQ(it.key(), expected[n].first);
        EXPECT_EQ(it.value(), expected[n].second);
    }
}

// An address space too small for the listing of a large source: the runner ends with a
// message and status 1, not an abort. (A sanitizer's runtime cannot start in so little.)
TEST_F(CliIo, RunningOutOfMemoryExitsOneWithAMessage) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers reserve more address space than the limit allows";
#endif
    // Each round adds 28 bytes and the loop ends at MaxSourceBytes - 64 or more, so with the data
    // header the source is at least 31 bytes below the limit and is not refused for its size.
    std::string text;
    while (text.size() < MaxSourceBytes - 64) text += "lw $8, 4($9)\nadd $1, $2, $3\n";
    dir.Write("large.def", text + "Data:\n");
    // prlimit caps the address space at 40,000,000 bytes for this one run only.
    const RunOutcome r = run("--listing large.def", {.environment = "prlimit --as=40000000"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "corvane-run: out of memory\n");
    // The same file without the cap succeeds, so the failure above comes from the memory limit and
    // not from the source.
    EXPECT_EQ(run("--listing large.def").status, 0) << "with memory enough it lists";
}

}  // namespace
