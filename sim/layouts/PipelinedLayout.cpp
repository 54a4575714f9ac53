// Five-stage pipeline without forwarding: components, port settings and wires in build order.
// Junction ports: inputs 0 left, 1 top, 2 bottom, 3 right; outputs 4 left, 5 top, 6 bottom, 7 right.
#include "model/ALU.h"
#include "model/ALUControl.h"
#include "model/AndGate.h"
#include "model/DataMemory.h"
#include "model/EXMEMReg.h"
#include "model/IDEXReg.h"
#include "model/IFIDReg.h"
#include "model/InstructionMemory.h"
#include "model/MEMWBReg.h"
#include "model/MainControlPipelined.h"
#include "model/Mux.h"
#include "model/Node.h"
#include "model/PC.h"
#include "model/Registers.h"
#include "model/ShiftLeft2.h"
#include "model/SignExtend.h"
#include "sim/layouts/CarriedTaps.h"
#include "sim/layouts/Netlist.h"

namespace {

// 30 components, in registry order.
constexpr ComponentRow pipelinedComponents[] = {
    // instance, class, label, x, y, width, height, stage, program-counter line
    /* 1*/ {"pc", ComponentKind::PC, "PC", 8, 66, 5, 8, 0, PcLine::Fixed},
    /* 2*/
    {"instructionMemory", ComponentKind::InstructionMemory, "Instruction\n Memory", 21, 58, 25, 25, 0, PcLine::Fixed},
    /* 3*/ {"regDstMux", ComponentKind::Mux, "M\nU\nX\n4", 132, 13, 5, 15, 2, PcLine::No},
    /* 4*/ {"control", ComponentKind::MainControlPipelined, "Control", 74, 119, 16, 34, 1, PcLine::Fixed},
    /* 5*/ {"pcAdder", ComponentKind::ALU, "Add", 29, 101, 10, 25, 0, PcLine::Yes},
    /* 6*/ {"registers", ComponentKind::Registers, "Registers", 82, 60, 25, 25, 1, PcLine::Fixed},
    /* 7*/ {"signExtend", ComponentKind::SignExtend, "  Sign\nExtend", 97, 30, 9, 15, 1, PcLine::Fixed},
    /* 8*/ {"aluSrcMux", ComponentKind::Mux, "M\nU\nX\n1", 133, 55, 5, 15, 2, PcLine::No},
    /* 9*/ {"shiftLeft2", ComponentKind::ShiftLeft2, "Shift\n Left\n  2", 139, 91, 9, 15, 2, PcLine::Yes},
    /*10*/ {"branchAdder", ComponentKind::ALU, "Add", 153, 93, 10, 25, 2, PcLine::Yes},
    /*11*/ {"alu", ComponentKind::ALU, "ALU", 150, 57, 10, 25, 2, PcLine::No},
    /*12*/ {"aluControl", ComponentKind::ALUControl, "   ALU\nControl", 151, 33, 9, 15, 2, PcLine::Fixed},
    /*13*/ {"dataMemory", ComponentKind::DataMemory, "  Data\nMemory", 189, 49, 25, 25, 3, PcLine::Fixed},
    /*14*/ {"branchGate", ComponentKind::AndGate, "", 193, 91, 8, 5, 3, PcLine::Yes},
    /*15*/ {"pcSrcMux", ComponentKind::Mux, "M\nU\nX\n2", 54, 149, 5, 15, 0, PcLine::Yes},
    /*16*/ {"memToRegMux", ComponentKind::Mux, "M\nU\nX\n3", 236, 65, 5, 15, 4, PcLine::No},
    /*17*/ {"ifId", ComponentKind::IFIDReg, "IF/ID", 54, 11, 5, 120, 1, PcLine::Fixed},
    /*18*/ {"idEx", ComponentKind::IDEXReg, "ID/EX", 117, 10, 5, 140, 2, PcLine::Fixed},
    /*19*/ {"exMem", ComponentKind::EXMEMReg, "EX/MEM", 174, 10, 5, 140, 3, PcLine::Fixed},
    /*20*/ {"memWb", ComponentKind::MEMWBReg, "MEM/WB", 221, 10, 5, 120, 4, PcLine::Fixed},
    /*21*/ {"node1", ComponentKind::Node, "", 16, 70, 2, 2, 0, PcLine::Fixed},
    /*22*/ {"node2", ComponentKind::Node, "", 43, 113, 2, 2, 0, PcLine::Fixed},
    /*23*/ {"node3", ComponentKind::Node, "", 126, 65, 2, 2, 2, PcLine::Fixed},
    /*24*/ {"node4", ComponentKind::Node, "", 124, 37, 2, 2, 2, PcLine::Fixed},
    /*25*/ {"node5", ComponentKind::Node, "", 124, 59, 2, 2, 2, PcLine::Fixed},
    /*26*/ {"node6", ComponentKind::Node, "", 65, 70, 2, 2, 1, PcLine::Fixed},
    /*27*/ {"node7", ComponentKind::Node, "", 65, 75, 2, 2, 1, PcLine::Fixed},
    /*28*/ {"node8", ComponentKind::Node, "", 65, 37, 2, 2, 1, PcLine::Fixed},
    /*29*/ {"node9", ComponentKind::Node, "", 65, 23, 2, 2, 1, PcLine::Fixed},
    /*30*/ {"node10", ComponentKind::Node, "", 182, 69, 2, 2, 3, PcLine::Fixed},
};

// Settings, wires and options find a component by its instance string, so a renamed row must be
// renamed in those tables too. For a box, x and y are the lower-left corner; for a node they are
// the point its wires leave from. The pc box starts at y 66 and is 8 high, so its middle is 66 + 4
// = 70, where node1 sits and where wire 19 ends its route at {3, 70}. Route points are absolute:
// moving node1 from x 16 also means changing {16, 121} in wire 49. A pipeline register has the
// stage it feeds, from 1 for ifId to 4 for memWb.
CORVANE_CHECK_PART_COUNTS(pipelinedComponents);

// A BitField row gives the lowest bit and the width of the part its port takes. For add $3, $1,
// $2, encoded as 0x00221820, bits 11 to 15 give rd = 3, bits 16 to 20 give rt = 2 and the low six
// bits give function code 32. Constant rows feed adder ports that no wire reaches, such as the 4
// in PC + 4. The aluControl row reads the immediate coming out of ID/EX; sign extension keeps the
// low 16 bits, so the function code survives. Wires 10 and 64 are therefore active for R-type as
// well.
const PortSettingRow pipelinedSettings[] = {
    {"control", MainControlPipelined::Input, PortSetting::BitField, 26, 6},
    {"pcAdder", ALU::Input2, PortSetting::Constant, 4},
    {"pcAdder", ALU::Control, PortSetting::Constant, 2},
    {"signExtend", SignExtend::Input, PortSetting::BitField, 0, 16},
    {"branchAdder", ALU::Control, PortSetting::Constant, 2},
    {"aluControl", ALUControl::Function, PortSetting::BitField, 0, 6},
    {"idEx", IDEXReg::RdIn, PortSetting::BitField, 11, 5},
    {"idEx", IDEXReg::RtIn, PortSetting::BitField, 16, 5},
};

// 68 wires: from instance, output port, to instance, input port, active for, route points.
const WireRow pipelinedWires[] = {
    /* 1*/ {"pc", PC::Output, "node1", Node::InLeft, Active::All, {}},
    /* 2*/ {"instructionMemory", InstructionMemory::Instruction, "ifId", IFIDReg::InstructionIn, Active::All, {}},
    /* 3*/ {"regDstMux", Mux::Output, "exMem", EXMEMReg::WriteRegIn, Active::RType | Active::LW | Active::ADDI, {}},
    /* 4*/ {"control", MainControlPipelined::WB, "idEx", IDEXReg::WbIn, Active::RType | Active::LW | Active::ADDI, {}},
    /* 5*/ {"control", MainControlPipelined::MEM, "idEx", IDEXReg::MemIn, Active::All, {}},
    /* 6*/ {"control", MainControlPipelined::EX, "idEx", IDEXReg::ExIn, Active::AllButNop, {}},
    /* 7*/ {"pcAdder", ALU::Result, "node2", Node::InLeft, Active::All, {}},
    /* 8*/ {"registers", Registers::ReadData1, "idEx", IDEXReg::ReadData1In, Active::AllButNop, {}},
    /* 9*/
    {"registers", Registers::ReadData2, "idEx", IDEXReg::ReadData2In, Active::RType | Active::SW | Active::BEQ, {}},
    /*10*/ {"signExtend", SignExtend::Output, "idEx", IDEXReg::ImmediateIn, Active::AllButNop, {}},
    /*11*/ {"aluSrcMux", Mux::Output, "alu", ALU::Input2, Active::AllButNop, {}},
    /*12*/ {"shiftLeft2", ShiftLeft2::Output, "branchAdder", ALU::Input2, Active::BEQ, {}},
    /*13*/ {"branchAdder", ALU::Result, "exMem", EXMEMReg::BranchTargetIn, Active::BEQ, {}},
    /*14*/
    {"alu", ALU::Result, "exMem", EXMEMReg::ALUResultIn, Active::RType | Active::LW | Active::SW | Active::ADDI, {}},
    /*15*/ {"alu", ALU::Zero, "exMem", EXMEMReg::ZeroIn, Active::BEQ, {}},
    /*16*/ {"aluControl", ALUControl::Output, "alu", ALU::Control, Active::AllButNop, {}},
    /*17*/ {"dataMemory", DataMemory::ReadData, "memWb", MEMWBReg::MemDataIn, Active::LW, {}},
    /*18*/ {"branchGate", AndGate::Output, "pcSrcMux", Mux::Control, Active::All, {{210, 93}, {210, 171}, {56, 171}}},
    /*19*/ {"pcSrcMux", Mux::Output, "pc", PC::Input, Active::All, {{62, 156}, {62, 168}, {3, 168}, {3, 70}}},
    /*20*/
    {"memToRegMux",
     Mux::Output,
     "registers",
     Registers::WriteData,
     Active::RType | Active::LW | Active::ADDI,
     {{246, 72}, {246, 1}, {62, 1}, {62, 80}}},
    /*21*/ {"ifId", IFIDReg::InstructionOut, "node6", Node::InLeft, Active::All, {}},
    /*22*/ {"ifId", IFIDReg::PcPlus4Out, "idEx", IDEXReg::PcPlus4In, Active::BEQ, {}},
    /*23*/ {"idEx", IDEXReg::RdOut, "regDstMux", Mux::Input2, Active::RType, {}},
    /*24*/ {"idEx", IDEXReg::RtOut, "regDstMux", Mux::Input1, Active::LW | Active::ADDI, {}},
    /*25*/ {"idEx", IDEXReg::ImmediateOut, "node4", Node::InLeft, Active::AllButNop, {}},
    /*26*/ {"idEx", IDEXReg::ReadData2Out, "node3", Node::InLeft, Active::RType | Active::SW | Active::BEQ, {}},
    /*27*/ {"idEx", IDEXReg::ReadData1Out, "alu", ALU::Input1, Active::AllButNop, {{142, 80}, {142, 77}}},
    /*28*/ {"idEx", IDEXReg::PcPlus4Out, "branchAdder", ALU::Input1, Active::BEQ, {}},
    /*29*/ {"idEx", IDEXReg::ALUSrc, "aluSrcMux", Mux::Control, Active::AllButNop, {{135, 127}}},
    /*30*/
    {"idEx",
     IDEXReg::ALUOp,
     "aluControl",
     ALUControl::ALUOp,
     Active::AllButNop,
     {{167, 135}, {167, 52}, {145, 52}, {145, 43}}},
    /*31*/
    {"idEx",
     IDEXReg::RegDst,
     "regDstMux",
     Mux::Control,
     Active::RType | Active::LW | Active::ADDI,
     {{169, 136}, {169, 50}, {134, 50}}},
    /*32*/ {"idEx", IDEXReg::MemOut, "exMem", EXMEMReg::MemIn, Active::All, {}},
    /*33*/ {"idEx", IDEXReg::WbOut, "exMem", EXMEMReg::WbIn, Active::RType | Active::LW | Active::ADDI, {}},
    /*34*/
    {"exMem", EXMEMReg::WriteRegOut, "memWb", MEMWBReg::WriteRegIn, Active::RType | Active::LW | Active::ADDI, {}},
    /*35*/ {"exMem", EXMEMReg::StoreDataOut, "dataMemory", DataMemory::WriteData, Active::SW, {}},
    /*36*/ {"exMem", EXMEMReg::ZeroOut, "branchGate", AndGate::Input2, Active::BEQ, {{184, 67}, {184, 92}}},
    /*37*/
    {"exMem",
     EXMEMReg::ALUResultOut,
     "node10",
     Node::InBottom,
     Active::RType | Active::LW | Active::SW | Active::ADDI,
     {}},
    /*38*/
    {"exMem",
     EXMEMReg::BranchTargetOut,
     "pcSrcMux",
     Mux::Input2,
     Active::BEQ,
     {{194, 105}, {194, 162}, {70, 162}, {70, 143}, {48, 143}, {48, 153}}},
    /*39*/ {"exMem", EXMEMReg::Branch, "branchGate", AndGate::Input1, Active::All, {{184, 136}, {184, 95}}},
    /*40*/
    {"exMem", EXMEMReg::MemWrite, "dataMemory", DataMemory::MemWrite, Active::SW, {{203, 137}, {203, 79}, {194, 79}}},
    /*41*/
    {"exMem", EXMEMReg::MemRead, "dataMemory", DataMemory::MemRead, Active::LW, {{205, 138}, {205, 79}, {209, 79}}},
    /*42*/
    {"exMem",
     EXMEMReg::WbOut,
     "memWb",
     MEMWBReg::WbIn,
     Active::RType | Active::LW | Active::ADDI,
     {{212, 144}, {212, 125}}},
    /*43*/
    {"memWb",
     MEMWBReg::WriteRegOut,
     "registers",
     Registers::WriteReg,
     Active::RType | Active::LW | Active::ADDI,
     {{230, 20}, {230, 5}, {75, 5}, {75, 65}}},
    /*44*/ {"memWb", MEMWBReg::MemDataOut, "memToRegMux", Mux::Input2, Active::LW, {}},
    /*45*/
    {"memWb", MEMWBReg::ALUResultOut, "memToRegMux", Mux::Input1, Active::RType | Active::ADDI, {{230, 82}, {230, 75}}},
    /*46*/
    {"memWb", MEMWBReg::MemToReg, "memToRegMux", Mux::Control, Active::RType | Active::LW | Active::ADDI, {{238, 124}}},
    /*47*/
    {"memWb",
     MEMWBReg::RegWrite,
     "registers",
     Registers::RegWrite,
     Active::RType | Active::LW | Active::ADDI,
     {{238, 125}, {238, 168}, {94, 168}}},
    /*48*/ {"node1", Node::OutLeft, "instructionMemory", InstructionMemory::Address, Active::All, {}},
    /*49*/ {"node1", Node::OutTop, "pcAdder", ALU::Input1, Active::All, {{16, 121}}},
    /*50*/ {"node2", Node::OutTop, "pcSrcMux", Mux::Input1, Active::All, {{43, 159}}},
    /*51*/ {"node2", Node::OutRight, "ifId", IFIDReg::PcPlus4In, Active::BEQ, {}},
    /*52*/ {"node3", Node::OutLeft, "exMem", EXMEMReg::StoreDataIn, Active::SW, {{126, 54}}},
    /*53*/ {"node3", Node::OutRight, "aluSrcMux", Mux::Input1, Active::RType | Active::BEQ, {}},
    /*54*/ {"node4", Node::OutLeft, "node5", Node::InBottom, Active::LW | Active::SW | Active::ADDI | Active::BEQ, {}},
    /*55*/ {"node4", Node::OutRight, "aluControl", ALUControl::Function, Active::RType, {}},
    /*56*/ {"node5", Node::OutTop, "shiftLeft2", ShiftLeft2::Input, Active::BEQ, {{124, 98}}},
    /*57*/ {"node5", Node::OutRight, "aluSrcMux", Mux::Input2, Active::LW | Active::SW | Active::ADDI, {}},
    /*58*/ {"node6", Node::OutLeft, "node8", Node::InTop, Active::RType | Active::LW | Active::ADDI | Active::BEQ, {}},
    /*59*/ {"node6", Node::OutTop, "node7", Node::InBottom, Active::All, {}},
    /*60*/ {"node6", Node::OutRight, "registers", Registers::ReadReg2, Active::RType | Active::SW | Active::BEQ, {}},
    /*61*/ {"node7", Node::OutLeft, "registers", Registers::ReadReg1, Active::AllButNop, {}},
    /*62*/ {"node7", Node::OutTop, "control", MainControlPipelined::Input, Active::All, {{65, 136}}},
    /*63*/ {"node8", Node::OutLeft, "node9", Node::InTop, Active::RType | Active::LW | Active::ADDI, {}},
    /*64*/ {"node8", Node::OutRight, "signExtend", SignExtend::Input, Active::AllButNop, {}},
    /*65*/ {"node9", Node::OutLeft, "idEx", IDEXReg::RtIn, Active::LW | Active::ADDI, {}},
    /*66*/ {"node9", Node::OutTop, "idEx", IDEXReg::RdIn, Active::RType, {{65, 17}}},
    /*67*/ {"node10", Node::OutTop, "memWb", MEMWBReg::ALUResultIn, Active::RType | Active::ADDI, {{182, 82}}},
    /*68*/ {"node10", Node::OutRight, "dataMemory", DataMemory::Address, Active::LW | Active::SW, {}},
};

// The register file writes before it reads within a pass.
constexpr PartOptionRow pipelinedOptions[] = {{"registers", PartOption::WriteFirst}};

}  // namespace

