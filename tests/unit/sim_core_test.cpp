// Clock, activity, instruction tracking, hit-testing and colours of the simulator.
#include <gtest/gtest.h>

#include "model/ALU.h"
#include "model/InstructionMemory.h"
#include "model/WireRules.h"
#include "sim_support.h"

using namespace simtest;

namespace {

// Two addi, one lw and one sw sit at addresses 0, 4, 8 and 12. Nothing branches and no instruction
// reads the register loaded by the lw, so the PC can advance by 4 each time even where hazards
// stall the pipeline.
const char* const fourAdds =
    "addi $1, $0, 1\n"
    "addi $2, $0, 2\n"
    "lw $3, 0($0)\n"
    "sw $2, 4($0)\n";

int activeCount(const Simulator& sim) {
    int n = 0;
    // Junction nodes are left out of the count, so a lit wire path does not add to the number of
    // active parts.
    for (const auto& c : sim.components()) n += c->kind != ComponentKind::Node && c->isActive();
    return n;
}

// Every instruction in its colour, no bold data lines: the rules show plainly.
ViewState plainView() {
    // The two options set below override the settings file. The colours still come from it, which
    // is why the tests compare against view.colours and not against fixed values.
    ViewState view = ViewState::FromSettings(Settings(Settings::FileName));
    view.options.highlightSingleInstruction = false;
    view.options.boldDataLines = false;
    return view;
}

class SimCore : public ::testing::Test {
protected:
    // The simulators built from this view see later changes to it, as the number format and colour
    // tests rely on. As a fixture member it outlives the simulators local to each test.
    ViewState view = plainView();
};

}  // namespace

TEST_F(SimCore, SetLayoutStartsTrackingAtTheProgramCounter) {
    Simulator sim(view);
    loadProgram(sim, LayoutKind::Simple, fourAdds);
    EXPECT_EQ(sim.stageKinds(),
              (StageKinds{Mnemonic::ADDI, Mnemonic::None, Mnemonic::None, Mnemonic::None, Mnemonic::None}));
    EXPECT_EQ(sim.slotAddresses()[0], 0u);
    // An empty ring slot holds all ones and not 0, because 0 is the address of the first
    // instruction.
    EXPECT_EQ(sim.slotAddresses()[1], ~uint64_t(0));
    EXPECT_EQ(sim.ringIndex(), 0);
    EXPECT_EQ(activeCount(sim), 1) << "only the PC is active in a fresh single-cycle layout";
    EXPECT_TRUE(sim.pc()->isActive());

    loadProgram(sim, LayoutKind::Pipelined, fourAdds);
    // Pipelined layouts start with every part active, junctions included, since all stages work at
    // once instead of waiting for a wave from the PC.
    for (const auto& c : sim.components()) EXPECT_TRUE(c->isActive()) << c->name;
    EXPECT_EQ(sim.MemoryAt(0)->Read(4), sim.program().WordAt(4));
}

TEST_F(SimCore, SingleCycleProgramCounterMovesEverySeventhStepAndActivityRestartsWithIt) {
    Simulator sim(view);
    loadProgram(sim, LayoutKind::Simple, fourAdds);
    EXPECT_EQ(stepUntilPcChanges(sim), 7);
    EXPECT_EQ(pcValue(sim), 4u);
    // The activity of the finished instruction must be cleared in the same step that moves the PC.
    // Otherwise parts from the old wave would still count here.
    EXPECT_EQ(activeCount(sim), 1) << "the wave starts again from the PC";
    EXPECT_EQ(stepUntilPcChanges(sim), 7);
    EXPECT_EQ(pcValue(sim), 8u);

    // Within an instruction the activity spreads one component per step.
    sim.Step();
    EXPECT_TRUE(named(sim, "instructionMemory").isActive());
    EXPECT_FALSE(named(sim, "control").isActive());
    sim.Step();
    EXPECT_TRUE(named(sim, "control").isActive());
    EXPECT_TRUE(named(sim, "registers").isActive());
    EXPECT_FALSE(named(sim, "alu").isActive());
}

