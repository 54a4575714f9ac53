// The register file: two read ports, one write port.
#pragma once

#include <string>

#include "model/Countdown.h"
#include "model/Memory.h"
#include "model/Part.h"
#include "model/PartSetup.h"

class Registers : public Part<Registers, Memory>, public Countdown {
public:
    Registers(const PartSetup& setup, double x, double y, double width, double height, std::string name);

    enum Port { RegWrite = 0, WriteData = 1, ReadReg1 = 2, ReadReg2 = 3, WriteReg = 4, ReadData1 = 5, ReadData2 = 6 };
    static constexpr ReadyPorts Ready = portBit(ReadReg1) | portBit(ReadReg2);
    void reset() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);
    // Hazard layout: no pass writes; the clock calls this once per step, after
    // the step's values have settled, so the write and the reads it changes
    // are there at rest, as in the first and second half of the cycle.
    bool writesAtRest() const { return atRest; }
    template <class Ports>
    void writeBack(const Ports& p) {
        write(p);
        read(p);
    }

private:
    template <class Ports>
    void read(const Ports& p) {
        p.set(ReadData1, Read(p.in(ReadReg1)));
        p.set(ReadData2, Read(p.in(ReadReg2)));
    }
    template <class Ports>
    void write(const Ports& p) {
        if (p.in(RegWrite) == 0) return;
        const uint64_t n = p.in(WriteReg);
        if (n != 0) Write(n, p.in(WriteData));  // register 0 always reads 0
    }
    const bool writeFirst;
    const bool atRest;
};

// Writes once per instruction, on the pass its schedule names. Single-cycle:
// the pass in which the PC takes its next value, when every value of the
// instruction has settled; writing on earlier passes would store
// half-computed results that feed back through the read ports, so
// "addi $1, $1, 1" would add more than once. That write is the clock edge, so
// the reads of that pass still show the old value. Pipelined: the second pass
// of a step, while MEM/WB's outputs hold still; the write comes first, as in
// the first half of a cycle, so the reads of the same pass (the second half)
// show the new value in time for ID/EX. Hazard: no pass writes (writeBack).
template <class Ports>
void Registers::compute(const Ports& p) {
    if (!writeFirst) read(p);
    if (actsOn(tick())) write(p);
    if (writeFirst) read(p);
}
