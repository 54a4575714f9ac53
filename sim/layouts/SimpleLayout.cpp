// Single-cycle datapath: components, port settings and wires in build order.
// Junction ports: inputs 0 left, 1 top, 2 bottom, 3 right; outputs 4 left, 5 top, 6 bottom, 7 right.
#include "model/ALU.h"
#include "model/ALUControl.h"
#include "model/AndGate.h"
#include "model/DataMemory.h"
#include "model/InstructionMemory.h"
#include "model/MainControl.h"
#include "model/Mux.h"
#include "model/Node.h"
#include "model/PC.h"
#include "model/Registers.h"
#include "model/ShiftLeft2.h"
#include "model/SignExtend.h"
#include "sim/layouts/Netlist.h"

namespace {

// 27 components, in registry order.
constexpr ComponentRow simpleComponents[] = {
    // instance, class, label, x, y, width, height, stage, program-counter line
    /* 1*/ {"pc", ComponentKind::PC, "PC", 6, 67, 5, 8, 0, PcLine::Fixed},
    /* 2*/
    {"instructionMemory", ComponentKind::InstructionMemory, "Instruction\n Memory", 23, 59, 25, 25, 0, PcLine::Fixed},
    /* 3*/ {"regDstMux", ComponentKind::Mux, "M\nU\nX\n4", 75, 47, 5, 15, 0, PcLine::No},
    /* 4*/ {"control", ComponentKind::MainControl, "Control", 69, 90, 16, 34, 0, PcLine::Fixed},
    /* 5*/ {"pcAdder", ComponentKind::ALU, "Add", 30, 137, 10, 25, 0, PcLine::Yes},
    /* 6*/ {"registers", ComponentKind::Registers, "Registers", 91, 59, 25, 25, 0, PcLine::Fixed},
    /* 7*/ {"signExtend", ComponentKind::SignExtend, "  Sign\nExtend", 107, 35, 9, 15, 0, PcLine::Fixed},
    /* 8*/ {"aluSrcMux", ComponentKind::Mux, "M\nU\nX\n1", 141, 42, 5, 15, 0, PcLine::No},
    /* 9*/ {"shiftLeft2", ComponentKind::ShiftLeft2, "Shift\n Left\n  2", 129, 127, 9, 15, 0, PcLine::Yes},
    /*10*/ {"branchAdder", ComponentKind::ALU, "Add", 155, 129, 10, 25, 0, PcLine::Yes},
    /*11*/ {"alu", ComponentKind::ALU, "ALU", 152, 44, 10, 25, 0, PcLine::No},
    /*12*/ {"aluControl", ComponentKind::ALUControl, "   ALU\nControl", 153, 22, 9, 15, 0, PcLine::Fixed},
    /*13*/ {"dataMemory", ComponentKind::DataMemory, "  Data\nMemory", 178, 36, 25, 25, 0, PcLine::Fixed},
    /*14*/ {"branchGate", ComponentKind::AndGate, "", 177, 118, 8, 5, 0, PcLine::Yes},
    /*15*/ {"pcSrcMux", ComponentKind::Mux, "M\nU\nX\n2", 183, 137, 5, 15, 0, PcLine::Yes},
    /*16*/ {"memToRegMux", ComponentKind::Mux, "M\nU\nX\n3", 212, 52, 5, 15, 0, PcLine::No},
    /*17*/ {"node1", ComponentKind::Node, "", 53, 71, 2, 2, 0, PcLine::Fixed},
    /*18*/ {"node2", ComponentKind::Node, "", 16, 71, 2, 2, 0, PcLine::Fixed},
    /*19*/ {"node3", ComponentKind::Node, "", 143, 149, 2, 2, 0, PcLine::Fixed},
    /*20*/ {"node4", ComponentKind::Node, "", 125, 52, 2, 2, 0, PcLine::Fixed},
    /*21*/ {"node5", ComponentKind::Node, "", 121, 46, 2, 2, 0, PcLine::Fixed},
    /*22*/ {"node6", ComponentKind::Node, "", 171, 56, 2, 2, 0, PcLine::Fixed},
    /*23*/ {"node7", ComponentKind::Node, "", 53, 74, 2, 2, 0, PcLine::Fixed},
    /*24*/ {"node8", ComponentKind::Node, "", 53, 69, 2, 2, 0, PcLine::Fixed},
    /*25*/ {"node9", ComponentKind::Node, "", 53, 51, 2, 2, 0, PcLine::Fixed},
    /*26*/ {"node10", ComponentKind::Node, "", 87, 42, 2, 2, 0, PcLine::Fixed},
    /*27*/ {"node11", ComponentKind::Node, "", 65, 69, 2, 2, 0, PcLine::Fixed},
};

// The first sixteen rows have the same instance names and order as the pipelined table, but
// control is a MainControl here, with one output port per signal. Node names do not carry over:
// node1 splits the instruction here and the PC there, so wires cannot be copied between the
// layouts unchanged. Each row has stage 0, as one instruction uses the whole datapath at once.
// Route points are absolute and follow the boxes: node3 is at x 143, so wire 30 starts its route
// at {143, 160}, and moving the node means moving that point too.
CORVANE_CHECK_PART_COUNTS(simpleComponents);

// Both regDstMux inputs receive the instruction and cut a register number out of it, a step the
// pipelined layout does at ID/EX. For addi $2, $2, 3, encoded as 0x20420003, Input1 takes bits 16
// to 20 and gets rt = 2, the register to write. Input2 takes bits 11 to 15, which for addi belong
// to the immediate and give 0, so the wrong choice would name register 0. The RegDst row differs
// from the others in setting an output port of control. The aluControl row cuts the function code
// directly from the instruction, so signExtend need not be active for R-type.
const PortSettingRow simpleSettings[] = {
    {"regDstMux", Mux::Input1, PortSetting::BitField, 16, 5},
    {"regDstMux", Mux::Input2, PortSetting::BitField, 11, 5},
    {"control", MainControl::RegDst, PortSetting::StoredValue, 1},
    {"pcAdder", ALU::Input2, PortSetting::Constant, 4},
    {"pcAdder", ALU::Control, PortSetting::Constant, 2},
    {"signExtend", SignExtend::Input, PortSetting::BitField, 0, 16},
    {"branchAdder", ALU::Control, PortSetting::Constant, 2},
    {"aluControl", ALUControl::Function, PortSetting::BitField, 0, 6},
};

// 47 wires: from instance, output port, to instance, input port, active for, route points.
const WireRow simpleWires[] = {
    /* 1*/ {"pc", PC::Output, "node2", Node::InLeft, Active::All, {}},
    /* 2*/ {"instructionMemory", InstructionMemory::Instruction, "node1", Node::InLeft, Active::All, {}},
    /* 3*/
    {"regDstMux",
     Mux::Output,
     "registers",
     Registers::WriteReg,
     Active::RType | Active::LW | Active::ADDI,
     {{83, 54}, {83, 64}}},
    /* 4*/ {"control", MainControl::Branch, "branchGate", AndGate::Input2, Active::All, {}},
    /* 5*/
    {"control",
     MainControl::MemToReg,
     "memToRegMux",
     Mux::Control,
     Active::RType | Active::LW | Active::ADDI,
     {{214, 115}}},
    /* 6*/ {"control", MainControl::MemRead, "dataMemory", DataMemory::MemRead, Active::LW, {{198, 111}}},
    /* 7*/ {"control", MainControl::ALUOp, "aluControl", ALUControl::ALUOp, Active::AllButNop, {{129, 107}, {129, 32}}},
    /* 8*/ {"control", MainControl::MemWrite, "dataMemory", DataMemory::MemWrite, Active::SW, {{183, 102}}},
    /* 9*/ {"control", MainControl::ALUSrc, "aluSrcMux", Mux::Control, Active::AllButNop, {{143, 98}}},
    /*10*/
    {"control",
     MainControl::RegWrite,
     "registers",
     Registers::RegWrite,
     Active::RType | Active::LW | Active::ADDI,
     {{103, 94}}},
    /*11*/ {"control", MainControl::RegDst, "regDstMux", Mux::Control, Active::RType | Active::LW | Active::ADDI, {}},
    /*12*/ {"pcAdder", ALU::Result, "node3", Node::InLeft, Active::All, {}},
    /*13*/ {"registers", Registers::ReadData1, "alu", ALU::Input1, Active::AllButNop, {{133, 79}, {133, 64}}},
    /*14*/
    {"registers", Registers::ReadData2, "node4", Node::InTop, Active::RType | Active::SW | Active::BEQ, {{125, 64}}},
    /*15*/
    {"signExtend",
     SignExtend::Output,
     "node5",
     Node::InBottom,
     Active::LW | Active::SW | Active::ADDI | Active::BEQ,
     {{121, 42}}},
    /*16*/ {"aluSrcMux", Mux::Output, "alu", ALU::Input2, Active::AllButNop, {}},
    /*17*/ {"shiftLeft2", ShiftLeft2::Output, "branchAdder", ALU::Input2, Active::BEQ, {}},
    /*18*/ {"branchAdder", ALU::Result, "pcSrcMux", Mux::Input2, Active::BEQ, {}},
    /*19*/ {"alu", ALU::Result, "node6", Node::InLeft, Active::RType | Active::LW | Active::SW | Active::ADDI, {}},
    /*20*/ {"alu", ALU::Zero, "branchGate", AndGate::Input1, Active::BEQ, {{166, 54}, {166, 122}}},
    /*21*/ {"aluControl", ALUControl::Output, "alu", ALU::Control, Active::AllButNop, {}},
    /*22*/ {"dataMemory", DataMemory::ReadData, "memToRegMux", Mux::Input2, Active::LW, {{215, 56}}},
    /*23*/ {"branchGate", AndGate::Output, "pcSrcMux", Mux::Control, Active::All, {{195, 120}, {195, 160}, {185, 160}}},
    /*24*/ {"pcSrcMux", Mux::Output, "pc", PC::Input, Active::All, {{205, 144}, {205, 169}, {2, 169}, {2, 71}}},
    /*25*/
    {"memToRegMux",
     Mux::Output,
     "registers",
     Registers::WriteData,
     Active::RType | Active::LW | Active::ADDI,
     {{225, 59}, {225, 89}, {84, 89}, {84, 79}}},
    /*26*/ {"node1", Node::OutTop, "node7", Node::InBottom, Active::All, {}},
    /*27*/ {"node1", Node::OutBottom, "node8", Node::InTop, Active::AllButNop, {}},
    /*28*/ {"node2", Node::OutTop, "pcAdder", ALU::Input1, Active::All, {{16, 157}}},
    /*29*/ {"node2", Node::OutRight, "instructionMemory", InstructionMemory::Address, Active::All, {}},
    /*30*/ {"node3", Node::OutTop, "pcSrcMux", Mux::Input1, Active::All, {{143, 160}, {172, 160}, {172, 147}}},
    /*31*/ {"node3", Node::OutRight, "branchAdder", ALU::Input1, Active::BEQ, {}},
    /*32*/ {"node4", Node::OutBottom, "dataMemory", DataMemory::WriteData, Active::SW, {{125, 41}}},
    /*33*/ {"node4", Node::OutRight, "aluSrcMux", Mux::Input1, Active::RType | Active::BEQ, {}},
    /*34*/ {"node5", Node::OutTop, "shiftLeft2", ShiftLeft2::Input, Active::BEQ, {{121, 134}}},
    /*35*/ {"node5", Node::OutRight, "aluSrcMux", Mux::Input2, Active::LW | Active::SW | Active::ADDI, {}},
    /*36*/
    {"node6",
     Node::OutTop,
     "memToRegMux",
     Mux::Input1,
     Active::RType | Active::ADDI,
     {{171, 69}, {206, 69}, {206, 62}}},
    /*37*/ {"node6", Node::OutRight, "dataMemory", DataMemory::Address, Active::LW | Active::SW, {}},
    /*38*/ {"node7", Node::OutTop, "control", MainControl::Input, Active::All, {{53, 107}}},
    /*39*/ {"node7", Node::OutRight, "registers", Registers::ReadReg1, Active::AllButNop, {}},
    /*40*/ {"node8", Node::OutBottom, "node9", Node::InTop, Active::AllButNop, {}},
    /*41*/ {"node8", Node::OutRight, "node11", Node::InLeft, Active::AllButNop, {}},
    /*42*/ {"node9", Node::OutBottom, "node10", Node::InLeft, Active::AllButNop, {{53, 42}}},
    /*43*/ {"node9", Node::OutRight, "regDstMux", Mux::Input2, Active::RType, {}},
    /*44*/ {"node10", Node::OutBottom, "aluControl", ALUControl::Function, Active::RType, {{87, 26}}},
    /*45*/
    {"node10",
     Node::OutRight,
     "signExtend",
     SignExtend::Input,
     Active::LW | Active::SW | Active::ADDI | Active::BEQ,
     {}},
    /*46*/ {"node11", Node::OutBottom, "regDstMux", Mux::Input1, Active::LW | Active::ADDI, {{65, 57}}},
    /*47*/ {"node11", Node::OutRight, "registers", Registers::ReadReg2, Active::RType | Active::SW | Active::BEQ, {}},
};

}  // namespace

// The instruction stays on the wires for the whole pass, so the write register number can go
// straight from regDstMux to the register file while the data comes back through memToRegMux. The
// next PC is chosen in the same pass: for a beq at address 100 with offset 3, pcAdder gives 104,
// shiftLeft2 gives 12 and branchAdder gives 116, and branchGate picks between 104 and 116. Wires
// 23, 24 and 30 are active for every instruction because each one needs a next PC. The gate takes
// Zero on Input1 and Branch on Input2, the reverse of the pipelined wiring.
const Netlist& simpleNetlist() {
    // Built once, on the first call, and shared by later callers. The empty fourth argument stands
    // where the pipelined layout passes its carried taps, and no part options are given. Do not
    // add the write-first option here: the data an instruction writes depends on what it has just
    // read. With 4 in $2, addi $2, $2, 3 must read 4 and add 3 before it can write 7. Settings and
    // wires are not declared constexpr, so avoid calling this from another file's static
    // initialiser.
    static const Netlist netlist{simpleComponents, simpleSettings, simpleWires, {}, &SingleCycleSchedule};
    return netlist;
}
