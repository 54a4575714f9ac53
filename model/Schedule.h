// When the state elements act within a clock step, per layout kind. Every
// state element counts its own evaluations; these numbers are the whole timing.
#pragma once

#include "model/Types.h"

struct Schedule {
    int passesPerStep;
    // The PC counts down from its period; it samples its input and drives its
    // output when the counter reaches these values.
    int pcPeriod;
    int pcSamplePhase;
    int pcDrivePhase;
    int registersPeriod;
    int dataMemoryPeriod;
    int dataMemoryWriteFrom;  // first phase in which a store is written
    // Pipeline registers count down from their period and latch at this count.
    int pipelineRegisterPeriod;
    int pipelineRegisterLatchAt;
};

inline constexpr Schedule SingleCycleSchedule{1, 7, 0, 0, 7, 7, 5, 5, 1};
inline constexpr Schedule PipelinedSchedule{5, 5, 2, 1, 5, 5, 2, 5, 1};

constexpr const Schedule& scheduleFor(LayoutKind kind) {
    return kind == LayoutKind::Simple ? SingleCycleSchedule : PipelinedSchedule;
}
