// What an instruction reads, writes and does, from words encoded by hand.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>

#include "asm/Isa.h"

namespace {

// $1 = 5, $2 = -7, data word 7 = 42; everything else 0.
struct State {
    std::array<uint32_t, 32> regs{};
    std::map<uint32_t, uint32_t> data;
    State() {
        regs[1] = 5;
        regs[2] = uint32_t(-7);
        data[7] = 42;
    }
    uint32_t reg(uint32_t r) const { return regs[r]; }
    // Register 0 is not protected here, so the case that adds into $0 passes only if Execute
    // itself keeps the sum, -2, out of it.
    void setReg(uint32_t r, uint32_t v) { regs[r] = v; }
    // Looking up an absent address adds a zero word to the map, so a load from a wrong address
    // also shows up in the size check of the test.
    uint32_t load(uint32_t address) { return data[address]; }
    void store(uint32_t address, uint32_t v) { data[address] = v; }
};

// One instruction run on a fresh State at pc 100. Where it writes no register, reg and value name
// $1 and its untouched 5.
struct ExecCase {
    const char* text;
    Mnemonic kind;
    uint32_t word;
    uint32_t reg;   // the register to look at afterwards
    int32_t value;  // what it then holds
    uint32_t next;  // the next pc from 100
    // Kept apart from next, because a taken branch with offset 0 also lands on 104.
    bool taken;
};

TEST(Isa, ExecuteDoesWhatEachInstructionMeans) {
    // Branch offsets count words from the following instruction: -2 taken from 100 gives 104 - 8 =
    // 96. The two SLT cases swap their operands, so an unsigned comparison would fail both.
    const ExecCase cases[] = {
        {"add $3, $1, $2", Mnemonic::ADD, 0x00221820, 3, -2, 104, false},
        {"sub $3, $1, $2", Mnemonic::SUB, 0x00221822, 3, 12, 104, false},
        {"and $3, $1, $2", Mnemonic::AND, 0x00221824, 3, 1, 104, false},
        {"or $3, $1, $2", Mnemonic::OR, 0x00221825, 3, -3, 104, false},
        {"slt $3, $1, $2", Mnemonic::SLT, 0x0022182A, 3, 0, 104, false},
        {"slt $3, $2, $1 (signed)", Mnemonic::SLT, 0x0041182A, 3, 1, 104, false},
        {"addi $3, $1, -4", Mnemonic::ADDI, 0x2023FFFC, 3, 1, 104, false},
        {"lw $3, 2($1)", Mnemonic::LW, 0x8C230002, 3, 42, 104, false},
        {"add $0, $1, $2 leaves $0", Mnemonic::ADD, 0x00220020, 0, 0, 104, false},
        {"beq $1, $2, -2 not taken", Mnemonic::BEQ, 0x1022FFFE, 1, 5, 104, false},
        {"beq $1, $1, -2 taken", Mnemonic::BEQ, 0x1021FFFE, 1, 5, 96, true},
        {"beq $0, $0, 0 taken onto the next", Mnemonic::BEQ, 0x10000000, 1, 5, 104, true},
        {"nop", Mnemonic::NOP, 0, 1, 5, 104, false},
    };
    for (const ExecCase& c : cases) {
        SCOPED_TRACE(c.text);
        State s;
        const Executed done = Execute(c.kind, c.word, 100, s);
        EXPECT_EQ(int32_t(s.regs[c.reg]), c.value);
        EXPECT_EQ(done.nextPc, c.next);
        EXPECT_EQ(done.taken, c.taken);
        EXPECT_EQ(s.data.size(), 1u) << "only SW writes data";
    }
    // SW stands outside the table, whose rows have no field for a data word. Its address is 5 + 2
    // = 7, so -7 replaces the 42.
    State s;
    Execute(Mnemonic::SW, 0xAC220002, 100, s);  // sw $2, 2($1)
    EXPECT_EQ(int32_t(s.data[7]), -7);
    EXPECT_EQ(s.regs[2], uint32_t(-7)) << "SW writes no register";
}

// What one encoded instruction reads and writes; a writes of 0 stands for no register.
struct UseCase {
    const char* text;
    Mnemonic kind;
    uint32_t word;
    bool readsRs, readsRt;  // of $1 as rs, $2 as rt
    uint32_t writes;
};

// The same answer from the kind (the analyses) and from the word alone (the hazard unit).
TEST(Isa, WhatEachInstructionReadsAndWrites) {
    // ADDI and LW name $2 in the rt field as their destination, so it counts as written and not as
    // read.
    const UseCase cases[] = {
        {"add $3, $1, $2", Mnemonic::ADD, 0x00221820, true, true, 3},
        {"slt $3, $1, $2", Mnemonic::SLT, 0x0022182A, true, true, 3},
        {"addi $2, $1, 4", Mnemonic::ADDI, 0x20220004, true, false, 2},
        {"lw $2, 0($1)", Mnemonic::LW, 0x8C220000, true, false, 2},
        {"sw $2, 0($1)", Mnemonic::SW, 0xAC220000, true, true, 0},
        {"beq $1, $2, 1", Mnemonic::BEQ, 0x10220001, true, true, 0},
        {"nop", Mnemonic::NOP, 0, false, false, 0},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WordReads(c.word, 1), c.readsRs);
        EXPECT_EQ(WordReads(c.word, 2), c.readsRt);
        // No case names $4, so a match here would mean that other bits of the word were taken for
        // a register field.
        EXPECT_FALSE(WordReads(c.word, 4));
        EXPECT_EQ(ReadsRt(c.kind), c.readsRt);
        EXPECT_EQ(WrittenRegister(c.kind, c.word), c.writes);
        // This holds because no case has $0 as its destination.
        EXPECT_EQ(WritesRegister(c.kind), c.writes != 0);
        // The opcode is the top six bits of the word; the R-format cases and NOP all have 0 there.
        EXPECT_EQ(uint32_t(OpcodeOf(c.kind)), c.word >> 26);
    }
}

}  // namespace
