#include "model/IFIDReg.h"

#include <utility>

namespace {
// index, output, y pipelined, y forwarding, control, PC path
constexpr PipelineRegister::PortRow Rows[] = {
    {IFIDReg::InstructionIn, false, 0.495, 0.5},
    {IFIDReg::PcPlus4In, false, 0.855, 0.91},
    {IFIDReg::InstructionOut, true, 0.495, 0.5},
    {IFIDReg::PcPlus4Out, true, 0.855, 0.91, false, true},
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
        renamePort(InstructionIn, "Instruction");
        renamePort(PcPlus4In, "PC");
    }
    if (gated) {
        createInputPort(Write,
                        {.fx = 0.5, .fy = 0, .side = PortSide::Bottom, .name = "IF/ID Write", .isControl = true});
        createInputPort(Flush, {.fx = 0.6, .fy = 1, .side = PortSide::Top, .name = "Flush", .isControl = true});
    }
}
