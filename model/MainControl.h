// The single-cycle main control: the opcode decoded into eight signals.
#pragma once

#include <array>
#include <cstdint>

#include "asm/Isa.h"
#include "model/Control.h"
#include "model/Part.h"

// The signals of one opcode, shared by both main control units.
struct ControlRecord {
    int opcode;
    uint8_t regDst, branch, memToReg, memRead;
    int aluOp;
    uint8_t memWrite, aluSrc, regWrite;
};

inline constexpr std::array<ControlRecord, 5> DecodingTable{{
    // opcode RegDst Branch MemToReg MemRead ALUOp MemWrite ALUSrc RegWrite
    {OpcodeRFormat, 1, 0, 0, 0, 2, 0, 0, 1},  // R-format and nop
    {OpcodeBEQ, 0, 1, 0, 0, 1, 0, 0, 0},
    {OpcodeADDI, 0, 0, 0, 0, 0, 0, 1, 1},
    {OpcodeLW, 0, 0, 1, 1, 0, 0, 1, 1},
    {OpcodeSW, 0, 0, 0, 0, 0, 1, 1, 0},
}};

// The decoding of an opcode, or null for an opcode outside the instruction set.
// Every opcode fits in six bits, so one small table answers without a search.
inline const ControlRecord* decodeOpcode(uint64_t opcode) {
    static constexpr auto rowOf = [] {
        std::array<int8_t, 64> rows{};
        rows.fill(-1);
        for (size_t i = 0; i < DecodingTable.size(); ++i) rows[size_t(DecodingTable[i].opcode)] = int8_t(i);
        return rows;
    }();
    if (opcode >= rowOf.size() || rowOf[opcode] < 0) return nullptr;
    return &DecodingTable[size_t(rowOf[opcode])];
}

class MainControl : public Part<MainControl, Control> {
public:
    enum Port {
        Input = 0,
        Branch = 1,
        MemToReg = 2,
        MemRead = 3,
        ALUOp = 4,
        MemWrite = 5,
        ALUSrc = 6,
        RegWrite = 7,
        RegDst = 8
    };

    MainControl(double x, double y, double width, double height, std::string name);

    static constexpr ReadyPorts Ready = EveryInput;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);

private:
    // An opcode outside the table drives every signal 0: nothing is written and no branch is taken.
    static constexpr ControlRecord NoSignals{-1, 0, 0, 0, 0, 0, 0, 0, 0};
};

template <class Ports>
void MainControl::compute(const Ports& p) {
    const ControlRecord* found = decodeOpcode(p.in(Input)&0xFFFFFFFFull);
    const ControlRecord& r = found ? *found : NoSignals;
    p.set(RegDst, r.regDst);
    p.set(Branch, r.branch);
    p.set(MemToReg, r.memToReg);
    p.set(MemRead, r.memRead);
    p.set(ALUOp, uint64_t(r.aluOp));
    p.set(MemWrite, r.memWrite);
    p.set(ALUSrc, r.aluSrc);
    p.set(RegWrite, r.regWrite);
}
