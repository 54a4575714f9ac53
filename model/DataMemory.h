// Data store: written on the passes its schedule names, read on every evaluation.
#pragma once

#include <string>

#include "model/Countdown.h"
#include "model/Memory.h"
#include "model/Part.h"
#include "model/PartSetup.h"

class DataMemory : public Part<DataMemory, Memory>, public Countdown {
public:
    DataMemory(const PartSetup& setup, double x, double y, double width, double height, std::string name);

    void reset() override;
    enum Port { MemWrite = 0, MemRead = 1, Address = 2, WriteData = 3, ReadData = 4 };
    static constexpr ReadyPorts Ready = EveryInput;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);
};

template <class Ports>
void DataMemory::compute(const Ports& p) {
    const uint64_t mw = p.in(MemWrite);
    const uint64_t mr = p.in(MemRead);
    const uint64_t a = p.in(Address);
    const uint64_t d = p.in(WriteData);
    if (actsOn(tick()) && mw != 0) Write(a, d);
    // Read after the write, so a same-pass read returns the new value;
    // with MemRead off the output holds what was read last.
    if (mr != 0) p.set(ReadData, Read(a));
}
