// Pipeline registers: latch schedule, control-group unpacking, flush, pop-up text.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "clock_ops.h"
#include "model/EXMEMReg.h"
#include "model/IDEXReg.h"
#include "model/IFIDReg.h"
#include "model/MEMWBReg.h"
#include "sim/layouts/Netlist.h"

namespace {

using Factory = std::function<std::unique_ptr<PipelineRegister>(LayoutKind)>;

// The four factories hide the concrete class behind PipelineRegister, so one table can run the
// same checks on all four registers. The layout stays a parameter because it decides which ports
// exist.
const Factory makeIfId = [](LayoutKind k) {
    return std::make_unique<IFIDReg>(layoutSetup(k, ComponentKind::IFIDReg), 54, 11, 5, 120, "IF/ID");
};
const Factory makeIdEx = [](LayoutKind k) {
    return std::make_unique<IDEXReg>(layoutSetup(k, ComponentKind::IDEXReg), 117, 10, 5, 140, "ID/EX");
};
const Factory makeExMem = [](LayoutKind k) {
    return std::make_unique<EXMEMReg>(layoutSetup(k, ComponentKind::EXMEMReg), 174, 10, 5, 140, "EX/MEM");
};
const Factory makeMemWb = [](LayoutKind k) {
    return std::make_unique<MEMWBReg>(layoutSetup(k, ComponentKind::MEMWBReg), 221, 10, 5, 120, "MEM/WB");
};

// Inputs set by hand stay in place between these evaluations. The count continues from wherever
// the component stands, so n passes reach the latching pass only if the caller knows the position
// within the step.
void runPasses(Component& c, int n) {
    for (int i = 0; i < n; ++i) clockops::evaluate(c);
}

// Both port numbers are indices into the register that make builds, so a pair is meaningful only
// together with its own factory.
struct LatchCase {
    const char* name;
    Factory make;
    int in;   // a data input
    int out;  // the output that copies it
};

// The tuple pairs a register and port pair with a layout; six pairs and two layouts give twelve
// runs.
class PipelineLatch : public ::testing::TestWithParam<std::tuple<LatchCase, LayoutKind>> {};

TEST_P(PipelineLatch, CopiesOnTheFourthPassOfEveryStep) {
    const auto& [c, kind] = GetParam();
    auto reg = c.make(kind);
    for (int k = 0; k < reg->portCount(); ++k) {
        const Link* p = reg->port(k);
        // Outputs have to start at 0 because the change detection below compares against 0 at
        // first.
        if (p->isOutput()) {
            EXPECT_EQ(p->storedValue(), 0u) << c.name << " output " << p->index() << " starts at 0";
        }
    }
    std::vector<int> changes;
    uint64_t before = 0;
    for (int pass = 1; pass <= 15; ++pass) {
        reg->setPortValue(c.in, 0x100000000ull + uint64_t(pass));  // the input presents its low 32 bits
        clockops::evaluate(*reg);
        const uint64_t now = reg->port(c.out)->value();
        if (now != before) {
            changes.push_back(pass);
            // On pass 4 the input is set to 0x100000004 and the output must read 4. A value taken
            // on pass 3 would read 3, so this also rules out sampling one pass early, as the
            // pipelined PC does.
            EXPECT_EQ(now, uint64_t(pass)) << c.name << ": the value its input presents on that pass";
        }
        before = now;
    }
    // Three steps of five passes, with one change on the fourth pass of each and none in between.
    EXPECT_EQ(changes, (std::vector<int>{4, 9, 14})) << c.name;
}

// An output lies at a fixed distance from its input within each pair shown here: 2 for IF/ID, 9
// for ID/EX, 7 for EX/MEM and 4 for MEM/WB.
INSTANTIATE_TEST_SUITE_P(
    Registers, PipelineLatch,
    ::testing::Combine(::testing::Values(LatchCase{"IF/ID", makeIfId, 0, 2}, LatchCase{"IF/ID", makeIfId, 1, 3},
                                         LatchCase{"ID/EX", makeIdEx, 4, 13}, LatchCase{"ID/EX", makeIdEx, 0, 9},
                                         LatchCase{"EX/MEM", makeExMem, 3, 10}, LatchCase{"MEM/WB", makeMemWb, 2, 6}),
                       ::testing::Values(LayoutKind::Pipelined, LayoutKind::Forwarding)));

TEST(PipelineRegisterTest, RsFieldTravelsOnlyInTheForwardingLayout) {
    auto fwd = makeIdEx(LayoutKind::Forwarding);
    fwd->setPortValue(IDEXReg::RsIn, 17);
    runPasses(*fwd, 4);
    EXPECT_EQ(fwd->port(IDEXReg::RsOut)->value(), 17u);
    // The pipelined layout stops at 20 ports; the forwarding layout has 22, the two extra ones
    // being the rs input and its copy.
    EXPECT_EQ(makeIdEx(LayoutKind::Pipelined)->portCount(), 20);
}

// Expected port counts for two layouts, and the indices whose control or PC-path flag must be set.
// The flags are checked on the forwarding variant only.
struct PortSetCase {
    const char* name;
    Factory make;
    int pipelined, forwarding;
    std::set<int> control;
    std::set<int> pcPath;
};

TEST(PipelineRegisterTest, PortSetsPerLayout) {
    const PortSetCase cases[] = {
        {"IF/ID", makeIfId, 4, 4, {}, {3}},
        {"ID/EX", makeIdEx, 20, 22, {15, 16, 17, 18, 19}, {}},
        {"EX/MEM", makeExMem, 16, 16, {12, 13, 14, 15}, {}},
        {"MEM/WB", makeMemWb, 9, 9, {7, 8}, {}},
    };
    for (const PortSetCase& c : cases) {
        EXPECT_EQ(c.make(LayoutKind::Pipelined)->portCount(), c.pipelined) << c.name;
        // A register built for the single-cycle layout has no ports, so code that runs for every
        // layout cannot assume that port 0 exists.
        EXPECT_EQ(c.make(LayoutKind::Simple)->portCount(), 0) << c.name << ": no ports outside the pipelines";
        auto reg = c.make(LayoutKind::Forwarding);
        ASSERT_EQ(reg->portCount(), c.forwarding) << c.name;
        // Collecting the flagged indices and comparing whole sets catches a flag on the wrong port
        // as well as a missing one.
        std::set<int> control, pcPath;
        for (int i = 0; i < reg->portCount(); ++i) {
            const Link& p = *reg->port(i);
            // Position and index must agree, since the other tests here address ports by plain
            // number.
            EXPECT_EQ(p.index(), i) << c.name;
            EXPECT_EQ(p.side(), p.isOutput() ? PortSide::Right : PortSide::Left) << c.name << " port " << i;
            EXPECT_FALSE(p.showsLabel());
            if (p.isControl()) control.insert(i);
            if (p.isPcPath()) pcPath.insert(i);
        }
        EXPECT_EQ(control, c.control) << c.name;
        EXPECT_EQ(pcPath, c.pcPath) << c.name;
    }
    // The same two IF/ID ports are looked up in both layouts: they carry a display name in the
    // forwarding layout and an empty one in the plain pipeline.
    auto fwd = makeIfId(LayoutKind::Forwarding);
    auto plain = makeIfId(LayoutKind::Pipelined);
    EXPECT_EQ(fwd->port(IDEXReg::RdIn)->displayName(), "Instruction");
    EXPECT_EQ(fwd->port(IDEXReg::RtIn)->displayName(), "PC");
    EXPECT_EQ(plain->port(IDEXReg::RdIn)->displayName(), "");
    EXPECT_EQ(plain->port(IDEXReg::RtIn)->displayName(), "");
}

// The groups the pipelined main control produces, and the signals they stand for.
struct GroupCase {
    // The packed WB, MEM and EX groups come first, then the signals expected from them. For lw, EX
    // 1 gives ALUSrc, MEM 4 gives MemRead, and WB 3 gives both MemToReg and RegWrite.
    const char* kind;
    uint64_t wb, mem, ex;
    uint64_t aluSrc, aluOp, regDst;
    uint64_t branch, memWrite, memRead;
    uint64_t memToReg, regWrite;
};

class ControlGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(ControlGroups, UnpackIntoTheStageSignals) {
    const GroupCase& g = GetParam();
    auto idEx = makeIdEx(LayoutKind::Pipelined);
    auto exMem = makeExMem(LayoutKind::Pipelined);
    auto memWb = makeMemWb(LayoutKind::Pipelined);
    // The groups are fed to each of the three registers directly instead of being chained, so an
    // error in one register does not spoil the checks of the next.
    idEx->setPortValue(IDEXReg::ExIn, g.ex);
    idEx->setPortValue(IDEXReg::MemIn, g.mem);
    idEx->setPortValue(IDEXReg::WbIn, g.wb);
    exMem->setPortValue(EXMEMReg::MemIn, g.mem);
    exMem->setPortValue(EXMEMReg::WbIn, g.wb);
    memWb->setPortValue(MEMWBReg::WbIn, g.wb);
    // The casts give the braced list a single element type; three different pointer types could
    // not form one.
    for (Component* c : {static_cast<Component*>(idEx.get()), static_cast<Component*>(exMem.get()),
                         static_cast<Component*>(memWb.get())})
        runPasses(*c, 4);

