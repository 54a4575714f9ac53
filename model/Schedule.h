// When the state elements act within a clock step, per layout kind. Every
// state element counts its own evaluations; these numbers are the whole timing.
#pragma once

#include <cstdint>

#include "model/Types.h"

struct Schedule {
    int passesPerStep;
    // The PC counts down from its period; it samples its input and drives its
    // output when the counter reaches these values.
    int pcPeriod;
    int pcSamplePhase;
    int pcDrivePhase;
    // The register file and the data memory count down from their period too
    // and write on the passes that count down to these values (bit v for v).
    // In the pipelined layouts their inputs hold still from pass to pass, so one write is enough.
    int registersPeriod;
    uint32_t registersWriteAt;
    int dataMemoryPeriod;
    uint32_t dataMemoryWriteAt;
    // Pipeline registers count down from their period and latch at this count.
    int pipelineRegisterPeriod;
    int pipelineRegisterLatchAt;
    // The register file writes once the step's values have settled, after the
    // passes, instead of on a pass of the next step: the cycle at rest then shows
    // the write-back as done, which the next ID/EX takes (sim/ClockEngine.cpp).
    bool registersWriteAtRest = false;
};

inline constexpr Schedule SingleCycleSchedule{1, 7, 0, 0, 7, 1u << 0, 7, 1u << 2 | 1u << 1, 5, 1};
inline constexpr Schedule PipelinedSchedule{5, 5, 2, 1, 5, 1u << 3, 5, 1u << 3, 5, 1};
// The hazard layout stalls and flushes so that every result is right, and a student
// checks that against what stands at rest: write first, read later, within the cycle.
inline constexpr Schedule HazardSchedule{5, 5, 2, 1, 5, 0, 5, 1u << 3, 5, 1, true};