TEST_F(SimCore, PipelinedProgramCounterMovesOnceEveryStep) {
    for (LayoutKind kind : {LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard}) {
        Simulator sim(view);
        loadProgram(sim, kind, fourAdds);
        for (uint64_t n = 1; n <= 6; ++n) {
            sim.Step();
            // One fetch per step gives 4, 8 and so on up to 24. The Hazard layout can share this
            // check because the program contains nothing that needs a stall.
            EXPECT_EQ(pcValue(sim), 4 * n);
        }
        // Tracking records what was fetched, one address per step: 24, 20, 16, 12, 8.
        EXPECT_EQ(sim.stageKinds(),
                  (StageKinds{Mnemonic::None, Mnemonic::None, Mnemonic::None, Mnemonic::SW, Mnemonic::LW}));
    }
}

TEST_F(SimCore, RotationTurnsOnlyInThePipelinedLayouts) {
    Simulator sim(view);
    // Builds the expected mapping on a separate ring, so the simulator's ring is compared as a
    // whole and not stage by stage.
    auto turned = [](unsigned rotation) {
        StageRing ring;
        ring.setRotation(rotation);
        return ring.slotOfStage;
    };
    loadProgram(sim, LayoutKind::Simple, fourAdds);
    // Nine steps run past the seven that one instruction takes, so a PC change is covered as well
    // and must not turn the ring either.
    for (int i = 0; i < 9; ++i) {
        sim.Step();
        EXPECT_EQ(sim.stageRing().slotOfStage, turned(0));
    }
    loadProgram(sim, LayoutKind::Pipelined, fourAdds);
    EXPECT_EQ(sim.stageRing().slotOfStage, turned(0));
    // The rotation counts down by one per step, modulo five, so the first step goes from 0 to 4
    // and the fifth is back at 0.
    for (unsigned expected : {4u, 3u, 2u, 1u, 0u, 4u}) {
        sim.Step();
        EXPECT_EQ(sim.stageRing().slotOfStage, turned(expected));
        // The slot is minus the rotation minus the stage, modulo five. Starting from 10 keeps the
        // unsigned subtraction from wrapping: rotation 4 gives 10 - 4 - 2 = 4, and rotation 0
        // gives 8 % 5 = 3.
        EXPECT_EQ(sim.slotOfStage(2), int((10 - expected - 2) % 5));
    }
}

TEST_F(SimCore, HighlightedStageFollowsTheInstructionOutOfThePipeline) {
    Simulator sim(view);
    loadProgram(sim, LayoutKind::Forwarding, fourAdds);
    steps(sim, 3);
    sim.SelectInstruction(0, true);
    // Address 0 starts in IF before any step, so three steps take it through ID and EX to MEM,
    // which is stage 3.
    ASSERT_EQ(sim.stageRing().highlightStage, 3) << "the first addi is in MEM";
    sim.Step();
    EXPECT_EQ(sim.stageRing().highlightStage, 4);
    sim.Step();
    EXPECT_EQ(sim.stageRing().highlightStage, -1);
    sim.Step();
    // One step more shows that the highlight stays cleared and does not pass to the instruction
    // that took over the slot.
    EXPECT_EQ(sim.stageRing().highlightStage, -1);

    loadProgram(sim, LayoutKind::Simple, fourAdds);
    sim.SelectInstruction(0, true);
    const int chosen = sim.stageRing().highlightStage;
    ASSERT_NE(chosen, -1);
    sim.Step();
    EXPECT_EQ(sim.stageRing().highlightStage, chosen) << "single-cycle steps leave the highlight alone";
}

TEST_F(SimCore, SelectInstructionPrefersTheHigherRingSlot) {
    Simulator sim(view);
    // A one-instruction loop: the branch and its follower occupy several ring slots.
    loadProgram(sim, LayoutKind::Pipelined, "beq $0, $0, -1\nnop\n");
    // Taken once and read again after each step, so the loop below depends on this reference
    // showing the current slots.
    const auto& slots = sim.slotAddresses();
    int matches = 0, highest = -1;
    // Step to a moment where the newer of the two slots is the lower-numbered one.
    for (int n = 0; n < 40 && (matches < 2 || highest == sim.ringIndex()); ++n) {
        sim.Step();
        matches = 0;
        // The scan goes upwards, so highest ends as the largest matching index.
        for (int i = 0; i < 5; ++i)
            if (slots[i] == 0) ++matches, highest = i;
    }
    ASSERT_EQ(matches, 2) << "the loop address should come to sit in two ring slots";
    // If the newest slot were also the highest, a rule that picks the newest would pass this test
    // too.
    ASSERT_NE(highest, sim.ringIndex());
    sim.SelectInstruction(0, true);
    // The highlight is stored as a stage, so it is turned back into a slot before comparing.
    EXPECT_EQ(sim.slotOfStage(sim.stageRing().highlightStage), highest);
    sim.SelectInstruction(0, false);
    EXPECT_EQ(sim.stageRing().highlightStage, -1);
    // No slot holds address 400, so selecting it leaves nothing highlighted.
    sim.SelectInstruction(400, true);
    EXPECT_EQ(sim.stageRing().highlightStage, -1);

    loadProgram(sim, LayoutKind::Pipelined, fourAdds);
    steps(sim, 2);  // addi $1 in EX, addi $2 in ID, lw in IF
    sim.SelectInstruction(0, true);
    EXPECT_EQ(sim.stageRing().highlightStage, 2);
    sim.SelectInstruction(8, true);
    EXPECT_EQ(sim.stageRing().highlightStage, 0);
}

