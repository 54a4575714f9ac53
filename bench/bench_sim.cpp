// Clock steps and layout builds of the simulator.
#include <benchmark/benchmark.h>

#include "sim/Simulator.h"

namespace {

// A loop that keeps every unit busy: loads, arithmetic, a store and a taken branch.
const char* const Program =
    "lw $1, 0($0)\n"
    "lw $2, 4($0)\n"
    "add $3, $1, $2\n"
    "sub $4, $3, $1\n"
    "slt $5, $4, $3\n"
    "or $6, $5, $2\n"
    "and $7, $6, $1\n"
    "sw $7, 8($0)\n"
    "addi $8, $8, 1\n"
    "beq $0, $0, -10\n"
    "nop\n";

void prepare(Simulator& sim, LayoutKind kind) {
    sim.SetLayout(kind);
    sim.MemoryAt(2)->Write(0, 9);
    sim.MemoryAt(2)->Write(4, 5);
    sim.AssembleProgram(Program);
    sim.ResetLayout();
    sim.MemoryAt(2)->Write(0, 9);
    sim.MemoryAt(2)->Write(4, 5);
}

void BM_Step(benchmark::State& state) {
    const auto kind = LayoutKind(state.range(0));
    Simulator sim;
    prepare(sim, kind);
    for (auto _ : state) sim.Step();
    benchmark::DoNotOptimize(sim.MemoryAt(1)->Read(8));
    state.SetItemsProcessed(state.iterations());
}

void BM_SetLayout(benchmark::State& state) {
    const auto kind = LayoutKind(state.range(0));
    Simulator sim;
    prepare(sim, kind);
    for (auto _ : state) sim.SetLayout(kind);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_Step)->Arg(int(LayoutKind::Simple))->Arg(int(LayoutKind::Pipelined))->Arg(int(LayoutKind::Forwarding));
BENCHMARK(BM_SetLayout)
    ->Arg(int(LayoutKind::Simple))
    ->Arg(int(LayoutKind::Pipelined))
    ->Arg(int(LayoutKind::Forwarding));
