// Whole instructions, run to end and stepping back: each must leave the datapath
// exactly as the same number of single steps does.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "asm/Sizes.h"
#include "sim/Breakpoints.h"
#include "sim/StepControl.h"
#include "sim_support.h"
#include "tests/LoopProgram.h"

using namespace simtest;

namespace {

// A step is a whole clock cycle on the pipelined layouts but just one of an instruction's seven
// passes on Simple, so one step count reaches different points of a program. The tests therefore
// compare runs on the same layout and treat `n % 7 == 0` as an instruction boundary on Simple.
const LayoutKind Layouts[] = {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard};

}  // namespace

TEST(StepBack, EqualsAFreshRunOfOneStepFewer) {
    for (LayoutKind kind : Layouts) {
        // With 1 step the fresh run takes none, so Back must land on the reset state itself. On
        // Simple, 9 and 40 stop inside an instruction (7 + 2 and 35 + 5), so Back must also
        // restore a half-done one.
        for (int n : {1, 2, 9, 40}) {
            SCOPED_TRACE(std::string(layoutName(kind)) + ", " + std::to_string(n) + " steps");
            // A fresh run and a stepped-back one, each with its own colour ring.
            Simulator fresh;
            loadProgram(fresh, kind, LoopProgram, {{0, 3}});
            steps(fresh, n - 1);
            const Snapshot expected = snapshot(fresh);

            Simulator stepped;
            loadProgram(stepped, kind, LoopProgram, {{0, 3}});
            steps(stepped, n);
            ASSERT_EQ(stepped.stepsSinceReset(), uint64_t(n));
            // The run's stores changed the data memory; Back starts again from the initial data.
            ASSERT_TRUE(stepped.StepBack());
            EXPECT_EQ(stepped.stepsSinceReset(), uint64_t(n - 1));
            EXPECT_TRUE(snapshot(stepped) == expected) << "stepping back does not restore the earlier state";
        }
    }
}

TEST(StepBack, TwiceGoesTwoStepsBackAndStopsAtTheReset) {
    for (LayoutKind kind : Layouts) {
        SCOPED_TRACE(layoutName(kind));
        Simulator fresh, stepped;
        loadProgram(fresh, kind, LoopProgram, {{0, 3}});
        loadProgram(stepped, kind, LoopProgram, {{0, 3}});
        // Taken before `fresh` moves on, because that simulator is later stepped to 3 and this
        // copy is what the end of the test compares with.
        const Snapshot atReset = snapshot(fresh);
        steps(fresh, 3);
        // Five steps less two Backs must equal the three steps of `fresh`; the second Back starts
        // from a state that was itself reached by stepping back.
        steps(stepped, 5);
        ASSERT_TRUE(stepped.StepBack());
        ASSERT_TRUE(stepped.StepBack());
        EXPECT_TRUE(snapshot(stepped) == snapshot(fresh));
        steps(stepped, 2);
        stepped.ResetLayout();
        // At step 0 Back returns false and must leave both the count and the datapath as they
        // were.
        EXPECT_FALSE(stepped.StepBack()) << "nothing to step back over at the reset";
        EXPECT_EQ(stepped.stepsSinceReset(), 0u);
        EXPECT_TRUE(snapshot(stepped) == atReset);
    }
}

TEST(StepBack, ResetAndLayoutChangesStartTheCountAgain) {
    Simulator sim;
    loadProgram(sim, LayoutKind::Pipelined, LoopProgram);
    // Steps are taken before the reset and again before the layout change, so a count that was not
    // cleared would show up as 4 or 2 instead of 0.
    steps(sim, 4);
    sim.ResetLayout();
    EXPECT_EQ(sim.stepsSinceReset(), 0u);
    steps(sim, 2);
    sim.SetLayout(LayoutKind::Simple);
    EXPECT_EQ(sim.stepsSinceReset(), 0u);
}