TEST_F(SimCore, InstructionColourFollowsTheRingOrTheProgramCounter) {
    Simulator sim(view);
    const Rgba white{255, 255, 255, 255};
    loadProgram(sim, LayoutKind::Simple, fourAdds);
    steps(sim, 7);
    // In the single-cycle layout only the instruction at the PC is coloured, in the first stage
    // colour. Seven steps have moved the PC to 4.
    EXPECT_EQ(sim.InstructionColour(4), view.colours.asRgb(ColourKey::Stage1));
    EXPECT_EQ(sim.InstructionColour(0), white);
    EXPECT_EQ(sim.InstructionColour(8), white);

    loadProgram(sim, LayoutKind::Pipelined, fourAdds);
    steps(sim, 2);
    // Ring slots 0, 1, 2 hold addresses 0, 4, 8.
    EXPECT_EQ(sim.InstructionColour(0), view.colours.asRgb(ColourKey::Stage1));
    // The colour goes with the ring slot and not with the stage, so an instruction keeps its
    // colour while it moves down the pipeline.
    EXPECT_EQ(sim.InstructionColour(4), view.colours.asRgb(ColourKey::Stage2));
    EXPECT_EQ(sim.InstructionColour(8), view.colours.asRgb(ColourKey::Stage3));
    EXPECT_EQ(sim.InstructionColour(12), white);
    EXPECT_EQ(sim.InstructionColour(8).a, 255);
}

TEST_F(SimCore, ComponentAtUsesStrictEdgesAndSkipsJunctions) {
    Simulator sim(view);
    sim.SetLayout(LayoutKind::Simple);
    // The PC's box: x 6..11, y 67..75.
    EXPECT_EQ(sim.ComponentAt(7, 70), sim.pc());
    EXPECT_EQ(sim.ComponentAt(10, 74), sim.pc());
    // With strict edges only x 7 to 10 and y 68 to 74 hit the PC. The lower y is the bottom edge,
    // so y grows upwards.
    EXPECT_EQ(sim.ComponentAt(6, 70), nullptr) << "left edge";
    EXPECT_EQ(sim.ComponentAt(11, 70), nullptr) << "right edge";
    EXPECT_EQ(sim.ComponentAt(8, 67), nullptr) << "bottom edge";
    EXPECT_EQ(sim.ComponentAt(8, 75), nullptr) << "top edge";
    EXPECT_EQ(sim.ComponentAt(54, 72), nullptr) << "node1 at (53, 71) has no box";
    EXPECT_EQ(sim.ComponentAt(100, 70), sim.MemoryAt(1));
}

TEST_F(SimCore, PortAtFindsConnectedAndConstantPortsOnly) {
    Simulator sim(view);
    sim.SetLayout(LayoutKind::Simple);
    // pcAdder (30, 137, 10 x 25): "Input2" is an unconnected constant input at (30, 142).
    const Link* constant = &portOf(sim, "pcAdder", ALU::Input2);
    EXPECT_EQ(constant->anchorX(), 30);
    EXPECT_EQ(constant->anchorY(), 142);
    // The hit box reaches out to the left of the anchor at x 30: 28 is inside, while 26 lies
    // exactly on the edge and misses.
    EXPECT_EQ(sim.PortAt(28, 142), constant);
    EXPECT_EQ(sim.PortAt(26, 142), nullptr) << "the hit box is strict on its left edge";
    // "Zero" of the PC adder, at (40, 147), drives nothing and is never found.
    const Link& zero = portOf(sim, "pcAdder", ALU::Zero);
    // Guards the premise: if this port were ever wired up, the null expected next would no longer
    // be the right answer.
    ASSERT_FALSE(zero.isConnected());
    EXPECT_EQ(sim.PortAt(zero.anchorX() + 1, zero.anchorY()), nullptr);
    // "Result" of the PC adder at (40, 149) is connected.
    const Link& result = portOf(sim, "pcAdder", ALU::Result);
    EXPECT_EQ(sim.PortAt(result.anchorX() + 2, result.anchorY()), &result);
}

