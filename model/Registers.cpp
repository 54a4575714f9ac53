#include "model/Registers.h"

#include <utility>

Registers::Registers(const PartSetup& setup, double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::Registers, 0.6, 0.48),
      Countdown(setup.schedule->registersPeriod, setup.schedule->registersWriteAt),
      writeFirst(setup.has(PartOption::WriteFirst)),
      atRest(setup.schedule->registersWriteAtRest) {
    createInputPort(0, 0.5, 1, PortSide::Top, "RegWrite", false, false, false, 0, 0, 0, 32);
    createInputPort(1, 0, 0.8, PortSide::Left, "Write Data", false, false, true, 0.02, 0.78, 0, 32);
    createInputPort(2, 0, 0.6, PortSide::Left, "Read Reg 1", false, false, true, 0.02, 0.58, 21, 5);
    createInputPort(3, 0, 0.4, PortSide::Left, "Read Reg 2", false, false, true, 0.02, 0.38, 16, 5);
    createInputPort(4, 0, 0.2, PortSide::Left, "Write Reg", false, false, true, 0.02, 0.18, 0, 32);
    createOutputPort(5, 1, 0.8, PortSide::Right, "Read Data 1", false, false, true, 0.5, 0.78);
    createOutputPort(6, 1, 0.2, PortSide::Right, "Read Data 2", false, false, true, 0.5, 0.18);
}

void Registers::reset() {
    restartCount();
    Clear();
}
