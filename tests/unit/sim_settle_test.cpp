// At the end of a pipelined step every combinational part shows values that
// follow from its inputs, as a student reading the pop-ups expects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock_ops.h"
#include "model/ALU.h"
#include "model/Node.h"
#include "sim_support.h"

using namespace simtest;

namespace {

// Names every disagreement: an input that differs from the output feeding it,
// or an output that evaluating the part again would change.
std::string label(const Component& c, const Link& p) {
    std::string text = c.name + "." + p.displayName();
    std::erase(text, '\n');
    return text;
}

std::vector<std::string> disagreements(Simulator& sim) {
    std::vector<std::string> found;
    for (const auto& owned : sim.components()) {
        Component& c = *owned;
        if (c.kind == ComponentKind::Node) continue;
        for (int k = 0; k < c.portCount(); ++k) {
            const Link* p = c.port(k);
            if (!p || p->isOutput() || !p->isConnected()) continue;
            const OutputLink* driver = resolveJunctions(static_cast<const InputLink&>(*p).source());
            if (driver && p->storedValue() != driver->storedValue()) found.push_back(label(c, *p) + " lags its source");
        }
        if (!isCombinational(c.kind)) continue;
        const std::vector<uint64_t> before = OutputValues(c);
        clockops::evaluate(c);
        const std::vector<uint64_t> after = OutputValues(c);
        for (int k = 0; k < c.portCount(); ++k)
            if (after[size_t(k)] != before[size_t(k)])
                found.push_back(label(c, *c.port(k)) + " does not follow its inputs");
    }
    return found;
}

std::string examplePath(const char* name) { return std::string(CORVANE_SOURCE_DIR) + "/examples/" + name + ".def"; }

TEST(Settling, EveryExampleAgreesWithItselfAfterEveryPipelinedStep) {
    for (const char* name : {"every-instruction", "count-loop", "array-sum", "data-hazard", "load-use", "branch-flush",
                             "maximum", "hazards"}) {
        for (LayoutKind kind : {LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard}) {
            SCOPED_TRACE(std::string(name) + " on " + layoutName(kind));
            Simulator sim;
            sim.SetLayout(kind);
            ASSERT_EQ(sim.LoadProgramFile(examplePath(name)), Simulator::Load::Ready);
            for (int step = 1; step <= 40; ++step) {
                sim.Step();
                EXPECT_LE(sim.settleRounds(), 3) << "step " << step;
                const auto wrong = disagreements(sim);
                EXPECT_TRUE(wrong.empty()) << "step " << step << ": " << wrong.size() << " disagreements, first "
                                           << (wrong.empty() ? "" : wrong.front());
                if (!wrong.empty()) break;
            }
        }
    }
}

TEST(Settling, TheAluShowsTheSumOfWhatItReceives) {
    // The case a teacher met: three steps into the load-use example the ALU
    // showed inputs 0 and 0 with a result of 8.
    Simulator sim;
    sim.SetLayout(LayoutKind::Forwarding);
    ASSERT_EQ(sim.LoadProgramFile(examplePath("load-use")), Simulator::Load::Ready);
    steps(sim, 3);
    const Component& alu = named(sim, "alu");
    ASSERT_EQ(alu.portValue(ALU::Control), 2u) << "the instruction in EX adds";
    EXPECT_EQ(alu.portValue(ALU::Result), (alu.portValue(ALU::Input1) + alu.portValue(ALU::Input2)) & 0xFFFFFFFFu);
}

}  // namespace