TEST_F(SimCore, WireColoursFollowTheKindInTheirStage) {
    Simulator sim(view);
    sim.SetLayout(LayoutKind::Pipelined);
    // One kind per stage from IF to WB, passed in by hand, so the colour rules are tested without
    // running a program.
    const StageKinds kinds{Mnemonic::ADD, Mnemonic::BEQ, Mnemonic::LW, Mnemonic::SW, Mnemonic::NOP};
    auto key = [&](const char* instance, int port) {
        return wireColourKey(view, sim.stageRing(), &portOf(sim, instance, port), named(sim, instance), kinds, false)
            .key;
    };
    EXPECT_EQ(key("dataMemory", 4), ColourKey::InactiveLink) << "Read Data is for lw, MEM holds sw";
    // With rotation 0, stages 0..4 are drawn in Stage1, Stage5, Stage4, Stage3, Stage2.
    EXPECT_EQ(key("exMem", 8), ColourKey::Stage3) << "store data is for sw, MEM holds sw";
    EXPECT_EQ(key("idEx", 14), ColourKey::InactiveLink) << "PC + 4 into EX is for beq, EX holds lw";
    // The lw in EX uses the ALU result as its address, so the wire takes the colour of EX.
    EXPECT_EQ(key("alu", 3), ColourKey::Stage4);
    EXPECT_EQ(key("ifId", 3), ColourKey::Stage5) << "ID holds the beq that needs PC + 4";
    EXPECT_EQ(key("control", 3), ColourKey::Stage5);
    EXPECT_EQ(key("pc", 1), ColourKey::Stage1);
    EXPECT_EQ(key("memWb", 8), ColourKey::InactiveLink) << "nothing is written back for a nop";

    Simulator simple(view);
    loadProgram(simple, LayoutKind::Simple, "sw $1, 0($0)\n");
    steps(simple, 2);  // control has evaluated the sw
    auto simpleKey = [&](const char* instance, int port) {
        return wireColourKey(view, simple.stageRing(), &portOf(simple, instance, port), named(simple, instance),
                             simple.stageKinds(), true)
            .key;
    };
    EXPECT_EQ(simpleKey("control", 5), ColourKey::Stage1) << "MemWrite is used by sw";
    EXPECT_EQ(simpleKey("control", 3), ColourKey::InactiveLink) << "MemRead is not";
    // A sw does need the ALU for its address, so only the missing activity makes this wire
    // inactive after two steps.
    EXPECT_EQ(simpleKey("alu", 3), ColourKey::InactiveLink) << "the ALU is not active yet";
}

TEST_F(SimCore, SingleCycleWiresDimOneStepAfterActivation) {
    Simulator sim(view);
    loadProgram(sim, LayoutKind::Simple, fourAdds);
    const Link& instruction = portOf(sim, "instructionMemory", InstructionMemory::Instruction);
    Component& memory = named(sim, "instructionMemory");
    sim.Step();
    auto choice = wireColourKey(view, sim.stageRing(), &instruction, memory, sim.stageKinds(), true);
    EXPECT_EQ(choice.key, ColourKey::Stage1);
    EXPECT_FLOAT_EQ(choice.fade, 1.0f);
    sim.Step();
    choice = wireColourKey(view, sim.stageRing(), &instruction, memory, sim.stageKinds(), true);
    // The key says which colour and the fade how strong. The memory became active on the first
    // step, so the second already dims its wire from 1.0 to 0.7.
    EXPECT_FLOAT_EQ(choice.fade, 0.7f);
}

