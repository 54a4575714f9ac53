// The single-cycle main control: the opcode decoded into eight signals.
#pragma once

#include <cstdint>

#include "model/Control.h"

// The signals of one opcode, shared by both main control units.
struct ControlRecord {
    int opcode;
    uint8_t regDst, branch, memToReg, memRead;
    int aluOp;
    uint8_t memWrite, aluSrc, regWrite;
};

// The decoding of an opcode, or null for an opcode outside the instruction set.
const ControlRecord* decodeOpcode(uint64_t opcode);

class MainControl : public Control {
public:
    enum Port { Input = 0, Branch = 1, MemToReg = 2, MemRead = 3, ALUOp = 4, MemWrite = 5, ALUSrc = 6,
                RegWrite = 7, RegDst = 8 };

    MainControl(LayoutKind layout, double x, double y, double width, double height, std::string name);

    static constexpr ReadyPorts Ready = EveryInput;
    void evaluate() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h).
    template <class Ports>
    void compute(const Ports& p);
};
