#include "model/MEMWBReg.h"

#include <utility>

namespace {
// index, output, y pipelined, y forwarding, control
constexpr PipelineRegister::PortRow Rows[] = {
    {0, false, 0.086, 0.07},   // write register number
    {1, false, 0.495, 0.495},  // memory data
    {2, false, 0.6, 0.6},      // ALU result
    {3, false, 0.96, 0.96},    // WB group
    {4, true, 0.086, 0.07},      {5, true, 0.495, 0.495}, {6, true, 0.6, 0.6}, {7, true, 0.95, 0.95, true},  // MemToReg
    {8, true, 0.96, 0.96, true},                                                                             // RegWrite
};
}  // namespace

MEMWBReg::MEMWBReg(const PartSetup& setup, double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::MEMWBReg, -0.35, 1.005),
      forwardsRegWrite(setup.has(PartOption::RegWriteOut)) {
    createPorts(setup, Rows);
    if (forwardsRegWrite)
        createOutputPort(RegWriteBelow, 1, 0.012, PortSide::Right, "RegWrite", true, false, false, 0, 0);
}
