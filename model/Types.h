// Small shared types of the datapath model.
#pragma once

#include <array>

#include "asm/Isa.h"

enum class LayoutKind : int { Simple = 0, Pipelined = 1, Forwarding = 2 };

enum class PortSide : int { Top = 0, Bottom = 1, Left = 2, Right = 3 };

// Instruction kind by pipeline stage: IF, ID, EX, MEM, WB.
using StageKinds = std::array<Mnemonic, 5>;

// Type code of each concrete component class.
namespace ComponentType {
inline constexpr int Mux = 0;
inline constexpr int Mux3 = 1;
inline constexpr int MainControl = 2;  // also MainControlPipelined
inline constexpr int ALUControl = 3;
inline constexpr int SignExtend = 4;
inline constexpr int ShiftLeft2 = 5;
inline constexpr int InstructionMemory = 6;
inline constexpr int Registers = 7;
inline constexpr int DataMemory = 8;
inline constexpr int ALU = 9;
inline constexpr int AndGate = 10;
inline constexpr int PC = 11;
inline constexpr int Node = 12;
inline constexpr int IFIDReg = 13;
inline constexpr int IDEXReg = 14;
inline constexpr int EXMEMReg = 15;
inline constexpr int MEMWBReg = 16;
inline constexpr int Forwarding = 17;

// Parts whose outputs follow from their inputs alone; state elements and junctions are not.
inline constexpr bool isCombinational(int type) {
    switch (type) {
    case Mux:
    case Mux3:
    case MainControl:
    case ALUControl:
    case SignExtend:
    case ShiftLeft2:
    case ALU:
    case AndGate:
    case Forwarding: return true;
    default: return false;
    }
}
}  // namespace ComponentType

// Shorthand keys accepted by setActiveFor.
inline constexpr int ActiveKeyRType = 17;      // kinds 5..9
inline constexpr int ActiveKeyAllButNop = 20;  // kinds 1..9