// The write register number travels with its instruction through regDstMux, EX/MEM and MEM/WB
// (wires 3, 34 and 43), so it reaches the register file together with that instruction's data and
// RegWrite. Taken straight from decode, it would name the target of a later instruction. A branch
// is settled from EX/MEM: a beq fetched in cycle 1 offers its target to pcSrcMux in cycle 4, and
// the target is fetched in cycle 5. Cycles 2 to 4 fetch the three instructions behind it, and no
// wire in the table clears them.
const Netlist& pipelinedNetlist() {
    // Built on the first call, from tables that live as long as the program. Settings and wires
    // are not declared constexpr, so a call from another file's static initialiser could come
    // before they are filled in. The write-first option matters because stage 4 writes registers
    // in the cycle in which stage 1 reads them: an add fetched in cycle 1 writes in cycle 5, just
    // in time for an instruction fetched in cycle 4 and decoded in cycle 5. Without forwarding, a
    // dependent instruction thus needs two others in between; without the option it would need
    // three.
    static const Netlist netlist{pipelinedComponents,     pipelinedSettings,  pipelinedWires,
                                 carried_taps::pipelined, &PipelinedSchedule, pipelinedOptions};
    // Callers share this one const object and must not delete it. References from earlier calls
    // stay valid, and later calls skip the construction.
    return netlist;
}