TEST(StepInstruction, SingleCycleTakesTheSevenPassesOfOneInstruction) {
    Simulator byInstruction, bySteps;
    loadProgram(byInstruction, LayoutKind::Simple, LoopProgram, {{0, 3}});
    loadProgram(bySteps, LayoutKind::Simple, LoopProgram, {{0, 3}});
    // The seven-step count holds for a call made at an instruction boundary. A fresh load is one,
    // and the same check after each call shows that the next one starts at a boundary too.
    EXPECT_TRUE(AtInstructionStart(byInstruction));
    for (int instruction = 0; instruction < 12; ++instruction) {
        SCOPED_TRACE("instruction " + std::to_string(instruction));
        const uint64_t pcBefore = pcValue(byInstruction);
        EXPECT_EQ(StepInstruction(byInstruction), 7u);
        steps(bySteps, 7);
        EXPECT_TRUE(snapshot(byInstruction) == snapshot(bySteps));
        EXPECT_TRUE(AtInstructionStart(byInstruction));
        EXPECT_NE(pcValue(byInstruction), pcBefore + 0x100) << "sanity";
    }
}

TEST(StepInstruction, PipelinedLayoutsTakeOneClockCycle) {
    for (LayoutKind kind : {LayoutKind::Pipelined, LayoutKind::Forwarding}) {
        Simulator sim;
        loadProgram(sim, kind, LoopProgram);
        // The return value is the number of steps taken: 1 here, against 7 on Simple for the same
        // call.
        EXPECT_EQ(StepInstruction(sim), 1u) << layoutName(kind);
    }
}

TEST(RunToEnd, StopsRightAfterTheLastInstructionLeavesTheDatapath) {
    // A counting loop that ends by falling out of it, and a branch over the last line.
    const char* const programs[] = {
        "addi $1, $0, 3\nnop\nnop\naddi $2, $2, 5\naddi $1, $1, -1\nnop\nnop\nbeq $1, $0, 3\nnop\n"
        "beq $0, $0, -7\nnop\nsw $2, 0($0)\n",
        "addi $3, $0, 4\nbeq $0, $0, 2\nnop\naddi $3, $0, 7\n"};
    for (const char* text : programs) {
        for (LayoutKind kind : Layouts) {
            SCOPED_TRACE(std::string(layoutName(kind)) + ": " + text);
            Simulator sim;
            loadProgram(sim, kind, text);
            EXPECT_FALSE(ProgramFinished(sim));
            const RunResult run = RunToEnd(sim);
            ASSERT_TRUE(run.finished);
            // `run.steps` counts the steps of this one call, so it equals the total since the
            // reset only because the run started there.
            EXPECT_EQ(sim.stepsSinceReset(), run.steps);
            const Snapshot atEnd = snapshot(sim);
            // Each program can meet just one half of this: the loop never writes `$3`, and the
            // branch program never stores to memory.
            EXPECT_TRUE(sim.MemoryAt(2)->Read(0) == 15 || reg(sim, 3) == 4) << "the program did not run to its end";

            // One step fewer and the last instruction is still inside.
            Simulator earlier;
            loadProgram(earlier, kind, text);
            // Shows that the run stopped at the earliest possible step: at `run.steps - 1` the
            // program is still unfinished, and one more step gives the same end state.
            steps(earlier, int(run.steps) - 1);
            EXPECT_FALSE(ProgramFinished(earlier));
            earlier.Step();
            EXPECT_TRUE(snapshot(earlier) == atEnd);
        }
    }
}

TEST(RunToEnd, GivesUpAtTheLimitOnAProgramThatNeverEnds) {
    for (LayoutKind kind : Layouts) {
        Simulator sim;
        // The branch at instruction 1 goes back to 2 - 2 = 0, so the two lines repeat for ever and
        // just the limit can end the run.
        loadProgram(sim, kind, "addi $1, $1, 1\nbeq $0, $0, -2\n");
        const RunResult run = RunToEnd(sim, 3000);
        EXPECT_FALSE(run.finished) << layoutName(kind);
        EXPECT_EQ(run.steps, 3000u);
        // A positive `$1` shows that the steps really executed the loop and were not merely
        // counted.
        EXPECT_GT(reg(sim, 1), 0);
    }
}

TEST(RunToEnd, WithoutAProgramThereIsNothingToRun) {
    Simulator sim;
    sim.SetLayout(LayoutKind::Pipelined);
    EXPECT_EQ(RunToEnd(sim).steps, 0u);
    ASSERT_EQ(sim.Parse("add $1, $2\n", {}), Simulator::Load::Errors);
    EXPECT_FALSE(ProgramEndAddress(sim).has_value());
    // With no program loaded the run reports itself finished, so a caller that repeats until
    // `finished` does not loop for ever.
    EXPECT_TRUE(RunToEnd(sim).finished);
}

