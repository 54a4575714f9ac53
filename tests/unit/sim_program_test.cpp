// Whole programs on the clocked datapath: results, hazards and the branch flush.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "clock_ops.h"
#include "model/AndGate.h"
#include "model/IFIDReg.h"
#include "sim_support.h"

using namespace simtest;

namespace {

constexpr int SimpleSteps = 7;  // passes per single-cycle instruction

// One program with its starting data and the registers expected after a number of steps. A step is
// one pass in the single-cycle layout, so those cases multiply by SimpleSteps, and one clock in
// the pipelined layouts. The cases are brace-initialized, so the order of the fields matters.
struct Case {
    const char* why;
    LayoutKind kind;
    const char* program;
    std::map<uint64_t, int64_t> data;
    int steps;
    std::map<int, int32_t> registers;  // expected values, others unchecked
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Names the case in any failure, since all cases share the one EXPECT_EQ below.
        SCOPED_TRACE(std::string(c.why) + " on " + layoutName(c.kind));
        // A new simulator for each case, so no register or memory word carries over to the next.
        Simulator sim;
        loadProgram(sim, c.kind, c.program, c.data);
        steps(sim, c.steps);
        for (const auto& [r, value] : c.registers) EXPECT_EQ(reg(sim, r), value) << "$" << r;
    }
}

}  // namespace

// The register file writes once per single-cycle instruction, so an
// instruction that reads its own destination sees the old value.
TEST(SimProgram, SingleCycleDestinationEqualToSourceIsWrittenOnce) {
    // clang-format off
    runCases({
        {"two increments from 0", LayoutKind::Simple, "addi $1, $1, 1\naddi $1, $1, 1\n", {}, 2 * SimpleSteps, {{1, 2}}},
        {"add into a source", LayoutKind::Simple, "addi $2, $0, 3\naddi $3, $0, 4\nadd $2, $2, $3\n", {},
         3 * SimpleSteps, {{2, 7}, {3, 4}}},
        {"add a register to itself", LayoutKind::Simple, "addi $2, $0, 3\nadd $2, $2, $2\nadd $2, $2, $2\n", {},
         3 * SimpleSteps, {{2, 12}}},
        {"load through the destination", LayoutKind::Simple, "addi $4, $0, 8\nlw $4, 0($4)\n", {{8, 77}},
         2 * SimpleSteps, {{4, 77}}},
        {"nothing happens before the seventh pass", LayoutKind::Simple, "addi $1, $1, 1\n", {}, SimpleSteps - 1,
         {{1, 0}}},
    });
    // clang-format on
}

// $1 counts down 3, 2, 1, 0 while $2 counts up to 4. The forward branch at address 12 goes to 12 +
// 4 + 4 = 20, the store, and the back branch at 16 goes to 16 + 4 - 16 = 4. That is 17
// instructions, or 119 passes.
TEST(SimProgram, SingleCycleCountingLoopEndsWithTheRightCount) {
    Simulator sim;
    loadProgram(sim, LayoutKind::Simple,
                "addi $1, $0, 4\n"
                "addi $2, $2, 1\n"
                "addi $1, $1, -1\n"
                "beq $1, $0, 1\n"
                "beq $0, $0, -4\n"
                "sw $2, 0($0)\n");
    // 1 + 4 rounds of 4, less the back branch of the last round, then the store.
    steps(sim, (1 + 4 * 4 - 1 + 1) * SimpleSteps);
    EXPECT_EQ(reg(sim, 2), 4);
    EXPECT_EQ(reg(sim, 1), 0);
    EXPECT_EQ(dataAt(sim, 0), 4);
    // The store is at address 20, so the PC stands just behind it.
    EXPECT_EQ(pcValue(sim), 24u) << "the loop is left";
}

