// corvane-run --questions, driven as a separate process: text and JSON shapes, the wire each
// number answer names read back from --trace --wires, the seed's pick, bad command lines.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunCorvane.h"

namespace {

// Runs the tool twice on the same program and holds what it says in one mode against what it
// prints in another, so few expected values are written out by hand. A question is put ahead of a
// step and its answer is read from the state after that step, which pairs question line s with
// trace line s + 1. Seeded output is checked against the unseeded output in the same way. Failing
// command lines are judged by exit status and by which stream carries text.
std::string source(const std::string& relative) {
    // RunCorvane takes its arguments as one string, so the path is quoted to stay a single
    // argument even when the source folder's name has spaces. CORVANE_SOURCE_DIR has to come from
    // the build as a string literal.
    return unittest::ShellQuote(std::string(CORVANE_SOURCE_DIR) + "/" + relative);
}

}  // namespace

// One list per step; every number answer is the value --trace --wires shows on its wire after that step.
TEST(CliQuestions, JsonNamesTheWireThatShowsTheAnswer) {
    for (const char* layout : {"simple", "pipelined", "forwarding", "hazard"}) {
        SCOPED_TRACE(layout);
        const std::string args = std::string("--layout ") + layout + " --steps 16 " + source("examples/hazards.def");
        const auto asked = unittest::RunCorvane("--questions --json " + args);
        ASSERT_EQ(asked.status, 0) << asked.err;
        EXPECT_EQ(asked.err, "");
        const auto traced = unittest::RunCorvane("--trace --wires " + args);
        ASSERT_EQ(traced.status, 0) << traced.err;
        const std::vector<std::string> steps = unittest::LinesOf(asked.out), states = unittest::LinesOf(traced.out);
        ASSERT_EQ(steps.size(), 16u);
        ASSERT_EQ(states.size(), 17u);
        int numbers = 0;
        for (size_t s = 0; s < steps.size(); ++s) {
            const auto list = nlohmann::json::parse(steps[s]);
            ASSERT_TRUE(list.is_array());
            const auto state = nlohmann::json::parse(states[s + 1]);
            ASSERT_EQ(state["steps"], s + 1);
            for (const auto& q : list) {
                // A closed set of keys: a new field in the JSON fails here until it is added to
                // the list.
                const std::set<std::string> allowed{"step", "kind", "ask", "answer", "choices", "wire"};
                for (const auto& [key, value] : q.items()) EXPECT_TRUE(allowed.count(key)) << key;
                EXPECT_EQ(q["step"], s + 1);
                ASSERT_TRUE(q["kind"].is_string() && q["ask"].is_string() && q["answer"].is_string());
                // A question either offers choices or names a wire, not both. With choices there
                // is no value to look up, so it is enough that the answer is one of those offered.
                if (q.contains("choices")) {
                    EXPECT_FALSE(q.contains("wire"));
                    bool found = false;
                    for (const auto& c : q["choices"]) found |= c == q["answer"];
                    EXPECT_TRUE(found) << q.dump();
                    continue;
                }
                ASSERT_TRUE(q.contains("wire")) << q.dump();
                const auto from = q["wire"]["from"];
                ASSERT_EQ(from.size(), 2u);
                bool seen = false;
                // A wire is identified by its source, a pair of component and port. Several wires
                // may leave one output, so the first match settles the value and ends the search.
                for (const auto& wire : state["wires"]) {
                    if (wire["from"] != from) continue;
                    seen = true;
                    // Reading the 32 bits as unsigned keeps the pattern, and the cast below gives
                    // it a sign. A wire value of 4294967289 must therefore be answered as "-7",
                    // while a next-pc answer keeps the unsigned form.
                    const auto value = wire["value"].get<uint32_t>();
                    // corvane.conf is absent here: decimal, signed except an address.
                    const std::string expected =
                        q["kind"] == "next-pc" ? std::to_string(value) : std::to_string(int32_t(value));
                    EXPECT_EQ(q["answer"], expected) << q.dump();
                    break;
                }
                // Without this check, a question naming a wire that the trace does not have would
                // pass unnoticed, since the comparison above would not run.
                EXPECT_TRUE(seen) << q.dump();
                ++numbers;
            }
        }
        // Keeps the loop from passing on choice questions alone: each layout must yield at least
        // three number answers over the 16 steps.
        EXPECT_GT(numbers, 2);
    }
}

