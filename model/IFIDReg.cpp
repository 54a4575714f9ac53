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

IFIDReg::IFIDReg(LayoutKind layout, double x, double y, double width, double height, std::string name)
    // The hazard layout's flush comes in from above where the name would stand.
    : Part(x, y, width, height, std::move(name), ComponentKind::IFIDReg, layout == LayoutKind::Hazard ? -0.6 : 0.04,
           1.005),
      gated(layout == LayoutKind::Hazard) {
    createPorts(layout, Rows);
    if (hasForwarding(layout)) {
        renamePort(InstructionIn, "Instruction");
        renamePort(PcPlus4In, "PC");
    }
    if (gated) {
        createInputPort(Write,
                        {.fx = 0.5, .fy = 0, .side = PortSide::Bottom, .name = "IF/ID Write", .isControl = true});
        createInputPort(Flush, {.fx = 0.6, .fy = 1, .side = PortSide::Top, .name = "Flush", .isControl = true});
    }
}
