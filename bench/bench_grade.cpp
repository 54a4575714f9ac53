// Grading a class: corvane-run --grade over range(0) programs of 20 instructions each, run to
// their end on the forwarding layout, as its own process with the table going to /dev/null.
// Reports the run's peak resident memory (its largest process), which stays flat however
// many files there are; and one program graded in this process, without the child around it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "sim/Expectation.h"
#include "sim/Simulator.h"

namespace fs = std::filesystem;

namespace {

const char* const Kinds[] = {"add", "sub", "and", "or", "slt"};

// Twenty instructions of every kind, different for each n: loads, arithmetic, stores and
// forward branches over three instructions, taken ($16 to $19 stay 0) except the last.
std::string program(int n) {
    std::string text;
    char line[64];
    for (int i = 0; i < 20; ++i) {
        const int d = 1 + (n + i) % 15, s = 1 + (n * 7 + i) % 15, t = 1 + (n * 3 + 2 * i) % 15;
        switch (i % 5) {
        case 0: std::snprintf(line, sizeof line, "lw $%d, %d($0)\n", d, 4 * (i % 8)); break;
        case 1: std::snprintf(line, sizeof line, "addi $%d, $%d, %d\n", d, s, n % 100 - 50); break;
        case 2: std::snprintf(line, sizeof line, "sw $%d, %d($0)\n", s, 4 * (8 + i % 8)); break;
        case 3: std::snprintf(line, sizeof line, "beq $0, $%d, 3\n", i < 15 ? 16 + i % 4 : 1 + n % 15); break;
        default: std::snprintf(line, sizeof line, "%s $%d, $%d, $%d\n", Kinds[(n + i) % 5], d, s, t);
        }
        text += line;
    }
    std::snprintf(line, sizeof line, "Data:\n%d, 3, 0, 0, 7, 0, 0, 0, 9\n", n);
    return text + line;
}

void BM_GradeFolder(benchmark::State& state) {
    const auto count = int(state.range(0));
    char name[48];
    std::snprintf(name, sizeof name, "corvane-bench-grade-%d", int(::getpid()));
    const fs::path folder = fs::temp_directory_path() / name;
    fs::create_directories(folder / "class");
    for (int n = 0; n < count; ++n) {
        std::snprintf(name, sizeof name, "s%04d.def", n);
        std::ofstream(folder / "class" / name) << program(n);
    }
    std::ofstream(folder / "EXPECT.json") << R"({"layout": "forwarding", "data": {"0": 1}})";
    rusage usage{};
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            ::execl(CORVANE_RUN_PATH, "corvane-run", "--grade", "class", "--expect", "EXPECT.json",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        // Exit status 3: most programs leave data 0 as it was, not 1.
        if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 3)
            state.SkipWithError("corvane-run --grade failed");
    }
    fs::remove_all(folder);
    state.counters["peak_rss_kib"] = double(usage.ru_maxrss);
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

void BM_GradeProgram(benchmark::State& state) {
    Simulator sim;
    Expectation expected;
    expected.layout = LayoutKind::Forwarding;
    int n = 0;
    for (auto _ : state) {
        const Grade grade = GradeProgram(sim, program(n++ % 1000), expected);
        if (grade.verdict != Verdict::Pass) state.SkipWithError("a program did not finish");
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_GradeFolder)->Arg(100)->Arg(1000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradeProgram)->Unit(benchmark::kMicrosecond);
