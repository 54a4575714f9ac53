#include "model/IDEXReg.h"

#include <utility>

namespace {
// index, output, y pipelined, y forwarding, control; -1: not in that layout
constexpr PipelineRegister::PortRow Rows[] = {
    {0, false, 0.05, 0.04},    // rd field
    {1, false, 0.095, 0.08},   // rt field
    {2, false, 0.195, 0.2},    // extended immediate
    {3, false, 0.397, 0.397},  // read data 2
    {4, false, 0.5, 0.5},      // read data 1
    {5, false, 0.74, 0.78},    // PC + 4
    {6, false, 0.84, 0.86},    // EX group
    {7, false, 0.9, 0.925},    // MEM group
    {8, false, 0.96, 0.985},   // WB group
    {9, true, 0.05, 0.04},         {10, true, 0.095, 0.08}, {11, true, 0.195, 0.2},       {12, true, 0.397, 0.397},
    {13, true, 0.5, 0.5},          {14, true, 0.74, 0.78},  {15, true, 0.84, 0.85, true},  // ALUSrc
    {16, true, 0.895, 0.86, true},                                                         // ALUOp
    {17, true, 0.9, 0.87, true},                                                           // RegDst
    {18, true, 0.91, 0.925, true},                                                         // MEM group
    {19, true, 0.96, 0.985, true},                                                         // WB group
    {20, false, -1, 0.11},                                                                 // rs field
    {21, true, -1, 0.11},
};
}  // namespace

IDEXReg::IDEXReg(const PartSetup& setup, double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::IDEXReg, -0.08, 1.005),
      rsField(setup.has(PartOption::ForwardingPlaces)),
      memReadOut(setup.has(PartOption::MemReadOut)) {
    createPorts(setup, Rows);
    if (memReadOut) createOutputPort(MemRead, 1, 0.01, PortSide::Right, "MemRead", true, false, false, 0, 0);
}
