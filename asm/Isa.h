// The instruction set: kinds, encodings and the text forms of values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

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

inline bool IsIFormat(Mnemonic m) { return int(m) >= 1 && int(m) <= 4; }
inline bool IsRFormat(Mnemonic m) { return int(m) >= 5 && int(m) <= 9; }

enum class NumberFormat : int {
    Decimal = 0,
    Binary = 1,
    Hexadecimal = 2,
};

// The one routine that turns a value into text (low 32 bits, or 16 with halfWord).
std::string FormatValue(uint64_t value, bool asUnsigned, bool halfWord, NumberFormat format);
// The same text into a buffer, without allocating (for texts made on every step); returns its length.
inline constexpr size_t FormattedValueRoom = 33;  // 32 binary digits, or a sign and 10 decimal digits
size_t FormatValueInto(uint64_t value, bool asUnsigned, bool halfWord, NumberFormat format,
                       std::array<char, FormattedValueRoom>& out);

// An instruction word split into its fields, joined with ", ".
std::string InstructionFieldsText(uint64_t word, Mnemonic kind, NumberFormat format);

// Encoding tables: opcode (bits 31-26) and funct (bits 5-0) by kind, and the
// upper-case mnemonic. Kinds outside 0..10 give 0 and "".
int OpcodeOf(Mnemonic kind);
int FunctOf(Mnemonic kind);
const char* MnemonicText(Mnemonic kind);

// 16-bit two's complement field of an immediate or offset in -32768..32767.
uint64_t ImmediateField(int32_t n);
uint64_t EncodeRFormat(Mnemonic kind, int rd, int rs, int rt);
uint64_t EncodeIFormat(Mnemonic kind, int rt, int rs, int32_t n);

// Canonical texts, each ending with "\n".
std::string RFormatText(Mnemonic kind, int rd, int rs, int rt);
std::string MemoryFormText(Mnemonic kind, int rt, int32_t offset, int rs);
std::string ImmediateFormText(Mnemonic kind, int r1, int r2, int32_t n);
