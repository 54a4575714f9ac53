// Every example program on every layout, with the results its guide promises.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "memory_contents.h"
#include "sim_support.h"

using namespace simtest;

namespace {

// One row drives one whole run of the first test: load the file on the layout, stop one step short
// of the count, take the last step, then compare registers and data in full.
struct Expectation {
    const char* file;
    LayoutKind kind;
    // The smallest count that reaches the final state. A number one too large fails because the
    // state already stands a step earlier, and one too small fails the comparisons after the last
    // step.
    int steps;
    std::map<int, int32_t> registers;  // every register not listed must be 0
    std::map<uint64_t, int32_t> data;  // every nonzero data address
};

// The words at 4 to 24 add up to 3 + 1 + 4 + 1 + 5 + 9 = 23, the total the array-sum rows expect
// in $3 and at address 64; the 6 at address 0 is not part of it. Those rows add address 64 to a
// copy, so this map stays as it is. It has to be defined above the table, which reads it during
// initialisation.
const std::map<uint64_t, int32_t> arrayData{{0, 6}, {4, 3}, {8, 1}, {12, 4}, {16, 1}, {20, 5}, {24, 9}};

// The values follow from 12 and 5: 12 + 5 = 17, 12 - 5 = 7, 12 & 5 = 4, 12 | 5 = 13, and 1 because
// 5 is less than 12. $8 is left out, so it must be 0. All four layouts share this map; only their
// step counts differ.
const std::map<int, int32_t> everyInstruction{{1, 12}, {2, 5}, {3, 17}, {4, 7}, {5, 4}, {6, 13}, {7, 1}, {9, -3}};
const std::map<uint64_t, int32_t> everyInstructionData{{0, 12}, {4, 5}, {8, 17}, {12, 7}, {16, -3}};

// Hazard detection stalls for the load, forwards the rest and flushes all three instructions behind the
// branch; the two layouts without it each go wrong in their own way.
const std::map<int, int32_t> hazardsRight{{1, 5}, {2, 10}, {3, 5}, {7, 15}};

// clang-format off
const Expectation expectations[] = {
    {"every-instruction", LayoutKind::Simple, 103, everyInstruction, everyInstructionData},
    {"every-instruction", LayoutKind::Pipelined, 21, everyInstruction, everyInstructionData},
    {"every-instruction", LayoutKind::Forwarding, 21, everyInstruction, everyInstructionData},
    {"every-instruction", LayoutKind::Hazard, 21, everyInstruction, everyInstructionData},
    {"count-loop", LayoutKind::Simple, 264, {{2, 5}}, {{0, 5}}},
    {"count-loop", LayoutKind::Pipelined, 56, {{2, 5}}, {{0, 5}}},
    {"count-loop", LayoutKind::Forwarding, 56, {{2, 5}}, {{0, 5}}},
    {"count-loop", LayoutKind::Hazard, 56, {{2, 5}}, {{0, 5}}},
    {"array-sum", LayoutKind::Simple, 313, {{2, 28}, {3, 23}, {4, 9}}, [] { auto d = arrayData; d[64] = 23; return d; }()},
    {"array-sum", LayoutKind::Pipelined, 66, {{2, 28}, {3, 23}, {4, 9}}, [] { auto d = arrayData; d[64] = 23; return d; }()},
    {"array-sum", LayoutKind::Forwarding, 66, {{2, 28}, {3, 23}, {4, 9}}, [] { auto d = arrayData; d[64] = 23; return d; }()},
    {"array-sum", LayoutKind::Hazard, 66, {{2, 28}, {3, 23}, {4, 9}}, [] { auto d = arrayData; d[64] = 23; return d; }()},
    {"data-hazard", LayoutKind::Simple, 61, {{1, 10}, {2, 20}, {3, 20}, {4, 40}}, {{0, 20}, {4, 40}}},
    {"data-hazard", LayoutKind::Pipelined, 11, {{1, 10}, {2, 20}, {3, -10}}, {{0, -10}}},
    {"data-hazard", LayoutKind::Forwarding, 12, {{1, 10}, {2, 20}, {3, 20}, {4, 40}}, {{0, 20}, {4, 40}}},
    {"data-hazard", LayoutKind::Hazard, 12, {{1, 10}, {2, 20}, {3, 20}, {4, 40}}, {{0, 20}, {4, 40}}},
    {"load-use", LayoutKind::Simple, 63, {{1, 7}, {2, 14}, {3, 7}, {4, 14}, {5, 7}, {6, 14}}, {{8, 7}}},
    {"load-use", LayoutKind::Pipelined, 13, {{1, 7}, {3, 7}, {5, 7}, {6, 14}}, {{8, 7}}},
    {"load-use", LayoutKind::Forwarding, 13, {{1, 7}, {2, 16}, {3, 7}, {4, 14}, {5, 7}, {6, 14}}, {{8, 7}}},
    {"load-use", LayoutKind::Hazard, 13, {{1, 7}, {2, 14}, {3, 7}, {4, 14}, {5, 7}, {6, 14}}, {{8, 7}}},
    {"branch-flush", LayoutKind::Simple, 35, {{1, 1}, {5, 5}}, {}},
    {"branch-flush", LayoutKind::Pipelined, 12, {{1, 1}, {2, 2}, {5, 5}}, {}},
    {"branch-flush", LayoutKind::Forwarding, 12, {{1, 1}, {2, 2}, {5, 5}}, {}},
    {"branch-flush", LayoutKind::Hazard, 11, {{1, 1}, {5, 5}}, {}},
    {"maximum", LayoutKind::Simple, 89, {{1, -4}, {2, 9}, {3, 1}, {4, 9}}, {{0, -4}, {4, 9}, {8, 9}}},
    {"maximum", LayoutKind::Pipelined, 16, {{1, -4}, {2, 9}, {3, 1}, {4, 9}}, {{0, -4}, {4, 9}, {8, 9}}},
    {"maximum", LayoutKind::Forwarding, 16, {{1, -4}, {2, 9}, {3, 1}, {4, 9}}, {{0, -4}, {4, 9}, {8, 9}}},
    {"maximum", LayoutKind::Hazard, 16, {{1, -4}, {2, 9}, {3, 1}, {4, 9}}, {{0, -4}, {4, 9}, {8, 9}}},
    {"hazards", LayoutKind::Simple, 35, hazardsRight, {{8, 5}}},
    {"hazards", LayoutKind::Pipelined, 9, {{1, 5}, {4, 1}}, {{8, 5}}},
    {"hazards", LayoutKind::Forwarding, 12, {{1, 5}, {2, 16}, {3, 11}, {4, 1}, {7, 27}}, {{8, 5}}},
    {"hazards", LayoutKind::Hazard, 12, hazardsRight, {{8, 5}}},
};
// clang-format on

std::string examplePath(const char* name) { return std::string(CORVANE_SOURCE_DIR) + "/examples/" + name + ".def"; }

// Binary mode keeps the line endings, which the comparison with the saved form depends on. A file
// that cannot be opened gives an empty string, so the comparison is what fails.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Load as the Load button does.
void loadExample(Simulator& sim, const char* name, LayoutKind kind) {
    sim.SetLayout(kind);
    // A failed ASSERT leaves only this helper, and the calling test goes on with its next
    // statement. The macro also needs the helper to return void.
    ASSERT_EQ(sim.LoadProgramFile(examplePath(name)), Simulator::Load::Ready) << name << ": " << sim.ErrorMessage(0);
}

}  // namespace

