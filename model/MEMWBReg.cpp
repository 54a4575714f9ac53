#include "model/MEMWBReg.h"

#include <utility>

namespace {
// index, output, y pipelined, y forwarding, control
constexpr PipelineRegister::PortRow Rows[] = {
    {MEMWBReg::WriteRegIn, false, 0.086, 0.07},  // write register number
    {MEMWBReg::MemDataIn, false, 0.495, 0.495},  // memory data
    {MEMWBReg::ALUResultIn, false, 0.6, 0.6},    // ALU result
    {MEMWBReg::WbIn, false, 0.96, 0.96},         // WB group
    {MEMWBReg::WriteRegOut, true, 0.086, 0.07},   {MEMWBReg::MemDataOut, true, 0.495, 0.495},
    {MEMWBReg::ALUResultOut, true, 0.6, 0.6},     {MEMWBReg::MemToReg, true, 0.95, 0.95, true},  // MemToReg
    {MEMWBReg::RegWrite, true, 0.96, 0.96, true},                                                // RegWrite
};
}  // namespace

MEMWBReg::MEMWBReg(const PartSetup& setup, double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::MEMWBReg, -0.35, 1.005),
      forwardsRegWrite(setup.has(PartOption::RegWriteOut)) {
    createPorts(setup, Rows);
    if (forwardsRegWrite)
        createOutputPort(RegWriteBelow,
                         {.fx = 1, .fy = 0.012, .side = PortSide::Right, .name = "RegWrite", .isControl = true});
}
