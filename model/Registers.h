// The register file: two read ports, one write port.
#pragma once

#include <string>

#include "model/Memory.h"
#include "model/Schedule.h"

class Registers : public Memory {
public:
    Registers(LayoutKind layout, double x, double y, double width, double height, std::string name);

    enum Port { RegWrite = 0, WriteData = 1, ReadReg1 = 2, ReadReg2 = 3, WriteReg = 4, ReadData1 = 5, ReadData2 = 6 };
    static constexpr ReadyPorts Ready = portBit(ReadReg1) | portBit(ReadReg2);
    void reset() override;
    void evaluate() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h).
    template <class Ports>
    void compute(const Ports& p);
    bool inputsValid() const override;

    int phase = 0;
    int period;

private:
    template <class Ports>
    void writeBack(const Ports& p);

    bool singleCycle;
    int passesSinceWrite = 0;  // single-cycle layout only
};
