// Assembling a full program: 128 instruction lines and the 512 data values
// the editor appends, as a Parse press does.
#include <benchmark/benchmark.h>

#include <string>

#include "asm/Program.h"
#include "asm/Scanner.h"

namespace {

std::string FullProgram() {
    const char* const forms[] = {
        "lw $8, 4($9)\n",   "sw $8, -4($9)\n",  "addi $1, $2, -1\n",   "beq $1, $2, 3\n",    "add $1, $2, $3\n",
        "sub $4, $5, $6\n", "slt $7, $8, $9\n", "and $10, $11, $12\n", "or $13, $14, $15\n", "nop\n",
    };
    std::string text;
    for (int line = 0; line < 128; ++line) {
        // The ten forms repeat in order, so 128 lines hold 13 of each of the first eight and 12 of
        // each of the last two.
        text += forms[line % 10];
    }
    text += "\nDATA:\n";
    for (int index = 0; index < 512; ++index) {
        // The casts print a negative value in its unsigned 64-bit form: index 0 gives -1000000,
        // written as 18446744073708551616, and index 127 gives the first positive value, 5713.
        text += std::to_string(uint64_t(int64_t(index * 7919 - 1000000))) + ", ";
    }
    return text;
}

void BM_Assemble128Lines512Data(benchmark::State& state) {
    const std::string text = FullProgram();
    Scanner scanner;
    Program program(scanner);
    for (auto _ : state) {
        bool ok = program.Assemble(text);
        benchmark::DoNotOptimize(ok);
    }
    // Checked outside the timed loop, so it adds nothing to the figure, yet a program that no
    // longer assembles cannot pass for a fast one.
    if (!program.Assemble(text) || program.Lines().size() != 128 || program.Data().size() != 512) {
        state.SkipWithError("the benchmark program did not assemble");
    }
}
BENCHMARK(BM_Assemble128Lines512Data)->Unit(benchmark::kMicrosecond);

}  // namespace
