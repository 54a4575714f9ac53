#include "model/Registers.h"

#include <utility>

Registers::Registers(LayoutKind layout, double x, double y, double width, double height, std::string name)
    : Memory(x, y, width, height, std::move(name), ComponentType::Registers, 0.6, 0.48),
      period(layout == LayoutKind::Simple ? 7 : 5),
      singleCycle(layout == LayoutKind::Simple) {
    regWrite = createInputPort(0, 0.5, 1, PortSide::Top, "RegWrite", false, false, false, 0, 0, 0, 32);
    writeData = createInputPort(1, 0, 0.8, PortSide::Left, "Write Data", false, false, true, 0.02, 0.78, 0, 32);
    readReg1 = createInputPort(2, 0, 0.6, PortSide::Left, "Read Reg 1", false, false, true, 0.02, 0.58, 21, 5);
    readReg2 = createInputPort(3, 0, 0.4, PortSide::Left, "Read Reg 2", false, false, true, 0.02, 0.38, 16, 5);
    writeReg = createInputPort(4, 0, 0.2, PortSide::Left, "Write Reg", false, false, true, 0.02, 0.18, 0, 32);
    readData1 = createOutputPort(5, 1, 0.8, PortSide::Right, "Read Data 1", false, false, true, 0.5, 0.78);
    readData2 = createOutputPort(6, 1, 0.2, PortSide::Right, "Read Data 2", false, false, true, 0.5, 0.18);
}

void Registers::reset() {
    phase = 0;
    passesSinceWrite = 0;
    Clear();
}

void Registers::writeBack() {
    const uint64_t n = writeReg->value();
    if (n != 0) Write(n, writeData->value());  // register 0 always reads 0
}

void Registers::evaluate() {
    const uint64_t w = regWrite->value();
    // Reads come first: a value written now is seen by the next evaluation.
    readData1->storedValue = Read(readReg1->value());
    readData2->storedValue = Read(readReg2->value());

    if (singleCycle) {
        // Single-cycle: write once per instruction, on the pass in which the
        // PC takes its next value (every period-th evaluation), when every
        // value of the instruction has settled. Writing on earlier passes would
        // store half-computed results that feed back through the read ports,
        // so "addi $1, $1, 1" would add more than once.
        if (++passesSinceWrite == period) {
            passesSinceWrite = 0;
            if (w != 0) writeBack();
        }
    } else {
        // Pipelined: the write-back inputs hold still for five passes; the
        // phase runs once around per writing instruction.
        if (phase >= 2) writeBack();
        if (w != 0) phase = (phase + 1) % period;
    }

    activateWhenReady([&] { return readReg1->isValid() && readReg2->isValid(); });
}

// "Write Data" is left out on purpose.
bool Registers::inputsValid() const {
    return regWrite->isValid() && readReg1->isValid() && readReg2->isValid() && writeReg->isValid();
}