    // ID/EX takes apart only the EX group and hands MEM and WB on whole. EX/MEM then splits MEM,
    // and MEM/WB splits WB.
    EXPECT_EQ(idEx->port(IDEXReg::ALUSrc)->value(), g.aluSrc) << g.kind << " ALUSrc";
    EXPECT_EQ(idEx->port(IDEXReg::ALUOp)->value(), g.aluOp) << g.kind << " ALUOp";
    EXPECT_EQ(idEx->port(IDEXReg::RegDst)->value(), g.regDst) << g.kind << " RegDst";
    EXPECT_EQ(idEx->port(IDEXReg::MemOut)->value(), g.mem) << g.kind << " MEM group passed on";
    EXPECT_EQ(idEx->port(IDEXReg::WbOut)->value(), g.wb) << g.kind << " WB group passed on";
    EXPECT_EQ(exMem->port(EXMEMReg::Branch)->value(), g.branch) << g.kind << " Branch";
    EXPECT_EQ(exMem->port(EXMEMReg::MemWrite)->value(), g.memWrite) << g.kind << " MemWrite";
    EXPECT_EQ(exMem->port(EXMEMReg::MemRead)->value(), g.memRead) << g.kind << " MemRead";
    EXPECT_EQ(exMem->port(EXMEMReg::WbOut)->value(), g.wb) << g.kind << " WB group passed on";
    EXPECT_EQ(memWb->port(MEMWBReg::MemToReg)->value(), g.memToReg) << g.kind << " MemToReg";
    EXPECT_EQ(memWb->port(MEMWBReg::RegWrite)->value(), g.regWrite) << g.kind << " RegWrite";
}

// The last row shows that the unpacking is not plain bit masking. EX 16 has bit 3 clear, yet
// RegDst is 1 and ALUOp is 4, which fits taking 8 off and halving the rest. WB 4 likewise gives
// RegWrite 1 with bit 1 clear.
INSTANTIATE_TEST_SUITE_P(
    MainControl, ControlGroups,
    ::testing::Values(
        //        kind     WB MEM EX  ALUSrc ALUOp RegDst Branch MemWrite MemRead MemToReg RegWrite
        GroupCase{"R-type", 2, 0, 12, 0, 2, 1, 0, 0, 0, 0, 1}, GroupCase{"lw", 3, 4, 1, 1, 0, 0, 0, 0, 1, 1, 1},
        GroupCase{"sw", 0, 2, 1, 1, 0, 0, 0, 1, 0, 0, 0}, GroupCase{"addi", 2, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1},
        GroupCase{"beq", 0, 1, 2, 0, 1, 0, 1, 0, 0, 0, 0}, GroupCase{"flushed", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        // Values the control never produces go through the same arithmetic.
        GroupCase{"all bits", 3, 7, 15, 1, 3, 1, 1, 1, 1, 1, 1},
        GroupCase{"high bits", 4, 4, 16, 0, 4, 1, 0, 0, 1, 0, 1}));

TEST(PipelineRegisterTest, FlushClearsOutputsOnly) {
    auto ifId = makeIfId(LayoutKind::Pipelined);
    ifId->setPortValue(IFIDReg::InstructionIn, 0x8C220004);
    ifId->setPortValue(IFIDReg::PcPlus4In, 12);
    // The fourth pass latches, so there is something in the outputs for the flush to clear.
    runPasses(*ifId, 4);
    ASSERT_EQ(ifId->port(IFIDReg::InstructionOut)->value(), 0x8C220004u);
    clockops::evaluate(*ifId);  // pass 5
    ifId->reset();
    EXPECT_EQ(ifId->port(IFIDReg::InstructionOut)->value(), 0u) << "flushed instruction is a NOP";
    EXPECT_EQ(ifId->port(IFIDReg::PcPlus4Out)->value(), 0u);
    EXPECT_EQ(ifId->port(IFIDReg::InstructionIn)->storedValue(), 0x8C220004u) << "inputs untouched";
    EXPECT_EQ(ifId->port(IFIDReg::PcPlus4In)->storedValue(), 12u);
    EXPECT_EQ(ifId->counter(), 5) << "counter untouched";
    // The flushed outputs must stay 0 through these three passes. The next pass then latches the
    // same instruction again without its being set anew, because the flush left the inputs alone.
    runPasses(*ifId, 3);
    EXPECT_EQ(ifId->port(IFIDReg::InstructionOut)->value(), 0u);
    clockops::evaluate(*ifId);  // pass 4 of the next step latches as usual
    EXPECT_EQ(ifId->port(IFIDReg::InstructionOut)->value(), 0x8C220004u);
    EXPECT_EQ(ifId->port(IFIDReg::PcPlus4Out)->value(), 12u);
}

TEST(PipelineRegisterTest, TakesItsColourFromThePipelineRegisterEntry) {
    auto reg = makeMemWb(LayoutKind::Pipelined);
    ColourTable table;
    table.set(ColourKey::PipelineRegisterBody, Rgba{10, 20, 30, 255});
    // A different colour for ordinary components, so a register that used the wrong entry would
    // show 200 instead of 10 and 30.
    table.set(ColourKey::ComponentBody, Rgba{200, 200, 200, 255});
    reg->applyColour(table);
    EXPECT_FLOAT_EQ(reg->colour().r, 10 / 255.0f);
    EXPECT_FLOAT_EQ(reg->colour().b, 30 / 255.0f);
}

// ---- Pop-up text ----

class PopupText : public ::testing::Test {};

TEST_F(PopupText, LeftHalfListsInputsTopToBottom) {
    IDEXReg reg(layoutSetup(LayoutKind::Pipelined, ComponentKind::IDEXReg), 117.6, 10, 5, 140, "ID/EX");
    // Ports 0 to 8 hold 10 to 18 until WbIn is overwritten. The text starts with -1 and goes down
    // to 10, so it lists the highest index first and WbIn is port 8.
    for (int i = 0; i <= 8; ++i) reg.setPortValue(i, 10 + uint64_t(i));
    reg.setPortValue(IDEXReg::WbIn, 0xFFFFFFFF);  // shown signed
    // trunc(117.6) + 5 / 2 = 119: 118 is the left half, 119 the right one.
    EXPECT_EQ(reg.PipelinePopupText(118, NumberFormat::Decimal), "Inputs\n-1\n17\n16\n15\n14\n13\n12\n11\n10");
    // Only the heading is compared here; the list of outputs has its own test.
    EXPECT_EQ(reg.PipelinePopupText(119, NumberFormat::Decimal).substr(0, 8), "Outputs\n");
}

TEST_F(PopupText, RightHalfListsOutputsTopToBottom) {
    IDEXReg plain(layoutSetup(LayoutKind::Pipelined, ComponentKind::IDEXReg), 117, 10, 5, 140, "ID/EX");
    IDEXReg fwd(layoutSetup(LayoutKind::Forwarding, ComponentKind::IDEXReg), 117, 10, 5, 140, "ID/EX");
    // Each output holds its own index, so the text reads directly as the order of the ports. The
    // position 200 used below lies right of the middle at 119.
    for (IDEXReg* r : {&plain, &fwd})
        for (int k = 0; k < r->portCount(); ++k)
            if (r->port(k)->isOutput()) r->setPortValue(k, uint64_t(k));
    EXPECT_EQ(plain.PipelinePopupText(200, NumberFormat::Decimal),
              "Outputs\n19\n18\n17\n16\n15\n14\n13\n12\n11\n10\n9");
    // The rs copy sits between the immediate and the rt field.
    EXPECT_EQ(fwd.PipelinePopupText(200, NumberFormat::Decimal),
              "Outputs\n19\n18\n17\n16\n15\n14\n13\n12\n11\n21\n10\n9");
}

TEST_F(PopupText, OfTwoPortsAtOneHeightTheHigherIndexIsListed) {
    EXMEMReg reg(layoutSetup(LayoutKind::Pipelined, ComponentKind::EXMEMReg), 174, 10, 5, 140, "EX/MEM");
    // Zero and Result at one height: Result shown; store data over the write register: store data shown.
    reg.createInputPort(EXMEMReg::ZeroIn,
                        {.fx = 0, .fy = reg.port(EXMEMReg::ALUResultIn)->fy(), .side = PortSide::Left});
    // The height is copied from the other port rather than written as a number, so the two
    // coincide exactly even if the layout moves them.
    reg.createInputPort(EXMEMReg::StoreDataIn,
                        {.fx = 0, .fy = reg.port(EXMEMReg::WriteRegIn)->fy(), .side = PortSide::Left});
    // With every port holding its index, the missing lines name the hidden ports: of inputs 0 to
    // 6, numbers 2 and 0 are left out.
    for (int k = 0; k < reg.portCount(); ++k) reg.setPortValue(k, uint64_t(k));
    EXPECT_EQ(reg.PipelinePopupText(0, NumberFormat::Decimal), "Inputs\n6\n5\n4\n3\n1");
}

TEST_F(PopupText, UsesTheCurrentNumberFormat) {
    MEMWBReg reg(layoutSetup(LayoutKind::Forwarding, ComponentKind::MEMWBReg), 221, 10, 5, 120, "MEM/WB");
    reg.setPortValue(MEMWBReg::MemDataIn, 255);
    // Position 221 falls in the left half, since the middle is 221 + 2. The format is passed with
    // each call, so the same register gives FF and then 11111111, without prefix or padding, while
    // the inputs not set show 0.
    EXPECT_EQ(reg.PipelinePopupText(221, NumberFormat::Hexadecimal), "Inputs\n0\n0\nFF\n0");
    EXPECT_EQ(reg.PipelinePopupText(221, NumberFormat::Binary), "Inputs\n0\n0\n11111111\n0");
}

}  // namespace
