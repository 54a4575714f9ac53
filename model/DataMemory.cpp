/*
 * Lays out the data store's ports and takes its write timing from the setup's schedule, which
 * compute then consults through tick and actsOn before a nonzero MemWrite may store a word.
 */
#include "model/DataMemory.h"

#include <utility>

// setup.schedule has to point to a schedule: both numbers are read through it here, with no
// default.
DataMemory::DataMemory(const PartSetup& setup, double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::DataMemory, 0.35, 0.55),
      Countdown(setup.schedule->dataMemoryPeriod, setup.schedule->dataMemoryWriteAt) {
    createInputPort(MemWrite, {.fx = 0.2, .fy = 1, .side = PortSide::Top, .name = "MemWrite"});
    createInputPort(MemRead, {.fx = 0.8, .fy = 1, .side = PortSide::Top, .name = "MemRead"});
    createInputPort(Address, {.fx = 0,
                              .fy = 0.8,
                              .side = PortSide::Left,
                              .name = "Address",
                              .showLabel = true,
                              .labelDx = 0.02,
                              .labelDy = 0.78});
    createInputPort(WriteData, {.fx = 0,
                                .fy = 0.2,
                                .side = PortSide::Left,
                                .name = "Write Data",
                                .showLabel = true,
                                .labelDx = 0.02,
                                .labelDy = 0.18});
    createOutputPort(ReadData, {.fx = 1,
                                .fy = 0.8,
                                .side = PortSide::Right,
                                .name = "Read Data",
                                .showLabel = true,
                                .labelDx = 0.55,
                                .labelDy = 0.78});
}

// The count restarts along with the contents, so writes after a reset fall on the same passes as
// in a fresh run.
void DataMemory::reset() {
    restartCount();
    Clear();
}