TEST_F(SimCore, ControlLinesAndDataIntoControlAreNeverBold) {
    Simulator sim(view);
    sim.SetLayout(LayoutKind::Forwarding);
    auto bold = [&](const char* from, int out) {
        const Link& p = portOf(sim, from, out);
        // Boldness depends on both ends of the wire, and only the first target is looked at. The
        // at() call throws if a port without targets is passed.
        const InputLink* target = static_cast<const OutputLink&>(p).targets().at(0);
        return isBoldWire(view, sim.stageRing(), p, named(sim, from), *target->owner(), false);
    };
    // The one positive case, without which a rule that always answers false would pass.
    EXPECT_TRUE(bold("alu", 3));
    EXPECT_FALSE(bold("node13", 5)) << "the opcode into the control unit";
    EXPECT_FALSE(bold("node15", 7)) << "the rs field marked as a control line";
    EXPECT_FALSE(bold("exMem", 12)) << "Branch is a control output";
    EXPECT_FALSE(bold("forwarding", 5)) << "the forwarding unit is a control unit";
}

TEST_F(SimCore, InstructionFieldsAndProgramTextComeFromTheProgram) {
    Simulator sim(view);
    loadProgram(sim, LayoutKind::Simple, "lw $8, 4($9)\n\nadd $1, $2, $3\n");
    // The blank source line is dropped and takes no address, so the add sits at 4. Mnemonics come
    // back in capitals.
    EXPECT_EQ(sim.ProgramText(), "LW $8, 4($9)\nADD $1, $2, $3\n");
    view.options.numberFormat = NumberFormat::Decimal;
    // The order is opcode, rs, rt, immediate, so the base register 9 comes before the loaded
    // register 8.
    EXPECT_EQ(sim.InstructionFieldsText(0), "35, 9, 8, 4");
    view.options.numberFormat = NumberFormat::Binary;
    // Fields are opcode, rs, rt, rd and function code, without leading zeros: registers 2, 3 and 1
    // print as 10, 11 and 1. The shift amount is not listed.
    EXPECT_EQ(sim.InstructionFieldsText(4), "0, 10, 11, 1, 100000");
    EXPECT_EQ(sim.MemoryAt(3), nullptr);
    EXPECT_EQ(sim.MemoryAt(-1), nullptr);
}

TEST_F(SimCore, RefreshColoursCopiesTheTableIntoEveryBody) {
    Simulator sim(view);
    sim.SetLayout(LayoutKind::Pipelined);
    // Pure red and pure blue make it visible which table entry each body took, and 255 becomes 1.0
    // in the component's colour.
    view.colours.set(ColourKey::ComponentBody, Rgba{255, 0, 0, 255});
    view.colours.set(ColourKey::PipelineRegisterBody, Rgba{0, 0, 255, 255});
    sim.RefreshColours();
    EXPECT_EQ(named(sim, "alu").colour().r, 1.0f);
    EXPECT_EQ(named(sim, "alu").colour().b, 0.0f);
    EXPECT_EQ(named(sim, "idEx").colour().b, 1.0f);
    EXPECT_EQ(named(sim, "idEx").colour().r, 0.0f);
    sim.SetLayout(LayoutKind::Simple);
    EXPECT_EQ(named(sim, "alu").colour().r, 1.0f) << "a rebuilt layout takes the owner's colours too";
}

// The clock state has one owner: a second clock cannot take a running layout's
// components, and trying leaves the first one running as if nothing happened.
TEST_F(SimCore, ASecondClockCannotTakeOverARunningLayout) {
    for (LayoutKind kind : {LayoutKind::Simple, LayoutKind::Pipelined}) {
        // The untouched simulator gets the same program and steps but never meets the second
        // clock, so it shows what the first should still do.
        Simulator sim(view), untouched(view);
        loadProgram(sim, kind, fourAdds);
        loadProgram(untouched, kind, fourAdds);
        sim.Step();
        untouched.Step();
        std::vector<Component*> parts(sim.components().begin(), sim.components().end());
        ClockEngine second;
        EXPECT_THROW(second.prepare(parts, kind, sim.pc()), std::logic_error);
        // The refused call must also leave the second clock unprepared, not holding part of the
        // layout.
        EXPECT_FALSE(second.prepared());
        // With the step taken earlier this makes nine, enough to pass the single-cycle PC change
        // at step seven.
        for (int step = 0; step < 8; ++step) {
            sim.Step();
            untouched.Step();
            ASSERT_EQ(snapshot(sim), snapshot(untouched)) << "step " << step;
        }
    }
}
