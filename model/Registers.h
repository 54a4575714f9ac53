// The register file: two read ports, one write port.
#pragma once

#include <string>

#include "model/Memory.h"
#include "model/Part.h"
#include "model/Schedule.h"

class Registers : public Part<Registers, Memory> {
public:
    Registers(LayoutKind layout, double x, double y, double width, double height, std::string name);

    enum Port { RegWrite = 0, WriteData = 1, ReadReg1 = 2, ReadReg2 = 3, WriteReg = 4, ReadData1 = 5, ReadData2 = 6 };
    static constexpr ReadyPorts Ready = portBit(ReadReg1) | portBit(ReadReg2);
    void reset() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);
    // Pipelined layouts: where the write-back stands in its round of passes.
    int writePhase() const { return phase; }

private:
    template <class Ports>
    void writeBack(const Ports& p);

    int phase = 0;
    int period;
    bool singleCycle;
    int passesSinceWrite = 0;  // single-cycle layout only
};

template <class Ports>
void Registers::writeBack(const Ports& p) {
    const uint64_t n = p.in(WriteReg);
    if (n != 0) Write(n, p.in(WriteData));  // register 0 always reads 0
}

template <class Ports>
void Registers::compute(const Ports& p) {
    const uint64_t w = p.in(RegWrite);
    // Reads come first: a value written now is seen by the next evaluation.
    p.set(ReadData1, Read(p.in(ReadReg1)));
    p.set(ReadData2, Read(p.in(ReadReg2)));

    if (singleCycle) {
        // Single-cycle: write once per instruction, on the pass in which the
        // PC takes its next value (every period-th evaluation), when every
        // value of the instruction has settled. Writing on earlier passes would
        // store half-computed results that feed back through the read ports,
        // so "addi $1, $1, 1" would add more than once.
        if (++passesSinceWrite == period) {
            passesSinceWrite = 0;
            if (w != 0) writeBack(p);
        }
    } else {
        // Pipelined: the write-back inputs hold still for five passes; the
        // phase runs once around per writing instruction.
        if (phase >= 2) writeBack(p);
        if (w != 0 && ++phase == period) phase = 0;
    }
}
