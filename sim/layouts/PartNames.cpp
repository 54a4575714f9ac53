/*
 * Static tables turn an instance name and a port number into the wording and value format shown to
 * the user. A lookup takes two steps: PartNameOf finds the row for an instance, then PortNameOf
 * searches the port table which that row refers to. Both return pointers into constant data that
 * lives as long as the program, or null when there is no entry. Port numbers come from the model
 * classes' own constants, so a table belongs only with parts of the class whose constants it uses.
 */
#include "sim/layouts/PartNames.h"

#include "model/ALU.h"
#include "model/ALUControl.h"
#include "model/EXMEMReg.h"
#include "model/IDEXReg.h"
#include "model/IFIDReg.h"
#include "model/InstructionMemory.h"
#include "model/MEMWBReg.h"
#include "model/MainControl.h"
#include "model/MainControlPipelined.h"
#include "model/Mux.h"
#include "model/Mux3.h"
#include "model/SignExtend.h"

namespace {

using enum ValueShape;

// What the pipeline registers' ports are called on the drawing and in the pop-ups.
// IF/ID's word is a number as its pop-up shows it (signed), so the line and the pop-up
// beside it give the same number; only the instruction memory shows words unsigned.
constexpr PortName ifIdPorts[] = {
    {IFIDReg::InstructionIn, "Instruction"}, {IFIDReg::PcPlus4In, "PC+4"},    {IFIDReg::InstructionOut, "Instruction"},
    {IFIDReg::PcPlus4Out, "PC+4"},           {IFIDReg::Write, "IF/ID Write"}, {IFIDReg::Flush, "Flush"},
};
// A field has the same label going in and coming out. The EX group enters packed but leaves as
// ALUSrc, ALUOp and RegDst, while MEM and WB leave still packed. Entries are found by port number,
// so their order here is free.
constexpr PortName idExPorts[] = {
    {IDEXReg::RdIn, "rd"},
    {IDEXReg::RtIn, "rt"},
    {IDEXReg::ImmediateIn, "Sign Extend"},
    {IDEXReg::ReadData2In, "Read Data 2"},
    {IDEXReg::ReadData1In, "Read Data 1"},
    {IDEXReg::PcPlus4In, "PC+4"},
    {IDEXReg::ExIn, "EX", ExGroup},
    {IDEXReg::MemIn, "MEM", MemGroup},
    {IDEXReg::WbIn, "WB", WbGroup},
    {IDEXReg::RdOut, "rd"},
    {IDEXReg::RtOut, "rt"},
    {IDEXReg::ImmediateOut, "Sign Extend"},
    {IDEXReg::ReadData2Out, "Read Data 2"},
    {IDEXReg::ReadData1Out, "Read Data 1"},
    {IDEXReg::PcPlus4Out, "PC+4"},
    {IDEXReg::ALUSrc, "ALUSrc"},
    {IDEXReg::ALUOp, "ALUOp", TwoBits},
    {IDEXReg::RegDst, "RegDst"},
    {IDEXReg::MemOut, "MEM", MemGroup},
    {IDEXReg::WbOut, "WB", WbGroup},
    {IDEXReg::RsIn, "rs"},
    {IDEXReg::RsOut, "rs"},
    {IDEXReg::MemRead, "MemRead to hazard unit"},
};
// The MEM group ends here: it enters packed and leaves as Branch, MemWrite and MemRead. WB goes on
// packed, and RegWrite is a separate output that the hazard layout wires to the forwarding unit.
constexpr PortName exMemPorts[] = {
    {EXMEMReg::WriteRegIn, "Write Reg"},
    {EXMEMReg::StoreDataIn, "Write Data"},
    {EXMEMReg::ZeroIn, "Zero"},
    {EXMEMReg::ALUResultIn, "ALU Result"},
    {EXMEMReg::BranchTargetIn, "Branch Target"},
    {EXMEMReg::MemIn, "MEM", MemGroup},
    {EXMEMReg::WbIn, "WB", WbGroup},
    {EXMEMReg::WriteRegOut, "Write Reg"},
    {EXMEMReg::StoreDataOut, "Write Data"},
    {EXMEMReg::ZeroOut, "Zero"},
    {EXMEMReg::ALUResultOut, "ALU Result"},
    {EXMEMReg::BranchTargetOut, "Branch Target"},
    {EXMEMReg::Branch, "Branch"},
    {EXMEMReg::MemWrite, "MemWrite"},
    {EXMEMReg::MemRead, "MemRead"},
    {EXMEMReg::WbOut, "WB", WbGroup},
    {EXMEMReg::RegWrite, "RegWrite to forwarding unit"},
};
// WB is split here into MemtoReg and RegWrite. RegWriteBelow is a further output with its own
// label, wired to the forwarding unit in the hazard layout.
constexpr PortName memWbPorts[] = {
    {MEMWBReg::WriteRegIn, "Write Reg"},    {MEMWBReg::MemDataIn, "Read Data"},
    {MEMWBReg::ALUResultIn, "ALU Result"},  {MEMWBReg::WbIn, "WB", WbGroup},
    {MEMWBReg::WriteRegOut, "Write Reg"},   {MEMWBReg::MemDataOut, "Read Data"},
    {MEMWBReg::ALUResultOut, "ALU Result"}, {MEMWBReg::MemToReg, "MemtoReg"},
    {MEMWBReg::RegWrite, "RegWrite"},       {MEMWBReg::RegWriteBelow, "RegWrite to forwarding unit"},
};

constexpr PortName singleControlPorts[] = {{MainControl::Input, "Opcode"}, {MainControl::ALUOp, "ALUOp", TwoBits}};
// These three outputs carry packed groups, so each needs its group shape; with the default it
// would be written as a plain number.
constexpr PortName pipelinedControlPorts[] = {
    {MainControlPipelined::Input, "Opcode"},
    {MainControlPipelined::WB, "WB", WbGroup},
    {MainControlPipelined::MEM, "MEM", MemGroup},
    {MainControlPipelined::EX, "EX", ExGroup},
};
constexpr PortName aluControlPorts[] = {{ALUControl::ALUOp, "ALUOp", TwoBits}};
// The Word shape matters for words with the top bit set: a load word such as 0x8C010000 reads
// 2348875776, where a signed format would give -1946091520.
constexpr PortName instructionMemoryPorts[] = {{InstructionMemory::Instruction, "Instruction", Word}};
// Shared by the ALU and both adders, so a changed label shows on all three.
constexpr PortName aluPorts[] = {{ALU::Control, "Operation"}};
constexpr PortName signExtendPorts[] = {{SignExtend::Input, "Input"}, {SignExtend::Output, "Output"}};

// A multiplexer's control line by the signal that drives it.
constexpr PortName regDstPorts[] = {{Mux::Control, "RegDst"}};
// These tables all name the same port, Mux::Control; only the row in parts that refers to a table
// ties its label to one multiplexer.
constexpr PortName aluSrcPorts[] = {{Mux::Control, "ALUSrc"}};
constexpr PortName pcSrcPorts[] = {{Mux::Control, "PCSrc"}};
constexpr PortName memToRegPorts[] = {{Mux::Control, "MemtoReg"}};
// Mux3 is a class of its own, so its Control constant must be used here, not that of Mux.
constexpr PortName forwardAPorts[] = {{Mux3::Control, "Forward A"}};
constexpr PortName forwardBPorts[] = {{Mux3::Control, "Forward B"}};

// The first matching row wins. Both control rows state their kind, so their order does not matter,
// but a row of kind Other placed before them under that name would hide them. A row with {} has a
// title and no port entries, so PortNameOf gives null for each of its ports.
constexpr PartName parts[] = {
    {"pc", "PC", {}},
    {"instructionMemory", "Instruction memory", instructionMemoryPorts},
    {"registers", "Register file", {}},
    {"signExtend", "Sign extend", signExtendPorts},
    {"shiftLeft2", "Shift left 2", {}},
    {"pcAdder", "PC adder", aluPorts},
    {"branchAdder", "Branch adder", aluPorts},
    {"alu", "ALU", aluPorts},
    {"aluControl", "ALU control", aluControlPorts},
    {"control", "Control", singleControlPorts, ComponentKind::MainControl},
    {"control", "Control", pipelinedControlPorts, ComponentKind::MainControlPipelined},
    {"dataMemory", "Data memory", {}},
    {"branchGate", "Branch AND gate", {}},
    {"regDstMux", "RegDst multiplexer", regDstPorts},
    {"aluSrcMux", "ALUSrc multiplexer", aluSrcPorts},
    {"pcSrcMux", "PCSrc multiplexer", pcSrcPorts},
    {"memToRegMux", "MemtoReg multiplexer", memToRegPorts},
    {"forwardAMux", "Forward A multiplexer", forwardAPorts},
    {"forwardBMux", "Forward B multiplexer", forwardBPorts},
    {"forwarding", "Forwarding unit", {}},
    {"hazardDetection", "Hazard detection unit", {}},
    {"controlMux", "ID/EX control multiplexer", {}},
    {"exControlMux", "EX/MEM control multiplexer", {}},
    {"ifId", "IF/ID", ifIdPorts},
    {"idEx", "ID/EX", idExPorts},
    {"exMem", "EX/MEM", exMemPorts},
    {"memWb", "MEM/WB", memWbPorts},
};

}  // namespace

const PartName* PartNameOf(std::string_view instance, ComponentKind kind) {
    // For "control" with MainControlPipelined, the first control row fails on its kind and the
    // second matches. With a kind that neither row states, the result is null although the name is
    // known.
    for (const PartName& part : parts)
        if (instance == part.instance && (part.kind == ComponentKind::Other || part.kind == kind)) return &part;
    return nullptr;
}

const PortName* PortNameOf(const PartName& part, int port) {
    // Null is an ordinary result here: the control line of the single-cycle control, for example,
    // lists only Opcode and ALUOp, and its other ports keep their own names.
    for (const PortName& name : part.ports)
        if (name.port == port) return &name;
    return nullptr;
}
