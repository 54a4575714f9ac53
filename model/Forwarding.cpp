/*
 * Places the ports of the unit that compares two read register numbers with the destinations held
 * in EX/MEM and MEM/WB and gives each operand a selector; with register 8 read and 8 in both, the
 * selector is 2.
 */
#include "model/Forwarding.h"

#include <utility>

Forwarding::Forwarding(const PartSetup& setup, double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::Forwarding, true, false, 0.3, 0.6),
      checksRegWrite(setup.has(PartOption::ChecksRegWrite)) {
    createInputPort(ReadReg2, {.fx = 0, .fy = 0.25, .side = PortSide::Left, .name = "Read Reg 2"});
    createInputPort(ReadReg1, {.fx = 0, .fy = 0.75, .side = PortSide::Left, .name = "Read Reg 1"});
    createInputPort(MemWbWriteReg, {.fx = 1, .fy = 0.25, .side = PortSide::Right, .name = "MEM/WB Write Reg"});
    createInputPort(ExMemWriteReg, {.fx = 1, .fy = 0.75, .side = PortSide::Right, .name = "EX/MEM Write Reg"});
    createOutputPort(ForwardB, {.fx = 0.25, .fy = 1, .side = PortSide::Top, .name = "Forward B"});
    createOutputPort(ForwardA, {.fx = 0.75, .fy = 1, .side = PortSide::Top, .name = "Forward A"});
    // These two ports exist only with the flag, and compute looks at the flag first, so a layout
    // without them never has them read.
    if (checksRegWrite) {
        createInputPort(ExMemRegWrite, {.fx = 1, .fy = 0.5, .side = PortSide::Right, .name = "EX/MEM RegWrite"});
        createInputPort(MemWbRegWrite, {.fx = 1, .fy = 0.05, .side = PortSide::Right, .name = "MEM/WB RegWrite"});
    }
}

void Forwarding::draw(const DrawContext& dc) { drawPlainBody(dc); }
