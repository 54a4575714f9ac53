#include "model/EXMEMReg.h"

#include <utility>

namespace {
// index, output, y pipelined, y forwarding, control
constexpr PipelineRegister::PortRow Rows[] = {
    {0, false, 0.075, 0.06},   // write register number
    {1, false, 0.32, 0.315},   // store data
    {2, false, 0.41, 0.41},    // Zero
    {3, false, 0.425, 0.425},  // ALU result
    {4, false, 0.68, 0.725},   // branch target
    {5, false, 0.91, 0.925},   // MEM group
    {6, false, 0.96, 0.985},   // WB group
    {7, true, 0.075, 0.06},        {8, true, 0.32, 0.315},  {9, true, 0.41, 0.41},
    {10, true, 0.425, 0.425},      {11, true, 0.68, 0.725}, {12, true, 0.902, 0.92, true},  // Branch
    {13, true, 0.91, 0.925, true},                                                          // MemWrite
    {14, true, 0.92, 0.932, true},                                                          // MemRead
    {15, true, 0.96, 0.985, true},                                                          // WB group
};
}  // namespace

EXMEMReg::EXMEMReg(const PartSetup& setup, double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::EXMEMReg, -0.35, 1.005),
      forwardsRegWrite(setup.has(PartOption::RegWriteOut)) {
    createPorts(setup, Rows);
    if (forwardsRegWrite) createOutputPort(RegWrite, 1, 0.01, PortSide::Right, "RegWrite", true, false, false, 0, 0);
}