TEST(Breakpoints, MarkInstructionAddressesOnly) {
    Breakpoints marks;
    struct Case {
        uint64_t address;
        bool kept;
    };
    // A mark needs an address that is a multiple of 4 and no higher than `LastInstructionAddress`.
    // The rejected cases break the alignment, the upper bound by one instruction, and both at once
    // with the largest 64-bit value.
    const Case cases[] = {{0, true},
                          {16, true},
                          {LastInstructionAddress, true},
                          {2, false},
                          {LastInstructionAddress + 4, false},
                          {~uint64_t(0), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // `Toggle` returns whether the address is marked afterwards, so a refused address gives
        // false and stays unmarked. That is why one expected value serves both checks.
        EXPECT_EQ(marks.Toggle(c.address), c.kept);
        EXPECT_EQ(marks.Has(c.address), c.kept);
    }
    EXPECT_EQ(marks.Count(), 3u);
    // Relies on 16 still being marked from the loop above; this second toggle takes the mark away.
    EXPECT_FALSE(marks.Toggle(16));
    EXPECT_FALSE(marks.Has(16));
    EXPECT_TRUE(marks.Has(0)) << "unmarking one instruction unmarked another";
}

TEST(Breakpoints, SurviveResetAndLayoutChangeButNotANewProgram) {
    Simulator sim;
    loadProgram(sim, LayoutKind::Pipelined, LoopProgram);
    sim.breakpoints().Set(8, true);
    steps(sim, 3);
    sim.ResetLayout();
    sim.SetLayout(LayoutKind::Simple);
    // Checked before the parse, so the zero count below can be put down to `Parse` and not to the
    // reset or the layout change.
    EXPECT_TRUE(sim.breakpoints().Has(8));
    sim.Parse(LoopProgram, {});
    EXPECT_EQ(sim.breakpoints().Count(), 0u) << "parsing the same text again keeps no marks";
}

namespace {

// Three rounds of a loop that ends on every layout; its address 16 is inside the loop.
constexpr const char* CountingLoop =
    "addi $1, $0, 3\nnop\nnop\naddi $2, $2, 5\naddi $1, $1, -1\nnop\nnop\nbeq $1, $0, 3\nnop\n"
    "beq $0, $0, -7\nnop\nsw $2, 0($0)\n";

// The first step after `from` at which the instruction at `address` is fetched, found by
// single steps: pipelined, the PC hands it to IF; single-cycle, the PC takes it at the
// seventh-pass edge (or at the reset).
uint64_t NextFetch(LayoutKind kind, uint64_t address, uint64_t from) {
    // Replays from the reset in a simulator of its own without marks, so the expected step does
    // not depend on the run being tested.
    Simulator sim;
    loadProgram(sim, kind, CountingLoop);
    steps(sim, int(from));
    // Starts one past `from`, so the fetch at which the previous stop was made is not found again.
    for (uint64_t n = from + 1; n < 2000; ++n) {
        sim.Step();
        // On Simple the PC keeps an address through the passes of its instruction, so the value
        // alone would match several steps. Address 16 is the fifth instruction: it is taken after
        // 4 * 7 = 28 steps, and a round of seven instructions later at 28 + 49 = 77.
        if (pcValue(sim) == address && (kind != LayoutKind::Simple || n % 7 == 0)) return n;
    }
    // Zero means not found. A real answer is at least `from + 1`, so it can't be mistaken for one.
    return 0;
}

}  // namespace

TEST(RunToEnd, StopsEachTimeAMarkedInstructionIsFetchedAndEndsAsWithoutMarks) {
    for (LayoutKind kind : Layouts) {
        SCOPED_TRACE(layoutName(kind));
        Simulator plain;
        loadProgram(plain, kind, CountingLoop);
        const RunResult whole = RunToEnd(plain);
        ASSERT_TRUE(whole.finished);

        Simulator sim;
        loadProgram(sim, kind, CountingLoop);
        sim.breakpoints().Set(16, true);
        int stops = 0;
        // Each pass resumes from the mark where the last one stopped, so `RunToEnd` must step off
        // a marked instruction before it can stop again. If it did not, the limit on `stops` would
        // end the test.
        for (RunResult run; !(run = RunToEnd(sim)).finished; ++stops) {
            ASSERT_TRUE(run.atBreakpoint);
            ASSERT_LT(stops, 10) << "the run never ends";
            // The total less this call's own steps is where the call began: the previous stop, or
            // 0 for the first.
            const uint64_t expected = NextFetch(kind, 16, sim.stepsSinceReset() - run.steps);
            EXPECT_EQ(sim.stepsSinceReset(), expected) << "stop " << stops;
            EXPECT_TRUE(AtBreakpoint(sim));
        }
        EXPECT_GE(stops, 2) << "the loop fetches the marked instruction more than once";
        EXPECT_EQ(sim.stepsSinceReset(), whole.steps);
        EXPECT_TRUE(snapshot(sim) == snapshot(plain)) << "the marks changed the run";
    }
}

// A stall holds the fetched instruction in IF for a second cycle: that is not a second fetch.
TEST(RunToEnd, StopsOnceAtAMarkedInstructionAStallHoldsInIf) {
    Simulator sim;
    // The ADD needs `$1` straight after the load that fetches it, which forces the stall. The ADDI
    // behind it, at address 8, is the instruction held in IF.
    loadProgram(sim, LayoutKind::Hazard, "lw $1, 0($0)\nadd $2, $1, $1\naddi $3, $0, 1\nnop\n");
    sim.breakpoints().Set(8, true);
    const RunResult first = RunToEnd(sim);
    ASSERT_TRUE(first.atBreakpoint);
    // The slot at the ring index is expected to hold the newest fetch, here the marked ADDI.
    EXPECT_EQ(sim.slotAddresses()[size_t(sim.ringIndex())], 8u);
    sim.Step();
    ASSERT_TRUE(sim.stalledInLastStep()) << "the ADD waits for the load, the ADDI waits in IF";
    EXPECT_FALSE(AtBreakpoint(sim));
    // The rest of the program must run through without another stop, as address 8 is not fetched
    // again.
    EXPECT_FALSE(RunToEnd(sim).atBreakpoint);
}

TEST(WrittenInLastStep, MarksWhatTheStepWroteAndNothingElse) {
    for (LayoutKind kind : Layouts) {
        SCOPED_TRACE(layoutName(kind));
        Simulator sim;
        loadProgram(sim, kind, LoopProgram, {{0, 3}});
        // Lists the addresses below `count` marked as written by the last step; key 1 is the
        // registers and key 2 the data memory.
        auto written = [&](int key, uint64_t count) {
            std::vector<uint64_t> found;
            for (uint64_t a = 0; a < count; ++a)
                if (sim.WrittenInLastStep(key, a)) found.push_back(a);
            return found;
        };
        EXPECT_TRUE(written(2, 512).empty()) << "the initial data counts as written by a step";
        int writingSteps = 0, quietSteps = 0;
        for (int n = 1; n <= 80; ++n) {
            SCOPED_TRACE(n);
            const Snapshot before = snapshot(sim);
            sim.Step();
            const Snapshot after = snapshot(sim);
            const std::vector<uint64_t> registers = written(1, 32), words = written(2, 512);
            // One instruction writes back per step at most, and a changed value was written.
            EXPECT_LE(registers.size(), 1u);
            EXPECT_LE(words.size(), 1u);
            // A snapshot's `memory` holds the 32 registers first and then the 512 data words, so
            // index 40 is word 8. The check runs one way: a changed value must be marked, while a
            // marked one may be unchanged, since a write can store the value already there.
            for (size_t i = 0; i < 32 + 512; ++i) {
                if (before.memory[i] == after.memory[i]) continue;
                const std::vector<uint64_t>& marked = i < 32 ? registers : words;
                const uint64_t a = i < 32 ? i : i - 32;
                EXPECT_TRUE(std::find(marked.begin(), marked.end(), a) != marked.end())
                    << "changed but unmarked: " << i;
            }
            // On Simple a register may be written just at the seventh pass, so the six steps
            // before it must mark none.
            if (kind == LayoutKind::Simple && n % 7 != 0) {
                EXPECT_TRUE(registers.empty()) << "mid-instruction write";
            }
            (registers.empty() && words.empty() ? quietSteps : writingSteps)++;
        }
        // Both kinds of step must occur, or the checks above could pass on a run that never wrote,
        // or with marks that never cleared.
        EXPECT_GT(writingSteps, 5);
        EXPECT_GT(quietSteps, 5);
        // A write from outside between steps (the data grid) is not the step's.
        sim.MemoryAt(2)->Write(40, 7);
        EXPECT_FALSE(sim.WrittenInLastStep(2, 40));
        sim.ResetLayout();
        EXPECT_TRUE(written(1, 32).empty());
    }
}
