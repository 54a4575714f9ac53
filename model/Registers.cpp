/*
 * Sets up the register file's ports and timing. The constructor copies from the layout's setup
 * when writes happen and whether they precede the reads; compute and writeBack in the header then
 * act on those choices. Each evaluation counts down once, so the write pass is right only while
 * the counter keeps step with the clock, and reset therefore restarts it along with clearing the
 * contents.
 */
#include "model/Registers.h"

#include <utility>

// The write mask has one bit per count: single-cycle has bit 0 of a period of 7, pipelined bit 3
// of a period of 5. The hazard schedule's mask is 0, so compute never writes there and atRest
// leaves the write to writeBack.
Registers::Registers(const PartSetup& setup, double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::Registers, 0.6, 0.48),
      Countdown(setup.schedule->registersPeriod, setup.schedule->registersWriteAt),
      writeFirst(setup.has(PartOption::WriteFirst)),
      atRest(setup.schedule->registersWriteAtRest) {
    createInputPort(RegWrite, {.fx = 0.5, .fy = 1, .side = PortSide::Top, .name = "RegWrite"});
    createInputPort(WriteData, {.fx = 0,
                                .fy = 0.8,
                                .side = PortSide::Left,
                                .name = "Write Data",
                                .showLabel = true,
                                .labelDx = 0.02,
                                .labelDy = 0.78});
    // Reads five bits from bit 21 of whatever word is wired in, the rs field of a MIPS
    // instruction: 0x012A4020 gives register 9.
    createInputPort(ReadReg1, {.fx = 0,
                               .fy = 0.6,
                               .side = PortSide::Left,
                               .name = "Read Reg 1",
                               .showLabel = true,
                               .labelDx = 0.02,
                               .labelDy = 0.58,
                               .lowBit = 21,
                               .bitCount = 5});
    // The rt field, bits 16 to 20: the same word 0x012A4020 gives register 10.
    createInputPort(ReadReg2, {.fx = 0,
                               .fy = 0.4,
                               .side = PortSide::Left,
                               .name = "Read Reg 2",
                               .showLabel = true,
                               .labelDx = 0.02,
                               .labelDy = 0.38,
                               .lowBit = 16,
                               .bitCount = 5});
    createInputPort(WriteReg, {.fx = 0,
                               .fy = 0.2,
                               .side = PortSide::Left,
                               .name = "Write Reg",
                               .showLabel = true,
                               .labelDx = 0.02,
                               .labelDy = 0.18});
    createOutputPort(ReadData1, {.fx = 1,
                                 .fy = 0.8,
                                 .side = PortSide::Right,
                                 .name = "Read Data 1",
                                 .showLabel = true,
                                 .labelDx = 0.5,
                                 .labelDy = 0.78});
    createOutputPort(ReadData2, {.fx = 1,
                                 .fy = 0.2,
                                 .side = PortSide::Right,
                                 .name = "Read Data 2",
                                 .showLabel = true,
                                 .labelDx = 0.5,
                                 .labelDy = 0.18});
}

// A counter left in mid-period would put later writes on the wrong pass of the step.
void Registers::reset() {
    restartCount();
    Clear();
}
