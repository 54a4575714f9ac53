// The forwarding layout's tables: the five-stage pipeline with the forwarding unit, its
// components, port settings and wires in build order. The hazard layout is built on them.
// Junction ports: inputs 0 left, 1 top, 2 bottom, 3 right; outputs 4 left, 5 top, 6 bottom, 7 right.
#pragma once

#include "model/ALU.h"
#include "model/ALUControl.h"
#include "model/AndGate.h"
#include "model/DataMemory.h"
#include "model/EXMEMReg.h"
#include "model/Forwarding.h"
#include "model/IDEXReg.h"
#include "model/IFIDReg.h"
#include "model/InstructionMemory.h"
#include "model/MEMWBReg.h"
#include "model/MainControlPipelined.h"
#include "model/Mux.h"
#include "model/Mux3.h"
#include "model/Node.h"
#include "model/PC.h"
#include "model/Registers.h"
#include "model/ShiftLeft2.h"
#include "model/SignExtend.h"
#include "sim/layouts/Netlist.h"

namespace forwarding_tables {
// 40 components, in registry order.
inline constexpr ComponentRow forwardingComponents[] = {
    // instance, class, label, x, y, width, height, stage, program-counter line
    /* 1*/ {"pc", ComponentKind::PC, "PC", 7, 74, 5, 8, 0, PcLine::Fixed},
    /* 2*/
    {"instructionMemory", ComponentKind::InstructionMemory, "Instruction\n Memory", 19, 66, 25, 25, 0, PcLine::Fixed},
    /* 3*/ {"regDstMux", ComponentKind::Mux, "M\nU\nX\n4", 125, 19, 5, 15, 2, PcLine::No},
    /* 4*/ {"control", ComponentKind::MainControlPipelined, "Control", 77, 130, 16, 34, 1, PcLine::Fixed},
    /* 5*/ {"pcAdder", ComponentKind::ALU, "Add", 26, 115, 10, 25, 0, PcLine::Yes},
    /* 6*/ {"registers", ComponentKind::Registers, "Registers", 67, 68, 25, 25, 1, PcLine::Fixed},
    /* 7*/ {"signExtend", ComponentKind::SignExtend, "  Sign\nExtend", 84, 39, 9, 15, 1, PcLine::Fixed},
    /* 8*/ {"aluSrcMux", ComponentKind::Mux, "M\nU\nX\n1", 147, 63, 5, 15, 2, PcLine::No},
    /* 9*/ {"forwardBMux", ComponentKind::Mux3, "M\nU\nX\nB", 132, 49, 5, 15, 2, PcLine::Fixed},
    /*10*/ {"forwardAMux", ComponentKind::Mux3, "M\nU\nX\nA", 132, 78, 5, 15, 2, PcLine::Fixed},
    /*11*/ {"shiftLeft2", ComponentKind::ShiftLeft2, "Shift\n Left\n  2", 133, 105, 9, 15, 2, PcLine::Yes},
    /*12*/ {"branchAdder", ComponentKind::ALU, "Add", 147, 107, 10, 25, 2, PcLine::Yes},
    /*13*/ {"alu", ComponentKind::ALU, "ALU", 157, 65, 10, 25, 2, PcLine::No},
    /*14*/ {"aluControl", ComponentKind::ALUControl, "   ALU\nControl", 158, 36, 9, 15, 2, PcLine::Fixed},
    /*15*/ {"dataMemory", ComponentKind::DataMemory, "  Data\nMemory", 192, 57, 25, 25, 3, PcLine::Fixed},
    /*16*/ {"branchGate", ComponentKind::AndGate, "", 194, 107, 8, 5, 3, PcLine::Yes},
    /*17*/ {"pcSrcMux", ComponentKind::Mux, "M\nU\nX\n2", 51, 145, 5, 15, 0, PcLine::Yes},
    /*18*/ {"memToRegMux", ComponentKind::Mux, "M\nU\nX\n3", 238, 73, 5, 15, 4, PcLine::No},
    /*19*/ {"ifId", ComponentKind::IFIDReg, "IF/ID", 50, 18, 5, 120, 1, PcLine::Fixed},
    /*20*/ {"idEx", ComponentKind::IDEXReg, "ID/EX", 103, 18, 5, 140, 2, PcLine::Fixed},
    /*21*/ {"exMem", ComponentKind::EXMEMReg, "EX/MEM", 177, 18, 5, 140, 3, PcLine::Fixed},
    /*22*/ {"memWb", ComponentKind::MEMWBReg, "MEM/WB", 224, 18, 5, 120, 4, PcLine::Fixed},
    /*23*/ {"forwarding", ComponentKind::Forwarding, "Forwarding\n     Unit", 132, 9, 30, 10, 2, PcLine::Fixed},
    /*24*/ {"node1", ComponentKind::Node, "", 111, 29, 2, 2, 2, PcLine::Fixed},
    /*25*/ {"node2", ComponentKind::Node, "", 188, 26, 2, 2, 3, PcLine::Fixed},
    /*26*/ {"node3", ComponentKind::Node, "", 235, 11, 2, 2, 4, PcLine::Fixed},
    /*27*/ {"node4", ComponentKind::Node, "", 184, 77, 2, 2, 3, PcLine::Fixed},
    /*28*/ {"node5", ComponentKind::Node, "", 120, 53, 2, 2, 3, PcLine::Fixed},
    /*29*/ {"node6", ComponentKind::Node, "", 117, 2, 2, 2, 4, PcLine::Fixed},
    /*30*/ {"node7", ComponentKind::Node, "", 117, 56, 2, 2, 4, PcLine::Fixed},
    /*31*/ {"node8", ComponentKind::Node, "", 143, 62, 2, 2, 2, PcLine::Fixed},
    /*32*/ {"node9", ComponentKind::Node, "", 111, 46, 2, 2, 2, PcLine::Fixed},
    /*33*/ {"node10", ComponentKind::Node, "", 14, 78, 2, 2, 0, PcLine::Fixed},
    /*34*/ {"node11", ComponentKind::Node, "", 40, 127, 2, 2, 0, PcLine::Fixed},
    /*35*/ {"node12", ComponentKind::Node, "", 59, 78, 2, 2, 1, PcLine::Fixed},
    /*36*/ {"node13", ComponentKind::Node, "", 59, 83, 2, 2, 1, PcLine::Fixed},
    /*37*/ {"node14", ComponentKind::Node, "", 59, 46, 2, 2, 1, PcLine::Fixed},
    /*38*/ {"node15", ComponentKind::Node, "", 59, 33, 2, 2, 1, PcLine::Fixed},
    /*39*/ {"node16", ComponentKind::Node, "", 59, 29, 2, 2, 1, PcLine::Fixed},
    /*40*/ {"node17", ComponentKind::Node, "", 111, 71, 2, 2, 2, PcLine::Fixed},
};

// The wires carry whole words, and a BitField setting makes the receiving port take its part,
// given as lowest bit and width. For add $3, $1, $2, the word 0x00221820, RsIn takes 1 from bit
// 21, RtIn 2 from bit 16 and RdIn 3 from bit 11. The aluControl port is fed from the sign-extended
// immediate by way of node9; that works because sign extension leaves the low six bits, the
// function code, unchanged. The Constant rows set ports that no row of forwardingWires drives, so
// removing one would leave an adder without that input.
inline constexpr PortSettingRow forwardingSettings[] = {
    {"control", MainControlPipelined::Input, PortSetting::BitField, 26, 6},
    {"pcAdder", ALU::Input2, PortSetting::Constant, 4},
    {"pcAdder", ALU::Control, PortSetting::Constant, 2},
    {"signExtend", SignExtend::Input, PortSetting::BitField, 0, 16},
    {"branchAdder", ALU::Control, PortSetting::Constant, 2},
    {"aluControl", ALUControl::Function, PortSetting::BitField, 0, 6},
    {"idEx", IDEXReg::RdIn, PortSetting::BitField, 11, 5},
    {"idEx", IDEXReg::RtIn, PortSetting::BitField, 16, 5},
    {"idEx", IDEXReg::RsIn, PortSetting::BitField, 21, 5},
    {"node15", Node::OutRight, PortSetting::ControlLine},
};

// 88 wires: from instance, output port, to instance, input port, active for, route points.
inline const WireRow forwardingWires[] = {
    /* 1*/ {"pc", PC::Output, "node10", Node::InBottom, Active::All, {}},
    /* 2*/ {"instructionMemory", InstructionMemory::Instruction, "ifId", IFIDReg::InstructionIn, Active::All, {}},
    /* 3*/ {"regDstMux", Mux::Output, "exMem", EXMEMReg::WriteRegIn, Active::RType | Active::LW | Active::ADDI, {}},
    /* 4*/ {"control", MainControlPipelined::WB, "idEx", IDEXReg::WbIn, Active::RType | Active::LW | Active::ADDI, {}},
    /* 5*/ {"control", MainControlPipelined::MEM, "idEx", IDEXReg::MemIn, Active::All, {}},
    /* 6*/ {"control", MainControlPipelined::EX, "idEx", IDEXReg::ExIn, Active::AllButNop, {}},
    /* 7*/ {"pcAdder", ALU::Result, "node11", Node::InLeft, Active::All, {}},
    /* 8*/ {"registers", Registers::ReadData1, "idEx", IDEXReg::ReadData1In, Active::AllButNop, {}},
    /* 9*/
    {"registers", Registers::ReadData2, "idEx", IDEXReg::ReadData2In, Active::RType | Active::SW | Active::BEQ, {}},
    /*10*/ {"signExtend", SignExtend::Output, "idEx", IDEXReg::ImmediateIn, Active::AllButNop, {}},
    /*11*/ {"aluSrcMux", Mux::Output, "alu", ALU::Input2, Active::AllButNop, {}},
    /*12*/ {"forwardBMux", Mux3::Output, "node8", Node::InLeft, Active::RType | Active::SW | Active::BEQ, {{143, 56}}},
    /*13*/ {"forwardAMux", Mux3::Output, "alu", ALU::Input1, Active::AllButNop, {}},
    /*14*/ {"shiftLeft2", ShiftLeft2::Output, "branchAdder", ALU::Input2, Active::BEQ, {}},
    /*15*/ {"branchAdder", ALU::Result, "exMem", EXMEMReg::BranchTargetIn, Active::BEQ, {}},
    /*16*/
    {"alu", ALU::Result, "exMem", EXMEMReg::ALUResultIn, Active::RType | Active::LW | Active::SW | Active::ADDI, {}},
    /*17*/ {"alu", ALU::Zero, "exMem", EXMEMReg::ZeroIn, Active::BEQ, {}},
    /*18*/ {"aluControl", ALUControl::Output, "alu", ALU::Control, Active::AllButNop, {}},
    /*19*/ {"dataMemory", DataMemory::ReadData, "memWb", MEMWBReg::MemDataIn, Active::LW, {}},
    /*20*/ {"branchGate", AndGate::Output, "pcSrcMux", Mux::Control, Active::All, {{205, 109}, {205, 168}, {53, 168}}},
    /*21*/ {"pcSrcMux", Mux::Output, "pc", PC::Input, Active::All, {{63, 152}, {63, 171}, {2, 171}, {2, 78}}},
    /*22*/
    {"memToRegMux",
     Mux::Output,
     "node6",
     Node::InRight,
     Active::RType | Active::LW | Active::ADDI,
     {{246, 80}, {246, 2}}},
    /*23*/ {"ifId", IFIDReg::InstructionOut, "node12", Node::InLeft, Active::All, {}},
    /*24*/ {"ifId", IFIDReg::PcPlus4Out, "idEx", IDEXReg::PcPlus4In, Active::BEQ, {}},
    /*25*/ {"idEx", IDEXReg::RdOut, "regDstMux", Mux::Input2, Active::RType, {}},
    /*26*/ {"idEx", IDEXReg::RtOut, "node1", Node::InLeft, Active::LW | Active::ADDI, {}},
    /*27*/ {"idEx", IDEXReg::ImmediateOut, "node9", Node::InLeft, Active::AllButNop, {}},
    /*28*/
    {"idEx",
     IDEXReg::ReadData2Out,
     "forwardBMux",
     Mux3::Input1,
     Active::RType | Active::SW | Active::BEQ,
     {{123, 73}, {123, 59}}},
    /*29*/ {"idEx", IDEXReg::ReadData1Out, "forwardAMux", Mux3::Input1, Active::AllButNop, {}},
    /*30*/ {"idEx", IDEXReg::PcPlus4Out, "branchAdder", ALU::Input1, Active::BEQ, {}},
    /*31*/
    {"idEx", IDEXReg::ALUSrc, "aluSrcMux", Mux::Control, Active::AllButNop, {{123, 137}, {123, 100}, {149, 100}}},
    /*32*/
    {"idEx", IDEXReg::ALUOp, "aluControl", ALUControl::ALUOp, Active::AllButNop, {{125, 138}, {125, 46}, {149, 46}}},
    /*33*/
    {"idEx", IDEXReg::RegDst, "regDstMux", Mux::Control, Active::RType | Active::LW | Active::ADDI, {{127, 139}}},
    /*34*/ {"idEx", IDEXReg::MemOut, "exMem", EXMEMReg::MemIn, Active::All, {}},
    /*35*/ {"idEx", IDEXReg::WbOut, "exMem", EXMEMReg::WbIn, Active::RType | Active::LW | Active::ADDI, {}},
    /*36*/ {"idEx", IDEXReg::RsOut, "forwarding", Forwarding::ReadReg1, Active::AllButNop, {{115, 33}, {115, 16}}},
    /*37*/ {"exMem", EXMEMReg::WriteRegOut, "node2", Node::InLeft, Active::RType | Active::LW | Active::ADDI, {}},
    /*38*/ {"exMem", EXMEMReg::StoreDataOut, "dataMemory", DataMemory::WriteData, Active::SW, {}},
    /*39*/ {"exMem", EXMEMReg::ZeroOut, "branchGate", AndGate::Input2, Active::BEQ, {{188, 75}, {188, 108}}},
    /*40*/
    {"exMem",
     EXMEMReg::ALUResultOut,
     "node4",
     Node::InLeft,
     Active::RType | Active::LW | Active::SW | Active::ADDI,
     {}},
    /*41*/
    {"exMem",
     EXMEMReg::BranchTargetOut,
     "pcSrcMux",
     Mux::Input2,
     Active::BEQ,
     {{195, 119}, {195, 166}, {46, 166}, {46, 149}}},
    /*42*/ {"exMem", EXMEMReg::Branch, "branchGate", AndGate::Input1, Active::All, {{188, 146}, {188, 111}}},
    /*43*/
    {"exMem", EXMEMReg::MemWrite, "dataMemory", DataMemory::MemWrite, Active::SW, {{208, 147}, {208, 87}, {197, 87}}},
    /*44*/ {"exMem", EXMEMReg::MemRead, "dataMemory", DataMemory::MemRead, Active::LW, {{212, 148}}},
    /*45*/
    {"exMem",
     EXMEMReg::WbOut,
     "memWb",
     MEMWBReg::WbIn,
     Active::RType | Active::LW | Active::ADDI,
     {{217, 155}, {217, 133}}},
    /*46*/
    {"memWb", MEMWBReg::WriteRegOut, "node3", Node::InTop, Active::RType | Active::LW | Active::ADDI, {{235, 26}}},
    /*47*/ {"memWb", MEMWBReg::MemDataOut, "memToRegMux", Mux::Input2, Active::LW, {}},
    /*48*/
    {"memWb", MEMWBReg::ALUResultOut, "memToRegMux", Mux::Input1, Active::RType | Active::ADDI, {{232, 90}, {232, 83}}},
    /*49*/
    {"memWb", MEMWBReg::MemToReg, "memToRegMux", Mux::Control, Active::RType | Active::LW | Active::ADDI, {{240, 132}}},
    /*50*/
    {"memWb",
     MEMWBReg::RegWrite,
     "registers",
     Registers::RegWrite,
     Active::RType | Active::LW | Active::ADDI,
     {{240, 133}, {240, 171}, {68, 171}, {68, 98}, {79, 98}}},
    /*51*/
    {"forwarding",
     Forwarding::ForwardB,
     "forwardBMux",
     Mux3::Control,
     Active::RType | Active::SW | Active::BEQ,
     {{139, 69}, {134, 69}}},
    /*52*/
    {"forwarding",
     Forwarding::ForwardA,
     "forwardAMux",
     Mux3::Control,
     Active::AllButNop,
     {{154, 32}, {172, 32}, {172, 98}, {134, 98}}},
    /*53*/ {"node1", Node::OutLeft, "forwarding", Forwarding::ReadReg2, Active::LW | Active::ADDI, {{111, 11}}},
    /*54*/ {"node1", Node::OutTop, "regDstMux", Mux::Input1, Active::LW | Active::ADDI, {}},
    /*55*/
    {"node2",
     Node::OutLeft,
     "forwarding",
     Forwarding::ExMemWriteReg,
     Active::RType | Active::LW | Active::ADDI,
     {{188, 16}}},
    /*56*/ {"node2", Node::OutRight, "memWb", MEMWBReg::WriteRegIn, Active::RType | Active::LW | Active::ADDI, {}},
    /*57*/
    {"node3", Node::OutLeft, "forwarding", Forwarding::MemWbWriteReg, Active::RType | Active::LW | Active::ADDI, {}},
    /*58*/
    {"node3",
     Node::OutTop,
     "registers",
     Registers::WriteReg,
     Active::RType | Active::LW | Active::ADDI,
     {{235, 4}, {61, 4}, {61, 73}}},
    /*59*/
    {"node4",
     Node::OutLeft,
     "node5",
     Node::InBottom,
     Active::RType | Active::LW | Active::SW | Active::ADDI,
     {{184, 7}, {120, 7}}},
    /*60*/ {"node4", Node::OutTop, "memWb", MEMWBReg::ALUResultIn, Active::RType | Active::ADDI, {{184, 90}}},
    /*61*/ {"node4", Node::OutRight, "dataMemory", DataMemory::Address, Active::LW | Active::SW, {}},
    /*62*/
    {"node5",
     Node::OutTop,
     "forwardAMux",
     Mux3::Input3,
     Active::RType | Active::LW | Active::SW | Active::ADDI,
     {{120, 82}}},
    /*63*/
    {"node5", Node::OutRight, "forwardBMux", Mux3::Input3, Active::RType | Active::LW | Active::SW | Active::ADDI, {}},
    /*64*/ {"node6", Node::OutLeft, "node7", Node::InBottom, Active::RType | Active::LW | Active::ADDI, {}},
    /*65*/
    {"node6",
     Node::OutTop,
     "registers",
     Registers::WriteData,
     Active::RType | Active::LW | Active::ADDI,
     {{57, 2}, {57, 88}}},
    /*66*/
    {"node7", Node::OutLeft, "forwardAMux", Mux3::Input2, Active::RType | Active::LW | Active::ADDI, {{117, 85}}},
    /*67*/ {"node7", Node::OutTop, "forwardBMux", Mux3::Input2, Active::RType | Active::LW | Active::ADDI, {}},
    /*68*/ {"node8", Node::OutTop, "aluSrcMux", Mux::Input1, Active::RType | Active::BEQ, {{143, 73}}},
    /*69*/ {"node8", Node::OutRight, "exMem", EXMEMReg::StoreDataIn, Active::SW, {}},
    /*70*/ {"node9", Node::OutLeft, "node17", Node::InBottom, Active::LW | Active::SW | Active::ADDI | Active::BEQ, {}},
    /*71*/ {"node9", Node::OutTop, "aluControl", ALUControl::Function, Active::RType, {{111, 40}}},
    /*72*/ {"node10", Node::OutLeft, "instructionMemory", InstructionMemory::Address, Active::All, {}},
    /*73*/ {"node10", Node::OutTop, "pcAdder", ALU::Input1, Active::All, {{14, 135}}},
    /*74*/ {"node11", Node::OutTop, "pcSrcMux", Mux::Input1, Active::All, {{40, 155}}},
    /*75*/ {"node11", Node::OutRight, "ifId", IFIDReg::PcPlus4In, Active::BEQ, {}},
    /*76*/ {"node12", Node::OutLeft, "node14", Node::InLeft, Active::AllButNop, {}},
    /*77*/ {"node12", Node::OutTop, "node13", Node::InBottom, Active::All, {}},
    /*78*/ {"node12", Node::OutRight, "registers", Registers::ReadReg2, Active::RType | Active::SW | Active::BEQ, {}},
    /*79*/ {"node13", Node::OutLeft, "registers", Registers::ReadReg1, Active::AllButNop, {}},
    /*80*/ {"node13", Node::OutTop, "control", MainControlPipelined::Input, Active::All, {{59, 147}}},
    /*81*/ {"node14", Node::OutLeft, "node15", Node::InTop, Active::AllButNop, {}},
    /*82*/ {"node14", Node::OutRight, "signExtend", SignExtend::Input, Active::AllButNop, {}},
    /*83*/ {"node15", Node::OutLeft, "node16", Node::InTop, Active::RType | Active::LW | Active::ADDI, {}},
    /*84*/ {"node15", Node::OutRight, "idEx", IDEXReg::RsIn, Active::AllButNop, {}},
    /*85*/ {"node16", Node::OutLeft, "idEx", IDEXReg::RdIn, Active::RType, {{59, 23}}},
    /*86*/ {"node16", Node::OutRight, "idEx", IDEXReg::RtIn, Active::LW | Active::ADDI, {}},
    /*87*/ {"node17", Node::OutTop, "shiftLeft2", ShiftLeft2::Input, Active::BEQ, {{111, 112}}},
    /*88*/
    {"node17",
     Node::OutRight,
     "aluSrcMux",
     Mux::Input2,
     Active::LW | Active::SW | Active::ADDI,
     {{141, 71}, {141, 67}}},
};

// The register file writes before it reads within a pass; the pipeline registers
// have the forwarding drawing's ports.
inline constexpr PartOptionRow forwardingOptions[] = {
    {"registers", PartOption::WriteFirst},   {"ifId", PartOption::ForwardingPlaces},
    {"idEx", PartOption::ForwardingPlaces},  {"exMem", PartOption::ForwardingPlaces},
    {"memWb", PartOption::ForwardingPlaces},
};

}  // namespace forwarding_tables
