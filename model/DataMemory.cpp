#include "model/DataMemory.h"

#include <utility>

DataMemory::DataMemory(const PartSetup& setup, double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::DataMemory, 0.35, 0.55),
      Countdown(setup.schedule->dataMemoryPeriod, setup.schedule->dataMemoryWriteAt) {
    createInputPort(0, 0.2, 1, PortSide::Top, "MemWrite", false, false, false, 0, 0, 0, 32);
    createInputPort(1, 0.8, 1, PortSide::Top, "MemRead", false, false, false, 0, 0, 0, 32);
    createInputPort(2, 0, 0.8, PortSide::Left, "Address", false, false, true, 0.02, 0.78, 0, 32);
    createInputPort(3, 0, 0.2, PortSide::Left, "Write Data", false, false, true, 0.02, 0.18, 0, 32);
    createOutputPort(4, 1, 0.8, PortSide::Right, "Read Data", false, false, true, 0.55, 0.78);
}

void DataMemory::reset() {
    restartCount();
    Clear();
}