TEST(SimProgram, HazardsWithAndWithoutForwarding) {
    const char* const backToBack = "addi $1, $0, 5\nadd $2, $1, $1\n";
    // The values tell the writers apart: forwarding from the nearer one gives 2 + 2 = 4, from the
    // farther one 1 + 1 = 2, and reading the register file too early gives 0.
    const char* const twoWriters = "addi $1, $0, 1\naddi $1, $0, 2\nadd $2, $1, $1\n";
    const char* const oneBetween = "addi $1, $0, 3\nnop\nadd $2, $1, $1\n";
    // With two instructions between, the add reads its registers in the same clock in which the
    // addi writes back, so 3 + 3 = 6 comes out without forwarding.
    const char* const twoBetween = "addi $1, $0, 3\nnop\nnop\nadd $2, $1, $1\n";
    // The addi computes 5 for register 0. The two adds follow it at one and at two instructions'
    // distance, so both forwarding sources are tried, and either would give 10 if register 0 were
    // not excluded.
    const char* const registerZero = "addi $0, $0, 5\nadd $2, $0, $0\nadd $3, $0, $0\n";
    // One program with three outcomes: the single cycle doubles the loaded 100 to 200, forwarding
    // takes the load's ALU result, the address 8, and gives 16, and the plain pipeline reads the
    // old 0.
    const char* const loadUse = "lw $1, 8($0)\nadd $2, $1, $1\n";
    const char* const afterStore = "addi $1, $0, 20\nsw $1, 4($1)\nadd $2, $1, $0\n";
    // clang-format off
    runCases({
        {"a result used at once is stale", LayoutKind::Pipelined, backToBack, {}, 8, {{1, 5}, {2, 0}}},
        {"a result used at once is forwarded", LayoutKind::Forwarding, backToBack, {}, 8, {{1, 5}, {2, 10}}},
        {"the nearer of two writers wins", LayoutKind::Forwarding, twoWriters, {}, 9, {{1, 2}, {2, 4}}},
        {"no forwarding reads the old value", LayoutKind::Pipelined, twoWriters, {}, 9, {{2, 0}}},
        {"forwarding from MEM/WB", LayoutKind::Forwarding, oneBetween, {}, 9, {{2, 6}}},
        {"one instruction apart is still stale", LayoutKind::Pipelined, oneBetween, {}, 9, {{2, 0}}},
        {"two apart reads the written value", LayoutKind::Pipelined, twoBetween, {}, 10, {{2, 6}}},
        {"register 0 is never forwarded", LayoutKind::Forwarding, registerZero, {}, 9, {{0, 0}, {2, 0}, {3, 0}}},
        {"a load used at once forwards its address", LayoutKind::Forwarding, loadUse, {{8, 100}}, 8,
         {{1, 100}, {2, 16}}},
        {"a load used at once is stale without forwarding", LayoutKind::Pipelined, loadUse, {{8, 100}}, 8,
         {{1, 100}, {2, 0}}},
        {"the single cycle has no hazards", LayoutKind::Simple, loadUse, {{8, 100}}, 2 * SimpleSteps,
         {{1, 100}, {2, 200}}},
        // The store's write-register field is its rt ($1), so its ALU result (the address 20 + 4) is forwarded.
        {"a store's address is forwarded as if it were a result", LayoutKind::Forwarding, afterStore, {}, 9,
         {{1, 20}, {2, 24}}},
    });
    // clang-format on
}

TEST(SimProgram, TakenBranchFlushesTheFetchedInstructions) {
    // The branch is at address 12 and its target is 12 + 4 + 3 * 4 = 28, the write to $5. Each
    // instruction behind it writes a register of its own, so the registers show exactly which of
    // them completed.
    const char* const program =
        "addi $1, $0, 1\n"
        "nop\n"
        "nop\n"
        "beq $1, $1, 3\n"  // to address 28
        "addi $2, $0, 2\n"
        "addi $3, $0, 3\n"
        "addi $4, $0, 4\n"
        "addi $5, $0, 5\n";
    // clang-format off
    runCases({
        {"single cycle skips to the target", LayoutKind::Simple, program, {}, 7 * SimpleSteps,
         {{2, 0}, {3, 0}, {4, 0}, {5, 5}}},
        {"the instruction in EX completes, the next two are flushed", LayoutKind::Pipelined, program, {}, 14,
         {{2, 2}, {3, 0}, {4, 0}, {5, 5}}},
        {"forwarding flushes alike", LayoutKind::Forwarding, program, {}, 14, {{2, 2}, {3, 0}, {4, 0}, {5, 5}}},
    });
    // clang-format on

    // The IF/ID register is cleared after the step in which the branch reaches MEM.
    Simulator sim;
    // The final registers cannot show when the flush happens, so the same program runs again and
    // is watched step by step.
    loadProgram(sim, LayoutKind::Pipelined, program);
    int flushedSteps = 0;
    for (int n = 0; n < 12; ++n) {
        sim.Step();
        // The gate's output is 1 only in the step that takes the branch; the register must already
        // read as zero when that step ends.
        if (sim.branchGate()->port(AndGate::Output)->value() == 1) {
            ++flushedSteps;
            EXPECT_EQ(sim.ifId()->port(IFIDReg::InstructionOut)->value(), 0u) << "instruction word flushed";
            EXPECT_EQ(sim.ifId()->port(IFIDReg::PcPlus4Out)->value(), 0u) << "PC + 4 flushed";
        }
    }
    // Without this count a gate that never fired would skip the checks in the loop and pass. It
    // also shows that the branch is taken once and not held for a second step.
    EXPECT_EQ(flushedSteps, 1);
}

