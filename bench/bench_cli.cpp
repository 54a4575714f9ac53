// The runner's outputs: a traced step with every wire, and the listing of a large source.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "asm/Program.h"
#include "asm/Scanner.h"
#include "bench/BusyLoop.h"
#include "cli/Listing.h"
#include "cli/Output.h"
#include "cli/StateJson.h"
#include "sim/Simulator.h"

namespace {

// The runner's standard output pointed at /dev/null.
class NullOutput {
public:
    NullOutput() : fd(::open("/dev/null", O_WRONLY | O_CLOEXEC)), out(fd) {}
    ~NullOutput() { ::close(fd); }
    int fd;
    Output out;
};

// A step and its --trace line (range 1: with --wires), as the runner writes them;
// the difference to BM_Step of the same layout is what tracing costs.
void BM_TracedStep(benchmark::State& state) {
    Simulator sim;
    LoadBusyLoop(sim, LayoutKind(state.range(0)));
    const StateWriter writer(sim, state.range(1) != 0);
    NullOutput null;
    uint64_t steps = 0;
    for (auto _ : state) {
        sim.Step();
        writer.Append(null.out, ++steps);
        if (!null.out.FlushIfFull()) state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations());
}

// The line alone, on a datapath stepped into its loop.
void BM_TraceLine(benchmark::State& state) {
    Simulator sim;
    LoadBusyLoop(sim, LayoutKind(state.range(0)));
    for (int i = 0; i < 30; ++i) sim.Step();
    const StateWriter writer(sim, state.range(1) != 0);
    NullOutput null;
    for (auto _ : state) {
        writer.Append(null.out, 30);
        if (!null.out.FlushIfFull()) state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations());
}

// A source of range(0) instructions and as many non-zero data items, assembled and listed.
void BM_Listing(benchmark::State& state) {
    const auto count = size_t(state.range(0));
    std::string text;
    for (size_t i = 0; i < count; ++i) text += i % 2 ? "add $1, $2, $3\n" : "lw $8, 4($9)\n";
    text += "Data:\n";
    for (size_t i = 0; i < count; ++i) text += std::to_string(i % 97 + 1) + ",";
    for (auto _ : state) {
        Scanner scanner;
        Program program(scanner);
        program.Assemble(text);
        benchmark::DoNotOptimize(ListingJson(program).size());
    }
    // Instructions and data items per second: flat across sizes when the listing is linear.
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0) * 2);
}

// corvane-run --diagram --json over range(0) steps of the busy loop, run as its own process
// with its output going to /dev/null. Reports the process's peak resident memory, which stays
// flat however long the run when rows are written and forgotten as they finish.
void BM_DiagramPeakMemory(benchmark::State& state) {
    char path[] = "/tmp/corvane-bench-XXXXXX";
    const int fd = ::mkstemp(path);
    const std::string program = std::string(BusyLoop) + "Data:\n9, 5\n";
    if (fd < 0 || ::write(fd, program.data(), program.size()) != ssize_t(program.size())) {
        state.SkipWithError("cannot write the program");
        return;
    }
    ::close(fd);
    const std::string steps = std::to_string(state.range(0));
    rusage usage{};
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::execl(CORVANE_RUN_PATH, "corvane-run", "--diagram", "--json", "--layout", "forwarding", "--steps",
                    steps.c_str(), path, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("corvane-run failed");
    }
    ::unlink(path);
    state.counters["peak_rss_kib"] = double(usage.ru_maxrss);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(BM_DiagramPeakMemory)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TracedStep)
    ->ArgsProduct({{int(LayoutKind::Simple), int(LayoutKind::Pipelined), int(LayoutKind::Forwarding)}, {0, 1}});
BENCHMARK(BM_TraceLine)
    ->ArgsProduct({{int(LayoutKind::Simple), int(LayoutKind::Pipelined), int(LayoutKind::Forwarding)}, {0, 1}});
BENCHMARK(BM_Listing)->RangeMultiplier(4)->Range(12500, 200000)->Unit(benchmark::kMillisecond);
