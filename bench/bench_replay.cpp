// Stepping back replays every step since the reset: its cost for long runs.
#include <benchmark/benchmark.h>

#include <string>

#include "sim/Simulator.h"

namespace {

// A loop that never ends, so any number of steps stays busy.
const char* const Program =
    "lw $1, 0($0)\n"
    "add $3, $1, $2\n"
    "sw $3, 8($0)\n"
    "addi $2, $2, 1\n"
    "slt $4, $2, $1\n"
    "beq $0, $0, -6\n"
    "nop\n";

void BM_StepBack(benchmark::State& state) {
    const auto kind = LayoutKind(state.range(0));
    const auto steps = uint64_t(state.range(1));
    Simulator sim;
    sim.SetLayout(kind);
    sim.LoadProgramText(std::string(Program) + "Data: 40");
    for (auto _ : state) {
        state.PauseTiming();
        sim.ResetLayout();
        for (uint64_t i = 0; i < steps; ++i) sim.Step();
        state.ResumeTiming();
        sim.StepBack();
    }
    benchmark::DoNotOptimize(sim.MemoryAt(1)->Read(3));
}

}  // namespace

BENCHMARK(BM_StepBack)
    ->ArgsProduct({{int(LayoutKind::Simple), int(LayoutKind::Pipelined), int(LayoutKind::Forwarding)},
                   {100, 1000, 10000}})
    ->Unit(benchmark::kMillisecond);
