// Small shared types of the datapath model.
#pragma once

#include <array>
#include <cstdint>

#include "asm/Isa.h"

enum class LayoutKind : int { Simple = 0, Pipelined = 1, Forwarding = 2 };

enum class PortSide : int { Top = 0, Bottom = 1, Left = 2, Right = 3 };

// Instruction kind by pipeline stage: IF, ID, EX, MEM, WB.
using StageKinds = std::array<Mnemonic, 5>;

// What a component is: one entry per concrete class, in the order of the clock's
// dispatch. Junctions come last but one; Other is any class the model does not
// know (its own virtual evaluate runs).
enum class ComponentKind : uint8_t {
    Mux,
    Mux3,
    ALU,
    AndGate,
    MainControl,
    MainControlPipelined,
    ALUControl,
    SignExtend,
    ShiftLeft2,
    PC,
    InstructionMemory,
    Registers,
    DataMemory,
    IFIDReg,
    IDEXReg,
    EXMEMReg,
    MEMWBReg,
    Forwarding,
    Node,
    Other,
};

// The numeric type code of a kind; the two main controls share one.
constexpr int typeCodeOf(ComponentKind kind) {
    switch (kind) {
    case ComponentKind::Mux: return 0;
    case ComponentKind::Mux3: return 1;
    case ComponentKind::MainControl:
    case ComponentKind::MainControlPipelined: return 2;
    case ComponentKind::ALUControl: return 3;
    case ComponentKind::SignExtend: return 4;
    case ComponentKind::ShiftLeft2: return 5;
    case ComponentKind::InstructionMemory: return 6;
    case ComponentKind::Registers: return 7;
    case ComponentKind::DataMemory: return 8;
    case ComponentKind::ALU: return 9;
    case ComponentKind::AndGate: return 10;
    case ComponentKind::PC: return 11;
    case ComponentKind::Node: return 12;
    case ComponentKind::IFIDReg: return 13;
    case ComponentKind::IDEXReg: return 14;
    case ComponentKind::EXMEMReg: return 15;
    case ComponentKind::MEMWBReg: return 16;
    case ComponentKind::Forwarding: return 17;
    case ComponentKind::Other: break;
    }
    return -1;
}

// Parts whose outputs follow from their inputs alone; state elements and junctions are not.
constexpr bool isCombinational(ComponentKind kind) {
    switch (kind) {
    case ComponentKind::Mux:
    case ComponentKind::Mux3:
    case ComponentKind::MainControl:
    case ComponentKind::MainControlPipelined:
    case ComponentKind::ALUControl:
    case ComponentKind::SignExtend:
    case ComponentKind::ShiftLeft2:
    case ComponentKind::ALU:
    case ComponentKind::AndGate:
    case ComponentKind::Forwarding: return true;
    default: return false;
    }
}

constexpr bool isPipelineRegister(ComponentKind kind) {
    return kind == ComponentKind::IFIDReg || kind == ComponentKind::IDEXReg || kind == ComponentKind::EXMEMReg ||
           kind == ComponentKind::MEMWBReg;
}

// Shorthand keys accepted by setActiveFor.
inline constexpr int ActiveKeyRType = 17;      // kinds 5..9
inline constexpr int ActiveKeyAllButNop = 20;  // kinds 1..9
