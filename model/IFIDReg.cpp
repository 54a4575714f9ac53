#include "model/IFIDReg.h"

#include <utility>

namespace {
// index, output, y pipelined, y forwarding, control, PC path
constexpr PipelineRegister::PortRow Rows[] = {
    {0, false, 0.495, 0.5},
    {1, false, 0.855, 0.91},
    {2, true, 0.495, 0.5},
    {3, true, 0.855, 0.91, false, true},
};
}  // namespace

IFIDReg::IFIDReg(const PartSetup& setup, double x, double y, double width, double height, std::string name)
    // A gated IF/ID's flush comes in from above where the name would stand.
    : Part(x, y, width, height, std::move(name), ComponentKind::IFIDReg, setup.has(PartOption::Gated) ? -0.6 : 0.04,
           1.005),
      gated(setup.has(PartOption::Gated)) {
    createPorts(setup, Rows);
    // What the PC points at is an instruction.
    setPortValue(CarriedIn, uint64_t(Carried::Valid));
    if (setup.has(PartOption::ForwardingPlaces)) {
        renamePort(0, "Instruction");
        renamePort(1, "PC");
    }
    if (gated) {
        createInputPort(Write, 0.5, 0, PortSide::Bottom, "IF/ID Write", true, false, false, 0, 0, 0, 32);
        createInputPort(Flush, 0.6, 1, PortSide::Top, "Flush", true, false, false, 0, 0, 0, 32);
    }
}