// The flat clock pass must match the components' own operations run one by one.
// The end of a pipelined step in plain operations: the combinational parts
// evaluate and every input copies its source until nothing changes.
void settleByHand(Simulator& sim) {
    // Each round carries values one part further along the wires, so a chain of parts takes
    // several rounds. It ends after a round in which no output changed, and therefore relies on
    // the combinational parts forming no loop that keeps changing.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& c : sim.components()) {
            // The clocked parts are passed over: their outputs belong to the step just taken and
            // only serve as sources here. Evaluating them again would amount to another clock.
            const ComponentKind t = c->kind;
            if (t == ComponentKind::Node || t == ComponentKind::PC || t == ComponentKind::InstructionMemory ||
                t == ComponentKind::Registers || t == ComponentKind::DataMemory || isPipelineRegister(t))
                continue;
            const std::vector<uint64_t> before = OutputValues(*c);
            clockops::evaluate(*c);
            if (OutputValues(*c) != before) changed = true;
        }
        // The inputs are copied after all parts are evaluated, and in the last round too, so each
        // input finally equals its source.
        for (const auto& c : sim.components())
            if (c->kind != ComponentKind::Node) c->pullInputs();
    }
}

TEST(SimProgram, ClockPassMatchesThePlainComponentOperations) {
    // The branch at address 12 is always taken, to 20, and skips the sub; the last one, at 36,
    // goes to 36 + 4 - 40 = 0. The program thus runs round and round for all 60 steps, with loads,
    // a store and taken branches.
    const char* const program =
        "lw $1, 0($0)\nlw $2, 4($0)\nadd $3, $1, $2\nbeq $3, $3, 1\nsub $4, $1, $2\nslt $5, $2, $1\n"
        "sw $3, 8($0)\nor $6, $1, $2\nand $7, $1, $2\nbeq $0, $0, -10\n";
    for (LayoutKind kind : {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding}) {
        SCOPED_TRACE(layoutName(kind));
        // fast uses Step alone; plain never calls it and is driven by the component operations
        // below.
        Simulator fast, plain;
        loadProgram(fast, kind, program, {{0, 9}, {4, -3}});
        loadProgram(plain, kind, program, {{0, 9}, {4, -3}});
        const bool pipelined = kind != LayoutKind::Simple;
        const auto& registry = plain.components();
        for (int step = 0; step < 60; ++step) {
            fast.Step();
            // One step of a pipelined layout is five passes over the parts, one of the
            // single-cycle layout is a single pass.
            for (int pass = 0; pass < (pipelined ? 5 : 1); ++pass) {
                for (const auto& c : registry)
                    if (c->kind != ComponentKind::Node) clockops::evaluate(*c);
                // A loop of its own: all parts compute from their old inputs before any takes new
                // ones, so the result does not depend on the order of the registry.
                for (const auto& c : registry) clockops::latchInputs(*c);
                bool pcReady = false;
                for (const auto& c : registry) {
                    if (c->kind == ComponentKind::Node) continue;
                    // Must be read before the PC's own commitActivity on the next line, which
                    // moves its activity on.
                    if (c == plain.pc()) pcReady = clockops::inputsValid(*c);
                    c->commitActivity();
                }
                if (pipelined) {
                    // The flush comes after the latching above; done earlier, the newly latched
                    // instruction would replace the cleared one.
                    if (plain.branchGate()->port(AndGate::Output)->value() == 1) plain.ifId()->reset();
                    for (const auto& c : registry) {
                        // In a pipeline all parts work in each clock, so they are made active
                        // again for the next pass. The nodes take no part in this and are only
                        // undimmed.
                        if (c->kind != ComponentKind::Node) c->setPendingActive(true);
                        undim(*c);
                    }
                } else if (pcReady) {
                    // Valid inputs at the PC mean that the single-cycle instruction is finished.
                    // The other parts are switched off and the PC alone stays lit, from where the
                    // next instruction starts.
                    for (const auto& c : registry) {
                        if (c == plain.pc()) continue;
                        c->setPendingActive(false);
                        if (c->kind != ComponentKind::Node) c->commitActivity();
                    }
                    undim(*plain.pc());
                }
            }
            if (pipelined) settleByHand(plain);
            // Both simulators loaded the same layout, so equal indexes mean the same part.
            // Comparing after each step, and stopping at the first difference, points to where the
            // two part ways rather than to what follows from it.
            for (size_t i = 0; i < registry.size(); ++i) {
                const Component& a = *fast.components()[i];
                const Component& b = *registry[i];
                ASSERT_EQ(a.isActive(), b.isActive()) << "step " << step << " component " << i;
                ASSERT_EQ(a.fade(), b.fade()) << "step " << step << " component " << i;
                for (int p = 0; p < a.portCount(); ++p) {
                    if (!a.port(p)) continue;
                    ASSERT_EQ(a.port(p)->value(), b.port(p)->value())
                        << "step " << step << " component " << i << " port " << p;
                }
            }
        }
        // The ports do not show the whole register file, so the registers the program uses, $0 to
        // $7, are compared at the end.
        for (int r = 0; r < 8; ++r) EXPECT_EQ(reg(fast, r), reg(plain, r));
    }
}
