// Clock steps and layout builds of the simulator.
#include <benchmark/benchmark.h>

#include "bench/BusyLoop.h"
#include "sim/Simulator.h"

namespace {

void BM_Step(benchmark::State& state) {
    const auto kind = LayoutKind(state.range(0));
    Simulator sim;
    LoadBusyLoop(sim, kind);
    // The beq at index 9 goes back to 9 + 1 - 10 = 0, so the steps never run off the program,
    // however many iterations are asked for.
    for (auto _ : state) sim.Step();
    // Address 8 is where the loop's sw stores its result.
    benchmark::DoNotOptimize(sim.MemoryAt(1)->Read(8));
    state.SetItemsProcessed(state.iterations());
}

void BM_SetLayout(benchmark::State& state) {
    const auto kind = LayoutKind(state.range(0));
    Simulator sim;
    LoadBusyLoop(sim, kind);
    // Sets the kind already in place, with a program loaded, so no switch between different
    // layouts is measured.
    for (auto _ : state) sim.SetLayout(kind);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_Step)
    ->Arg(int(LayoutKind::Simple))
    ->Arg(int(LayoutKind::Pipelined))
    ->Arg(int(LayoutKind::Forwarding))
    ->Arg(int(LayoutKind::Hazard));
BENCHMARK(BM_SetLayout)
    ->Arg(int(LayoutKind::Simple))
    ->Arg(int(LayoutKind::Pipelined))
    ->Arg(int(LayoutKind::Forwarding))
    ->Arg(int(LayoutKind::Hazard));
