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

IFIDReg::IFIDReg(LayoutKind layout, double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::IFIDReg, 0.04, 1.005) {
    createPorts(layout, Rows);
    if (layout == LayoutKind::Forwarding) {
        renamePort(0, "Instruction");
        renamePort(1, "PC");
    }
}
