// corvane-run --trace --wires on every example and layout against tests/golden/trace:
// the state and every wire's colour, fade, weight and value after each step, exactly.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "Golden.h"
#include "RunCorvane.h"
#include "TempFolder.h"

namespace {

const char* const examples[] = {"array-sum",         "branch-flush", "count-loop", "data-hazard",
                                "every-instruction", "load-use",     "maximum",    "hazards"};

struct LayoutSteps {
    const char* layout;
    int steps;  // four instructions on the single-cycle layout, a dozen through the pipelines
};
const LayoutSteps layouts[] = {{"simple", 28}, {"pipelined", 14}, {"forwarding", 14}, {"hazard", 14}};

void PrintTo(const LayoutSteps& l, std::ostream* out) { *out << l.layout << ", " << l.steps << " steps"; }

// One wire a line: the runner writes a step a line, far too long to read a difference in.
// The space before each wire becomes a line break, and nothing else changes, so the
// comparison stays exact.
std::string wirePerLine(const std::string& trace) {
    const std::string wire = ", {\"from\": ";
    std::string out;
    out.reserve(trace.size() + trace.size() / 16);
    for (size_t at = 0; at < trace.size();) {
        const size_t next = trace.find(wire, at);
        if (next == std::string::npos) {
            out.append(trace, at, std::string::npos);
            break;
        }
        out.append(trace, at, next + 1 - at).append("\n");
        at = next + 2;
    }
    return out;
}

class GoldenTraces : public testing::TestWithParam<std::tuple<const char*, LayoutSteps>> {};

TEST_P(GoldenTraces, EveryWireAfterEveryStep) {
    const auto& [example, layout] = GetParam();
    const std::string file = std::string(CORVANE_SOURCE_DIR) + "/examples/" + example + ".def";
    unittest::TempFolder folder("corvane-golden-trace");  // no settings file but the built-in one
    const auto run =
        unittest::RunCorvane(std::string("--layout ") + layout.layout + " --steps " + std::to_string(layout.steps) +
                                 " --trace --wires " + unittest::ShellQuote(file),
                             {.workingFolder = folder.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    golden::Check(std::filesystem::path("trace") / (std::string(example) + "-" + layout.layout + ".txt"),
                  wirePerLine(run.out));
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenTraces,
                         testing::Combine(testing::ValuesIn(examples), testing::ValuesIn(layouts)),
                         [](const auto& info) {
                             std::string name =
                                 std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).layout;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