// The guide's step count is the first at which the final state stands: one step fewer,
// something is still to come.
TEST(Examples, EveryExampleGivesTheResultsOfItsGuide) {
    for (const Expectation& e : expectations) {
        SCOPED_TRACE(std::string(e.file) + " on " + layoutName(e.kind));
        // A new simulator for each row, so no registers, memory or steps carry over from the row
        // before.
        Simulator sim;
        loadExample(sim, e.file, e.kind);
        steps(sim, e.steps - 1);
        // Stays true only while every register and every listed address matches; a single
        // difference is enough to show that the run is not finished yet.
        bool final = true;
        for (int r = 0; r < 32; ++r) {
            auto it = e.registers.find(r);
            final = final && reg(sim, r) == (it == e.registers.end() ? 0 : it->second);
        }
        // Only listed addresses are looked at here. A nonzero word anywhere else is caught after
        // the last step, where the whole maps are compared.
        for (const auto& [address, value] : e.data)
            final = final && int32_t(uint32_t(sim.MemoryAt(2)->Read(address))) == value;
        EXPECT_FALSE(final) << "the final state already stands after " << e.steps - 1 << " steps";
        steps(sim, 1);
        // The same comparison again, but one check for each register, so a failure names the
        // register and shows both values.
        for (int r = 0; r < 32; ++r) {
            auto it = e.registers.find(r);
            EXPECT_EQ(reg(sim, r), it == e.registers.end() ? 0 : it->second) << "$" << r;
        }
        // Keeps the low 32 bits of each entry as a signed number, so 0xFFFFFFFD becomes -3, and
        // drops entries whose low half is 0. Map equality then reports a missing address as well
        // as an unexpected one.
        std::map<uint64_t, int32_t> data;
        for (const auto& [address, value] : NonZero(*sim.MemoryAt(2)))
            if (uint32_t(value) != 0) data[address] = int32_t(uint32_t(value));
        EXPECT_EQ(data, e.data);
        // The final state has been reached: further steps change nothing.
        steps(sim, 30);
        for (const auto& [r, value] : e.registers) EXPECT_EQ(reg(sim, r), value) << "$" << r << " later";
    }
}

