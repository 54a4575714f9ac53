#include "model/MainControl.h"
#include "model/PortAccess.h"

#include <array>
#include <cmath>

namespace {
constexpr std::array<ControlRecord, 5> decodingTable{{
    // opcode RegDst Branch MemToReg MemRead ALUOp MemWrite ALUSrc RegWrite
    {0, 1, 0, 0, 0, 2, 0, 0, 1},   // R-format and nop
    {4, 0, 1, 0, 0, 1, 0, 0, 0},   // beq
    {8, 0, 0, 0, 0, 0, 0, 1, 1},   // addi
    {35, 0, 0, 1, 1, 0, 0, 1, 1},  // lw
    {43, 0, 0, 0, 0, 0, 1, 1, 0},  // sw
}};

// An opcode outside the table drives every signal 0: nothing is written and no branch is taken.
constexpr ControlRecord noSignals{-1, 0, 0, 0, 0, 0, 0, 0, 0};

// x of a point on the right half of the oval at height fy.
double rim(double fy) {
    return 0.5 + std::sqrt(0.25 - (fy - 0.5) * (fy - 0.5));
}
}  // namespace

const ControlRecord* decodeOpcode(uint64_t opcode) {
    for (const ControlRecord& r : decodingTable) {
        if (uint64_t(r.opcode) == opcode) return &r;
    }
    return nullptr;
}

MainControl::MainControl(LayoutKind, double x, double y, double width, double height, std::string name)
    : Control(x, y, width, height, std::move(name), ComponentType::MainControl, true, false, 0.1, 0.5) {
    createInputPort(Input, 0, 0.5, PortSide::Left, "Input", true, false, false, 0, 0, 26, 6);
    createOutputPort(RegDst, 0.5, 0, PortSide::Bottom, "RegDst", true, false, true, 0, -0.05);
    createOutputPort(Branch, rim(0.875), 0.875, PortSide::Right, "Branch", true, true, true, 1.1, 0.895);
    createOutputPort(MemToReg, rim(0.75), 0.75, PortSide::Right, "MemToReg", true, false, true, 1.1, 0.77);
    createOutputPort(MemRead, rim(0.625), 0.625, PortSide::Right, "MemRead", true, false, true, 1.1, 0.645);
    createOutputPort(ALUOp, 1, 0.5, PortSide::Right, "ALUOp", true, false, true, 1.1, 0.52);
    createOutputPort(MemWrite, rim(0.375), 0.375, PortSide::Right, "MemWrite", true, false, true, 1.1, 0.395);
    createOutputPort(ALUSrc, rim(0.25), 0.25, PortSide::Right, "ALUSrc", true, false, true, 1.1, 0.27);
    createOutputPort(RegWrite, rim(0.125), 0.125, PortSide::Right, "RegWrite", true, false, true, 1.1, 0.145);
}

template <class Ports>
void MainControl::compute(const Ports& p) {
    const ControlRecord* found = decodeOpcode(p.in(Input) & 0xFFFFFFFFull);
    const ControlRecord& r = found ? *found : noSignals;
    p.set(RegDst, r.regDst);
    p.set(Branch, r.branch);
    p.set(MemToReg, r.memToReg);
    p.set(MemRead, r.memRead);
    p.set(ALUOp, uint64_t(r.aluOp));
    p.set(MemWrite, r.memWrite);
    p.set(ALUSrc, r.aluSrc);
    p.set(RegWrite, r.regWrite);
}

template void MainControl::compute(const OwnPorts&);
template void MainControl::compute(const FlatPorts&);

void MainControl::evaluate() {
    compute(OwnPorts(*this));
    activateWhenReady(Ready);
}
