// Program counter timing: when it samples and when its output moves.
#include <gtest/gtest.h>

#include <vector>

#include "clock_ops.h"
#include "model/PC.h"
#include "sim/layouts/Netlist.h"

namespace {

struct PcCase {
    const char* why;
    LayoutKind layout;
    int passes;
    std::vector<int> changePasses;  // passes on which the output takes a new value
    int sampleLag;                  // the new value is the input of this many passes earlier
};

class PcSchedule : public ::testing::TestWithParam<PcCase> {};

TEST_P(PcSchedule, OutputMovesOnlyOnItsPass) {
    const PcCase& c = GetParam();
    PC pc(layoutSetup(c.layout, ComponentKind::PC), 6, 67, 5, 8, "PC");
    std::vector<int> changes;
    uint64_t last = pc.port(PC::Output)->value();
    EXPECT_EQ(last, 0u);
    for (int pass = 1; pass <= c.passes; ++pass) {
        pc.setPortValue(PC::Input, 1000 + uint64_t(pass));  // a fresh input on every pass
        clockops::evaluate(pc);
        const uint64_t now = pc.port(PC::Output)->value();
        if (now != last) {
            changes.push_back(pass);
            EXPECT_EQ(now, 1000u + uint64_t(pass - c.sampleLag)) << c.why << ", pass " << pass;
        }
        last = now;
    }
    EXPECT_EQ(changes, c.changePasses) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PcSchedule,
    ::testing::Values(
        PcCase{"single-cycle: every seventh pass, input of the same pass", LayoutKind::Simple, 22, {7, 14, 21}, 0},
        PcCase{"pipelined: pass 4 of each step, input sampled on pass 3", LayoutKind::Pipelined, 15, {4, 9, 14}, 1},
        PcCase{"forwarding: same as pipelined", LayoutKind::Forwarding, 15, {4, 9, 14}, 1}));

TEST(PcTest, NeverActivatesItself) {
    PC pc(layoutSetup(LayoutKind::Simple, ComponentKind::PC), 0, 0, 5, 8, "PC");
    pc.setDefaultValid(PC::Input, true);
    ASSERT_TRUE(clockops::inputsValid(pc));
    for (int pass = 0; pass < 8; ++pass) clockops::evaluate(pc);
    EXPECT_FALSE(pc.isPendingActive());
}

TEST(PcTest, ResetRestartsTheCycle) {
    PC pc(layoutSetup(LayoutKind::Pipelined, ComponentKind::PC), 0, 0, 5, 8, "PC");
    pc.setPortValue(PC::Input, 8);
    clockops::evaluate(pc);
    clockops::evaluate(pc);
    pc.reset();
    // Counting restarts: the output moves on the fourth evaluation after the reset.
    for (int pass = 1; pass <= 3; ++pass) clockops::evaluate(pc);
    EXPECT_EQ(pc.port(PC::Output)->value(), 0u);
    clockops::evaluate(pc);
    EXPECT_EQ(pc.port(PC::Output)->value(), 8u);
}

}  // namespace
