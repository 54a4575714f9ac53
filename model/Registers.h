// The register file: two read ports, one write port.
#pragma once

#include <string>

#include "model/Countdown.h"
#include "model/Memory.h"
#include "model/Part.h"
#include "model/Schedule.h"

class Registers : public Part<Registers, Memory>, public Countdown {
public:
    Registers(LayoutKind layout, double x, double y, double width, double height, std::string name);

    enum Port { RegWrite = 0, WriteData = 1, ReadReg1 = 2, ReadReg2 = 3, WriteReg = 4, ReadData1 = 5, ReadData2 = 6 };
    static constexpr ReadyPorts Ready = portBit(ReadReg1) | portBit(ReadReg2);
    void reset() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);
};

// Writes once per instruction, on the pass its schedule names. Single-cycle:
// the pass in which the PC takes its next value, when every value of the
// instruction has settled; writing on earlier passes would store
// half-computed results that feed back through the read ports, so
// "addi $1, $1, 1" would add more than once. Pipelined: the second pass of a
// step, while MEM/WB's outputs hold still, early enough for ID/EX to latch the value.
template <class Ports>
void Registers::compute(const Ports& p) {
    // Reads come first: a value written now is seen by the next evaluation.
    p.set(ReadData1, Read(p.in(ReadReg1)));
    p.set(ReadData2, Read(p.in(ReadReg2)));
    if (actsOn(tick()) && p.in(RegWrite) != 0) {
        const uint64_t n = p.in(WriteReg);
        if (n != 0) Write(n, p.in(WriteData));  // register 0 always reads 0
    }
}
