#include "model/DataMemory.h"

#include <utility>

DataMemory::DataMemory(LayoutKind layout, double x, double y, double width, double height, std::string name)
    : Memory(x, y, width, height, std::move(name), ComponentType::DataMemory, 0.35, 0.55),
      period(layout == LayoutKind::Simple ? 7 : 5),
      writeFrom(layout == LayoutKind::Simple ? 5 : 2) {
    memWrite = createInputPort(0, 0.2, 1, PortSide::Top, "MemWrite", false, false, false, 0, 0, 0, 32);
    memRead = createInputPort(1, 0.8, 1, PortSide::Top, "MemRead", false, false, false, 0, 0, 0, 32);
    address = createInputPort(2, 0, 0.8, PortSide::Left, "Address", false, false, true, 0.02, 0.78, 0, 32);
    writeData = createInputPort(3, 0, 0.2, PortSide::Left, "Write Data", false, false, true, 0.02, 0.18, 0, 32);
    readData = createOutputPort(4, 1, 0.8, PortSide::Right, "Read Data", false, false, true, 0.55, 0.78);
}

void DataMemory::reset() {
    phase = 0;
    Clear();
}

void DataMemory::evaluate() {
    const uint64_t mw = memWrite->value();
    const uint64_t mr = memRead->value();
    const uint64_t a = address->value();
    const uint64_t d = writeData->value();
    phase = (phase + 1) % period;
    if (mw != 0 && phase >= writeFrom) Write(a, d);
    // Read after the write, so a same-pass read returns the new value;
    // with MemRead off the output holds what was read last.
    if (mr != 0) readData->storedValue = Read(a);
    activateWhenReady([&] { return inputsValid(); });
}
