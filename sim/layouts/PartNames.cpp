#include "sim/layouts/PartNames.h"

#include "model/ALU.h"
#include "model/ALUControl.h"
#include "model/EXMEMReg.h"
#include "model/IDEXReg.h"
#include "model/IFIDReg.h"
#include "model/MEMWBReg.h"
#include "model/MainControl.h"
#include "model/MainControlPipelined.h"
#include "model/Mux.h"
#include "model/Mux3.h"
#include "model/SignExtend.h"

namespace {

using enum ValueShape;

// The pipeline registers' ports carry no names of their own; their rows in the
// registers' tables (model/*Reg.cpp) say what each index holds.
// IF/ID's word is a number as its pop-up shows it (signed), so the line and the pop-up
// beside it give the same number; only the instruction memory shows words unsigned.
constexpr PortName ifIdPorts[] = {
    {0, "Instruction"},        {1, "PC+4"}, {2, "Instruction"}, {3, "PC+4"}, {IFIDReg::Write, "IF/ID Write"},
    {IFIDReg::Flush, "Flush"},
};
constexpr PortName idExPorts[] = {
    {0, "rd"},
    {1, "rt"},
    {2, "Sign Extend"},
    {3, "Read Data 2"},
    {4, "Read Data 1"},
    {5, "PC+4"},
    {6, "EX", ExGroup},
    {7, "MEM", MemGroup},
    {8, "WB", WbGroup},
    {9, "rd"},
    {10, "rt"},
    {11, "Sign Extend"},
    {12, "Read Data 2"},
    {13, "Read Data 1"},
    {14, "PC+4"},
    {15, "ALUSrc"},
    {16, "ALUOp", TwoBits},
    {17, "RegDst"},
    {18, "MEM", MemGroup},
    {19, "WB", WbGroup},
    {20, "rs"},
    {21, "rs"},
    {IDEXReg::MemRead, "MemRead to hazard unit"},
};
constexpr PortName exMemPorts[] = {
    {0, "Write Reg"},
    {1, "Write Data"},
    {2, "Zero"},
    {3, "ALU Result"},
    {4, "Branch Target"},
    {5, "MEM", MemGroup},
    {6, "WB", WbGroup},
    {7, "Write Reg"},
    {8, "Write Data"},
    {9, "Zero"},
    {10, "ALU Result"},
    {11, "Branch Target"},
    {12, "Branch"},
    {13, "MemWrite"},
    {14, "MemRead"},
    {15, "WB", WbGroup},
    {EXMEMReg::RegWrite, "RegWrite to forwarding unit"},
};
constexpr PortName memWbPorts[] = {
    {0, "Write Reg"},  {1, "Read Data"},
    {2, "ALU Result"}, {3, "WB", WbGroup},
    {4, "Write Reg"},  {5, "Read Data"},
    {6, "ALU Result"}, {7, "MemtoReg"},
    {8, "RegWrite"},   {MEMWBReg::RegWriteBelow, "RegWrite to forwarding unit"},
};

constexpr PortName singleControlPorts[] = {{MainControl::Input, "Opcode"}, {MainControl::ALUOp, "ALUOp", TwoBits}};
constexpr PortName pipelinedControlPorts[] = {
    {MainControlPipelined::Input, "Opcode"},
    {MainControlPipelined::WB, "WB", WbGroup},
    {MainControlPipelined::MEM, "MEM", MemGroup},
    {MainControlPipelined::EX, "EX", ExGroup},
};
constexpr PortName aluControlPorts[] = {{ALUControl::ALUOp, "ALUOp", TwoBits}};
// Port 1: the instruction memory's output.
constexpr PortName instructionMemoryPorts[] = {{1, "Instruction", Word}};
constexpr PortName aluPorts[] = {{ALU::Control, "Operation"}};
constexpr PortName signExtendPorts[] = {{SignExtend::Input, "Input"}, {SignExtend::Output, "Output"}};

// A multiplexer's control line by the signal that drives it.
constexpr PortName regDstPorts[] = {{Mux::Control, "RegDst"}};
constexpr PortName aluSrcPorts[] = {{Mux::Control, "ALUSrc"}};
constexpr PortName pcSrcPorts[] = {{Mux::Control, "PCSrc"}};
constexpr PortName memToRegPorts[] = {{Mux::Control, "MemtoReg"}};
constexpr PortName forwardAPorts[] = {{Mux3::Control, "Forward A"}};
constexpr PortName forwardBPorts[] = {{Mux3::Control, "Forward B"}};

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
    for (const PartName& part : parts)
        if (instance == part.instance && (part.kind == ComponentKind::Other || part.kind == kind)) return &part;
    return nullptr;
}

const PortName* PortNameOf(const PartName& part, int port) {
    for (const PortName& name : part.ports)
        if (name.port == port) return &name;
    return nullptr;
}
