// The window's pipeline diagram follows every step: what it adds to a long run,
// and that the cost per step stays flat once the oldest cycles are let go.
#include <benchmark/benchmark.h>

#include "BusyLoop.h"
#include "sim/PipelineDiagram.h"

namespace {

// Steps with the window's diagram watching (range 1: 1) or nobody (0).
void BM_StepsWithDiagram(benchmark::State& state) {
    const auto kind = LayoutKind(state.range(0));
    const bool watched = state.range(1) != 0;
    Simulator sim;
    PipelineDiagram diagram(PipelineDiagram::WindowCycles);
    LoadBusyLoop(sim, kind);
    if (watched) sim.SetClockObserver(&diagram);
    // Past the kept cycles, so every step drops as many rows as it adds.
    for (uint64_t i = 0; i < 7 * PipelineDiagram::WindowCycles; ++i) sim.Step();
    for (auto _ : state) sim.Step();
    benchmark::DoNotOptimize(diagram.rows().size());
    sim.SetClockObserver(nullptr);
}

}  // namespace

BENCHMARK(BM_StepsWithDiagram)
    ->ArgsProduct({{int(LayoutKind::Simple), int(LayoutKind::Pipelined), int(LayoutKind::Forwarding)}, {0, 1}});
