#include "model/DataMemory.h"
#include "model/PortAccess.h"

#include <utility>

DataMemory::DataMemory(LayoutKind layout, double x, double y, double width, double height, std::string name)
    : Memory(x, y, width, height, std::move(name), ComponentType::DataMemory, 0.35, 0.55),
      period(scheduleFor(layout).dataMemoryPeriod),
      writeFrom(scheduleFor(layout).dataMemoryWriteFrom) {
    createInputPort(0, 0.2, 1, PortSide::Top, "MemWrite", false, false, false, 0, 0, 0, 32);
    createInputPort(1, 0.8, 1, PortSide::Top, "MemRead", false, false, false, 0, 0, 0, 32);
    createInputPort(2, 0, 0.8, PortSide::Left, "Address", false, false, true, 0.02, 0.78, 0, 32);
    createInputPort(3, 0, 0.2, PortSide::Left, "Write Data", false, false, true, 0.02, 0.18, 0, 32);
    createOutputPort(4, 1, 0.8, PortSide::Right, "Read Data", false, false, true, 0.55, 0.78);
}

void DataMemory::reset() {
    phase = 0;
    Clear();
}

template <class Ports>
void DataMemory::compute(const Ports& p) {
    const uint64_t mw = p.in(MemWrite);
    const uint64_t mr = p.in(MemRead);
    const uint64_t a = p.in(Address);
    const uint64_t d = p.in(WriteData);
    phase = (phase + 1) % period;
    if (mw != 0 && phase >= writeFrom) Write(a, d);
    // Read after the write, so a same-pass read returns the new value;
    // with MemRead off the output holds what was read last.
    if (mr != 0) p.set(ReadData, Read(a));
}

template void DataMemory::compute(const OwnPorts&);
template void DataMemory::compute(const FlatPorts&);

void DataMemory::evaluate() {
    compute(OwnPorts(*this));
    activateWhenReady(Ready);
}
