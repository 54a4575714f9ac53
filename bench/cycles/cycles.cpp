// The runner's tight loop on the benchmark program, for counting instructions
// under callgrind (bench/cycle_cost): cycles LAYOUT STEPS runs STEPS clock
// steps and nothing else, so two runs differ by the steps alone.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BusyLoop.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: cycles simple|pipelined|forwarding|hazard STEPS\n");
        return 1;
    }
    const std::string name = argv[1];
    const LayoutKind kinds[] = {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard};
    const char* names[] = {"simple", "pipelined", "forwarding", "hazard"};
    const LayoutKind* kind = nullptr;
    for (int i = 0; i < 4; ++i)
        if (name == names[i]) kind = &kinds[i];
    if (!kind) {
        std::fprintf(stderr, "cycles: unknown layout '%s'\n", argv[1]);
        return 1;
    }
    const long steps = std::strtol(argv[2], nullptr, 10);
    Simulator sim;
    LoadBusyLoop(sim, *kind);
    for (long i = 0; i < steps; ++i) sim.Step();
    // Printed so the steps cannot be left out.
    std::printf("%llu\n", static_cast<unsigned long long>(sim.MemoryAt(1)->Read(8)));
    return 0;
}