// The guide in examples/README.md gives the same step counts as the table above.
TEST(Examples, TheGuideGivesTheStepCountsOfTheTable) {
    const std::string guide = read(std::string(CORVANE_SOURCE_DIR) + "/examples/README.md");
    // The lazy middle part crosses lines and stops at the first step counts after a heading. Group
    // 1 is the name without .def, and groups 2 to 5 are the counts in the order simple, pipelined,
    // forwarding, hazard.
    const std::regex section(
        R"(## ([a-z-]+)\.def[\s\S]*?Steps: simple (\d+), pipelined (\d+),\s+forwarding (\d+), hazard (\d+))");
    std::map<std::pair<std::string, LayoutKind>, int> said;
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), section); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const LayoutKind kinds[] = {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding,
                                    LayoutKind::Hazard};
        // Group 0 is the whole match and group 1 the name, so layout k takes its count from group
        // k + 2: Simple from 2, Hazard from 5.
        for (int k = 0; k < 4; ++k) said[{m[1].str(), kinds[k]}] = std::stoi(m[size_t(k) + 2].str());
    }
    // Must come before the loop, because said[...] inserts a 0 for a key the guide lacks and would
    // change the size. Eight examples on four layouts make 32 entries.
    EXPECT_EQ(said.size(), std::size(expectations));
    for (const Expectation& e : expectations)
        EXPECT_EQ(said[std::make_pair(std::string(e.file), e.kind)], e.steps) << e.file << " on " << layoutName(e.kind);
}

TEST(Examples, FilesAreInTheFormSaveWrites) {
    for (const char* name : {"every-instruction", "count-loop", "array-sum", "data-hazard", "load-use", "branch-flush",
                             "maximum", "hazards"}) {
        SCOPED_TRACE(name);
        Simulator sim;
        loadExample(sim, name, LayoutKind::Simple);
        // An exact comparison of the text: a difference in spacing, order or line endings fails,
        // even if the program would run the same.
        EXPECT_EQ(sim.DefinitionText(), read(examplePath(name)));
    }
}

TEST(Examples, TogetherTheyUseEveryInstruction) {
    std::set<Mnemonic> used;
    for (const Expectation& e : expectations) {
        Simulator sim;
        loadExample(sim, e.file, LayoutKind::Simple);
        // Looks at the 128 word addresses from 0 to 508. The table names each example four times,
        // and the set absorbs the repeats.
        for (uint64_t a = 0; a <= 508; a += 4) used.insert(sim.program().KindAt(a));
    }
    // None is not an instruction and must not count towards the ten.
    used.erase(Mnemonic::None);
    EXPECT_EQ(used.size(), 10u);
}
