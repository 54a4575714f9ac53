// Data store: written on the late passes of a step, read on every evaluation.
#pragma once

#include <string>

#include "model/Memory.h"
#include "model/Schedule.h"

class DataMemory : public Memory {
public:
    DataMemory(LayoutKind layout, double x, double y, double width, double height, std::string name);

    void reset() override;
    enum Port { MemWrite = 0, MemRead = 1, Address = 2, WriteData = 3, ReadData = 4 };
    static constexpr ReadyPorts Ready = EveryInput;
    void evaluate() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h).
    template <class Ports>
    void compute(const Ports& p);

    int phase = 0;
    int period;
    int writeFrom;

};
