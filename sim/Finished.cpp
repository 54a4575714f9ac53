/*
 * Steps the simulator to the program's end or a step limit while a pipeline diagram counts
 * completions, and formats the resulting cycles per instruction.
 */
#include "sim/Finished.h"

#include <cstdio>

#include "sim/PipelineDiagram.h"
#include "sim/Simulator.h"
#include "sim/StageCaptions.h"
#include "sim/StepControl.h"

FinishedRun RunUntilFinished(Simulator& sim, uint64_t limit) {
    // The diagram counts the completed instructions; a few kept cycles are all it needs for that.
    PipelineDiagram diagram(8);
    diagram.Sync(sim);
    const uint64_t before = sim.stepsSinceReset();
    const std::optional<uint64_t> last = ProgramEndAddress(sim);
    FinishedRun run;
    // The end is tested before the limit, so a program ending on exactly the last allowed step
    // still counts as finished.
    while (!(run.finished = ProgramFinishedAt(sim, last)) && run.steps < limit) {
        sim.Step();
        diagram.Sync(sim);
        ++run.steps;
    }
    // Counted from the reset, so unlike run.steps it includes steps taken before this call.
    run.cycles = CycleAfterSteps(sim.layout(), before + run.steps) - 1;
    run.completed = diagram.figures().completed;
    return run;
}

size_t FormatCpi(const FinishedRun& run, char* buffer, size_t size) {
    if (size == 0) return 0;
    const int n = run.completed == 0 ? std::snprintf(buffer, size, "-")
                                     : std::snprintf(buffer, size, "%.2f", double(run.cycles) / double(run.completed));
    // snprintf returns the untruncated length, so cut-off text reports size - 1.
    return n < 0 ? 0 : size_t(n) < size ? size_t(n) : size - 1;
}
