#include "model/IDEXReg.h"

#include <utility>

namespace {
// index, output, y pipelined, y forwarding, control; -1: not in that layout
constexpr PipelineRegister::PortRow Rows[] = {
    {IDEXReg::RdIn, false, 0.05, 0.04},           // rd field
    {IDEXReg::RtIn, false, 0.095, 0.08},          // rt field
    {IDEXReg::ImmediateIn, false, 0.195, 0.2},    // extended immediate
    {IDEXReg::ReadData2In, false, 0.397, 0.397},  // read data 2
    {IDEXReg::ReadData1In, false, 0.5, 0.5},      // read data 1
    {IDEXReg::PcPlus4In, false, 0.74, 0.78},      // PC + 4
    {IDEXReg::ExIn, false, 0.84, 0.86},           // EX group
    {IDEXReg::MemIn, false, 0.9, 0.925},          // MEM group
    {IDEXReg::WbIn, false, 0.96, 0.985},          // WB group
    {IDEXReg::RdOut, true, 0.05, 0.04},
    {IDEXReg::RtOut, true, 0.095, 0.08},
    {IDEXReg::ImmediateOut, true, 0.195, 0.2},
    {IDEXReg::ReadData2Out, true, 0.397, 0.397},
    {IDEXReg::ReadData1Out, true, 0.5, 0.5},
    {IDEXReg::PcPlus4Out, true, 0.74, 0.78},
    {IDEXReg::ALUSrc, true, 0.84, 0.85, true},   // ALUSrc
    {IDEXReg::ALUOp, true, 0.895, 0.86, true},   // ALUOp
    {IDEXReg::RegDst, true, 0.9, 0.87, true},    // RegDst
    {IDEXReg::MemOut, true, 0.91, 0.925, true},  // MEM group
    {IDEXReg::WbOut, true, 0.96, 0.985, true},   // WB group
    {IDEXReg::RsIn, false, -1, 0.11},            // rs field
    {IDEXReg::RsOut, true, -1, 0.11},
};
}  // namespace

IDEXReg::IDEXReg(const PartSetup& setup, double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::IDEXReg, -0.08, 1.005),
      rsField(setup.has(PartOption::ForwardingPlaces)),
      memReadOut(setup.has(PartOption::MemReadOut)) {
    createPorts(setup, Rows);
    if (memReadOut)
        createOutputPort(MemRead, {.fx = 1, .fy = 0.01, .side = PortSide::Right, .name = "MemRead", .isControl = true});
}
