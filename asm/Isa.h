// The instruction set: kinds, encodings, what each instruction reads, writes and does, and the
// text forms of values. The one place the parts and the analyses take them from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Instruction kind. The numbers are shared by the scanner's mnemonic tokens,
// the assembled program's kinds and the simulator's per-stage tracking.
enum class Mnemonic : int {
    None = 0,
    LW = 1,
    SW = 2,
    ADDI = 3,
    BEQ = 4,
    ADD = 5,
    SUB = 6,
    SLT = 7,
    AND = 8,
    OR = 9,
    NOP = 10,
};

inline constexpr int MnemonicCount = 11;

constexpr bool IsIFormat(Mnemonic m) { return int(m) >= 1 && int(m) <= 4; }
constexpr bool IsRFormat(Mnemonic m) { return int(m) >= 5 && int(m) <= 9; }

// Opcodes (bits 31-26) and the R-format's functs (bits 5-0).
inline constexpr uint32_t OpcodeRFormat = 0, OpcodeBEQ = 4, OpcodeADDI = 8, OpcodeLW = 35, OpcodeSW = 43;
inline constexpr uint32_t FunctADD = 32, FunctSUB = 34, FunctAND = 36, FunctOR = 37, FunctSLT = 42;

// The fields of an instruction word.
constexpr uint32_t OpcodeField(uint64_t word) { return uint32_t(word >> 26) & 63; }
constexpr uint32_t RsField(uint64_t word) { return uint32_t(word >> 21) & 31; }
constexpr uint32_t RtField(uint64_t word) { return uint32_t(word >> 16) & 31; }
constexpr uint32_t RdField(uint64_t word) { return uint32_t(word >> 11) & 31; }
// The immediate or offset, sign-extended to 32 bits.
constexpr uint32_t ImmediateValue(uint64_t word) { return uint32_t(int32_t(int16_t(uint16_t(word & 0xFFFF)))); }

// Encoding tables: opcode and funct by kind, and the upper-case mnemonic. Kinds outside
// 0..10 give 0 and "".
struct KindEncoding {
    const char* text;
    uint32_t opcode;
    uint32_t funct;
};
inline constexpr std::array<KindEncoding, MnemonicCount> KindEncodings{{
    {"", 0, 0},  // None
    {"LW", OpcodeLW, 0},
    {"SW", OpcodeSW, 0},
    {"ADDI", OpcodeADDI, 0},
    {"BEQ", OpcodeBEQ, 0},
    {"ADD", OpcodeRFormat, FunctADD},
    {"SUB", OpcodeRFormat, FunctSUB},
    {"SLT", OpcodeRFormat, FunctSLT},
    {"AND", OpcodeRFormat, FunctAND},
    {"OR", OpcodeRFormat, FunctOR},
    {"NOP", OpcodeRFormat, 0},
}};
constexpr const KindEncoding& EncodingOf(Mnemonic kind) {
    const int k = int(kind);
    return (k >= 0 && k < MnemonicCount) ? KindEncodings[size_t(k)] : KindEncodings[0];
}
constexpr int OpcodeOf(Mnemonic kind) { return int(EncodingOf(kind).opcode); }
constexpr int FunctOf(Mnemonic kind) { return int(EncodingOf(kind).funct); }
constexpr const char* MnemonicText(Mnemonic kind) { return EncodingOf(kind).text; }

// What an instruction reads and writes. Every instruction but NOP reads rs; the R-format,
// SW and BEQ read rt too, which the opcode alone tells (the hazard unit sees only the word).
constexpr bool OpcodeReadsRt(uint32_t opcode) {
    return opcode == OpcodeRFormat || opcode == OpcodeSW || opcode == OpcodeBEQ;
}
constexpr bool ReadsRt(Mnemonic kind) {
    return kind != Mnemonic::None && kind != Mnemonic::NOP && OpcodeReadsRt(uint32_t(OpcodeOf(kind)));
}
// Whether an instruction word reads the register; the word 0 (NOP) reads none.
constexpr bool WordReads(uint32_t word, uint32_t reg) {
    if (word == 0) return false;
    return RsField(word) == reg || (OpcodeReadsRt(OpcodeField(word)) && RtField(word) == reg);
}
constexpr bool WritesRegister(Mnemonic kind) {
    return IsRFormat(kind) || kind == Mnemonic::ADDI || kind == Mnemonic::LW;
}
// The register the instruction writes, 0 for none.
constexpr uint32_t WrittenRegister(Mnemonic kind, uint64_t word) {
    if (IsRFormat(kind)) return RdField(word);
    return WritesRegister(kind) ? RtField(word) : 0;
}

// One instruction as the program means it, on a state that gives
//   uint32_t reg(uint32_t r), void setReg(uint32_t r, uint32_t v),
//   uint32_t load(uint32_t address), void store(uint32_t address, uint32_t v)
// with data addressed by word. Register 0 is never written. The address of the next
// instruction, and whether a branch was taken (an offset of 0 lands on pc + 4 all the same).
struct Executed {
    uint32_t nextPc = 0;
    bool taken = false;
};
template <class State>
constexpr Executed Execute(Mnemonic kind, uint32_t word, uint32_t pc, State& state) {
    const uint32_t a = state.reg(RsField(word)), b = state.reg(RtField(word));
    const uint32_t imm = ImmediateValue(word);
    const uint32_t rd = WrittenRegister(kind, word);
    auto set = [&state, rd](uint32_t value) {
        if (rd != 0) state.setReg(rd, value);
    };
    Executed done{pc + 4, false};
    switch (kind) {
    case Mnemonic::ADD: set(a + b); break;
    case Mnemonic::SUB: set(a - b); break;
    case Mnemonic::AND: set(a & b); break;
    case Mnemonic::OR: set(a | b); break;
    case Mnemonic::SLT: set(int32_t(a) < int32_t(b) ? 1 : 0); break;
    case Mnemonic::ADDI: set(a + imm); break;
    case Mnemonic::LW: set(state.load(a + imm)); break;
    case Mnemonic::SW: state.store(a + imm, b); break;
    case Mnemonic::BEQ:
        if (a == b) done = {pc + 4 + (imm << 2), true};
        break;
    default: break;
    }
    return done;
}

enum class NumberFormat : int {
    Decimal = 0,
    Binary = 1,
    Hexadecimal = 2,
};

// The one routine that turns a value into text (low 32 bits, or 16 with halfWord); the
// text in place, for callers that must not allocate, and as a string.
struct ValueText {
    std::array<char, 32> chars{};  // 32 binary digits at most
    size_t length = 0;
    std::string_view view() const { return {chars.data(), length}; }
};
ValueText FormatValueText(uint64_t value, bool asUnsigned, bool halfWord, NumberFormat format);
std::string FormatValue(uint64_t value, bool asUnsigned, bool halfWord, NumberFormat format);

// An instruction word split into its fields, joined with ", ".
std::string InstructionFieldsText(uint64_t word, Mnemonic kind, NumberFormat format);

// 16-bit two's complement field of an immediate or offset in -32768..32767.
uint64_t ImmediateField(int32_t n);
uint64_t EncodeRFormat(Mnemonic kind, int rd, int rs, int rt);
uint64_t EncodeIFormat(Mnemonic kind, int rt, int rs, int32_t n);

// Canonical texts, each ending with "\n".
std::string RFormatText(Mnemonic kind, int rd, int rs, int rt);
std::string MemoryFormText(Mnemonic kind, int rt, int32_t offset, int rs);
std::string ImmediateFormText(Mnemonic kind, int r1, int r2, int32_t n);
