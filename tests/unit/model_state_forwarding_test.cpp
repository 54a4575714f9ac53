// Forwarding unit: operand selectors from register numbers.
#include <gtest/gtest.h>

#include "clock_ops.h"
#include "model/EXMEMReg.h"
#include "model/Forwarding.h"
#include "model/MEMWBReg.h"
#include "sim/layouts/Netlist.h"

namespace {

// One row of the priority table: four register numbers go in and two operand selectors are
// expected back. In the rows below, selector 2 stands for a match with the EX/MEM write register,
// 1 for a match with MEM/WB only, and 0 for no forwarding.
struct ForwardCase {
    const char* why;
    uint64_t readReg1, readReg2, exMemWriteReg, memWbWriteReg;
    uint64_t forwardA, forwardB;
};

class ForwardingPriority : public ::testing::TestWithParam<ForwardCase> {};

// Each row gets a fresh unit and a single evaluation, so the selectors depend on the four inputs
// alone and not on an earlier case.
TEST_P(ForwardingPriority, SelectsTheNearestResult) {
    const ForwardCase& c = GetParam();
    Forwarding unit(layoutSetup(LayoutKind::Forwarding, ComponentKind::Forwarding), 150, 5, 15, 10,
                    "Forwarding\n     Unit");
    unit.setPortValue(Forwarding::ReadReg1, c.readReg1);
    unit.setPortValue(Forwarding::ReadReg2, c.readReg2);
    unit.setPortValue(Forwarding::ExMemWriteReg, c.exMemWriteReg);
    unit.setPortValue(Forwarding::MemWbWriteReg, c.memWbWriteReg);
    clockops::evaluate(unit);
    EXPECT_EQ(unit.port(Forwarding::ForwardA)->value(), c.forwardA) << c.why << " (Forward A)";
    EXPECT_EQ(unit.port(Forwarding::ForwardB)->value(), c.forwardB) << c.why << " (Forward B)";
}

// In the row 7, 8, 8, 7 the first source matches MEM/WB and gives 1, while the second matches
// EX/MEM and gives 2, so the two selectors are decided independently. In the last row register 0
// equals the EX/MEM number and still gives 0, while 31 is forwarded as usual.
INSTANTIATE_TEST_SUITE_P(Cases, ForwardingPriority,
                         ::testing::Values(ForwardCase{"no match", 1, 2, 3, 4, 0, 0},
                                           ForwardCase{"first source written one instruction back", 5, 2, 5, 4, 2, 0},
                                           ForwardCase{"first source written two instructions back", 5, 2, 3, 5, 1, 0},
                                           ForwardCase{"both wrote it: EX/MEM wins", 5, 2, 5, 5, 2, 0},
                                           ForwardCase{"second source, one back", 1, 6, 6, 4, 0, 2},
                                           ForwardCase{"second source, two back", 1, 6, 3, 6, 0, 1},
                                           ForwardCase{"second source, both: EX/MEM wins", 1, 6, 6, 6, 0, 2},
                                           ForwardCase{"both sources, different distances", 7, 8, 8, 7, 1, 2},
                                           ForwardCase{"one register for both sources", 9, 9, 9, 3, 2, 2},
                                           ForwardCase{"register 0 via EX/MEM is never forwarded", 0, 0, 0, 4, 0, 0},
                                           ForwardCase{"register 0 via MEM/WB is never forwarded", 0, 0, 3, 0, 0, 0},
                                           ForwardCase{"register 0 on one side only", 0, 31, 0, 31, 0, 1}));

TEST(ForwardingTest, PortsByIndex) {
    Forwarding unit(layoutSetup(LayoutKind::Forwarding, ComponentKind::Forwarding), 0, 0, 15, 10,
                    "Forwarding\n     Unit");
    // The position in this array is the port index: four inputs first, then the two outputs at 4
    // and 5.
    const char* names[] = {"Read Reg 2",       "Read Reg 1", "MEM/WB Write Reg",
                           "EX/MEM Write Reg", "Forward B",  "Forward A"};
    // A fatal check, because the loop below dereferences ports 0 to 5.
    ASSERT_EQ(unit.portCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(unit.port(i)->displayName(), names[i]);
        EXPECT_EQ(unit.port(i)->index(), i);
        EXPECT_EQ(unit.port(i)->isOutput(), i >= 4) << names[i];
    }
    EXPECT_TRUE(unit.isControl());
}

TEST(ForwardingTest, ActivatesOnTheTwoReadRegisters) {
    Forwarding unit(layoutSetup(LayoutKind::Forwarding, ComponentKind::Forwarding), 0, 0, 15, 10, "F");
    // With only one read register valid the unit must stay inactive; the second one tips it,
    // though neither write-register input was ever marked valid.
    unit.setDefaultValid(Forwarding::ReadReg1, true);
    clockops::evaluate(unit);
    EXPECT_FALSE(unit.isPendingActive());
    unit.setDefaultValid(Forwarding::ReadReg2, true);
    clockops::evaluate(unit);
    EXPECT_TRUE(unit.isPendingActive()) << "write-register inputs are not needed";
}

TEST(ForwardingTest, MatchForwardsEvenWithoutRegWrite) {
    // A store in EX/MEM carries its rt field as write register and a WB
    // group with RegWrite 0; a later reader of that register still forwards.
    EXMEMReg exMem(layoutSetup(LayoutKind::Forwarding, ComponentKind::EXMEMReg), 174, 10, 5, 140, "EX/MEM");
    // This register is never evaluated, so its write-register output keeps its starting value and
    // the EX/MEM match alone decides the result.
    MEMWBReg memWb(layoutSetup(LayoutKind::Forwarding, ComponentKind::MEMWBReg), 221, 10, 5, 120, "MEM/WB");
    Forwarding unit(layoutSetup(LayoutKind::Forwarding, ComponentKind::Forwarding), 150, 5, 15, 10, "F");
    exMem.connect(EXMEMReg::WriteRegOut, unit, Forwarding::ExMemWriteReg);
    memWb.connect(MEMWBReg::WriteRegOut, unit, Forwarding::MemWbWriteReg);
    exMem.setPortValue(EXMEMReg::WriteRegIn, 12);  // sw $12, ...
    exMem.setPortValue(EXMEMReg::MemIn, 2);        // MEM group of a store
    exMem.setPortValue(EXMEMReg::WbIn, 0);         // WB group: RegWrite 0
    // The register copies its inputs on the fourth pass of a step. With fewer passes, 12 would not
    // have reached the write-register output and nothing would match.
    for (int pass = 0; pass < 4; ++pass) clockops::evaluate(exMem);
    // Pins the premise: the WB group leaving EX/MEM is 0, so the forwarding found below cannot
    // come from RegWrite.
    ASSERT_EQ(exMem.port(EXMEMReg::WbOut)->value(), 0u);
    // The write-register inputs are wired rather than set by hand, so they must take in the
    // register outputs before the unit is evaluated.
    clockops::latchInputs(unit);
    unit.setPortValue(Forwarding::ReadReg1, 12);
    unit.setPortValue(Forwarding::ReadReg2, 12);
    clockops::evaluate(unit);
    EXPECT_EQ(unit.port(Forwarding::ForwardA)->value(), 2u);
    EXPECT_EQ(unit.port(Forwarding::ForwardB)->value(), 2u);
}

}  // namespace
