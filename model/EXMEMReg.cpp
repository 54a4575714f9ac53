/*
 * Describes the ports of the register between EX and MEM in one table, with a height for each of
 * two layouts, and builds them from it. On a latch, compute copies the first five inputs to the
 * outputs seven indices higher, so both runs must keep the same order. It then splits the MEM
 * group: 4 sets only MemRead, 2 only MemWrite, 1 only Branch.
 */
#include "model/EXMEMReg.h"

#include <utility>

namespace {
// index, output, y pipelined, y forwarding, control
constexpr PipelineRegister::PortRow Rows[] = {
    {EXMEMReg::WriteRegIn, false, 0.075, 0.06},      // write register number
    {EXMEMReg::StoreDataIn, false, 0.32, 0.315},     // store data
    {EXMEMReg::ZeroIn, false, 0.41, 0.41},           // Zero
    {EXMEMReg::ALUResultIn, false, 0.425, 0.425},    // ALU result
    {EXMEMReg::BranchTargetIn, false, 0.68, 0.725},  // branch target
    {EXMEMReg::MemIn, false, 0.91, 0.925},           // MEM group
    {EXMEMReg::WbIn, false, 0.96, 0.985},            // WB group
    {EXMEMReg::WriteRegOut, true, 0.075, 0.06},     {EXMEMReg::StoreDataOut, true, 0.32, 0.315},
    {EXMEMReg::ZeroOut, true, 0.41, 0.41},          {EXMEMReg::ALUResultOut, true, 0.425, 0.425},
    {EXMEMReg::BranchTargetOut, true, 0.68, 0.725}, {EXMEMReg::Branch, true, 0.902, 0.92, true},  // Branch
    {EXMEMReg::MemWrite, true, 0.91, 0.925, true},                                                // MemWrite
    {EXMEMReg::MemRead, true, 0.92, 0.932, true},                                                 // MemRead
    {EXMEMReg::WbOut, true, 0.96, 0.985, true},                                                   // WB group
};
}  // namespace

EXMEMReg::EXMEMReg(const PartSetup& setup, double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::EXMEMReg, -0.35, 1.005),
      forwardsRegWrite(setup.has(PartOption::RegWriteOut)) {
    // RegWrite has no row in the table: it exists only under its option, and compute tests the
    // same flag before setting it.
    createPorts(setup, Rows);
    if (forwardsRegWrite)
        createOutputPort(RegWrite,
                         {.fx = 1, .fy = 0.01, .side = PortSide::Right, .name = "RegWrite", .isControl = true});
}