// The text: a heading per step, the kind and question, the choices, the answer below.
TEST(CliQuestions, TextAndSeedPickOneQuestionPerStep) {
    const std::string file = source("examples/load-use.def");
    const auto all = unittest::RunCorvane("--questions --layout hazard --steps 3 " + file);
    ASSERT_EQ(all.status, 0) << all.err;
    const std::vector<std::string> lines = unittest::LinesOf(all.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "step 1");
    // Step 3: the load reads word 8, which holds 7, while ADD waits: a stall.
    const std::string text = all.out;
    EXPECT_NE(text.find("  load-word: Which data word will `LW $1, 8($0)` read from the data memory in the next step?\n"
                        "    answer: 7\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  stall: Will the hazard unit hold IF and ID (a load-use stall) in the next step? (yes / no)\n"
                        "    answer: yes\n"),
              std::string::npos)
        << text;

    // The two seeded runs differ only in how the option is spelled, so equal output shows both
    // that `--seed 7` and `--seed=7` mean the same and that a seed's pick is repeatable.
    const auto once = unittest::RunCorvane("--questions --json --seed 7 --layout hazard --steps 12 " + file);
    const auto again = unittest::RunCorvane("--questions --json --seed=7 --layout hazard --steps 12 " + file);
    const auto every = unittest::RunCorvane("--questions --json --layout hazard --steps 12 " + file);
    ASSERT_EQ(once.status, 0) << once.err;
    EXPECT_EQ(once.out, again.out);
    const std::vector<std::string> picked = unittest::LinesOf(once.out), possible = unittest::LinesOf(every.out);
    ASSERT_EQ(picked.size(), 12u);
    for (size_t s = 0; s < picked.size(); ++s) {
        const auto one = nlohmann::json::parse(picked[s]);
        const auto any = nlohmann::json::parse(possible[s]);
        // A seed narrows a step's list to one question, but a step with nothing to ask still
        // prints an empty list. The lines therefore stay aligned with the steps.
        ASSERT_EQ(one.size(), any.empty() ? 0u : 1u);
        if (one.empty()) continue;
        bool among = false;
        // Whole objects are compared, so the picked question must match an unseeded one in every
        // field, not just in its wording.
        for (const auto& q : any) among |= q == one[0];
        EXPECT_TRUE(among) << picked[s];
    }
}

TEST(CliQuestions, BadCommandLinesSayWhyOnOneLine) {
    const std::string file = source("examples/load-use.def");
    // The last element is wrapped in std::string because a braced list in a range-for needs
    // elements of one type, and the others are already strings through `+ file`. In the second
    // case the path stands where the seed's number belongs.
    for (const std::string& args : {"--questions --seed x " + file, "--questions --seed " + file,
                                    "--questions --steps -1 " + file, "--questions --layout wide " + file,
                                    "--questions --bogus " + file, std::string("--questions /nonexistent/file.def")}) {
        SCOPED_TRACE(args);
        const auto outcome = unittest::RunCorvane(args);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        ASSERT_FALSE(outcome.err.empty());
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(outcome.err.rfind("corvane-run: ", 0), 0u) << outcome.err;
    }
    // Here the command line is fine and the program, read from standard input, is not: ADD lacks
    // its third operand. That gives status 2 instead of 1.
    const auto broken = unittest::RunCorvane("--questions -", {.input = std::string("ADD $1, $2\n")});
    EXPECT_EQ(broken.status, 2);
    EXPECT_EQ(broken.out, "");
}
