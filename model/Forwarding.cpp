#include "model/Forwarding.h"

#include <utility>

Forwarding::Forwarding(const PartSetup& setup, double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::Forwarding, true, false, 0.3, 0.6),
      checksRegWrite(setup.has(PartOption::ChecksRegWrite)) {
    createInputPort(0, 0, 0.25, PortSide::Left, "Read Reg 2", false, false, false, 0, 0, 0, 32);
    createInputPort(1, 0, 0.75, PortSide::Left, "Read Reg 1", false, false, false, 0, 0, 0, 32);
    createInputPort(2, 1, 0.25, PortSide::Right, "MEM/WB Write Reg", false, false, false, 0, 0, 0, 32);
    createInputPort(3, 1, 0.75, PortSide::Right, "EX/MEM Write Reg", false, false, false, 0, 0, 0, 32);
    createOutputPort(4, 0.25, 1, PortSide::Top, "Forward B", false, false, false, 0, 0);
    createOutputPort(5, 0.75, 1, PortSide::Top, "Forward A", false, false, false, 0, 0);
    if (checksRegWrite) {
        createInputPort(ExMemRegWrite, 1, 0.5, PortSide::Right, "EX/MEM RegWrite", false, false, false, 0, 0, 0, 32);
        createInputPort(MemWbRegWrite, 1, 0.05, PortSide::Right, "MEM/WB RegWrite", false, false, false, 0, 0, 0, 32);
    }
}

void Forwarding::draw(const DrawContext& dc) { drawPlainBody(dc); }
