/*
 * Builds instruction words and their canonical source lines from a kind and its operands, with
 * opcode, funct and mnemonic looked up by kind.
 */
#include "asm/Isa.h"

#include <array>

// -10 becomes 65526, its 16-bit pattern; an n outside the range would disturb the fields above.
uint64_t ImmediateField(int32_t n) { return n < 0 ? uint64_t(int64_t(n) + 65536) : uint64_t(n); }

uint64_t EncodeRFormat(Mnemonic kind, int rd, int rs, int rt) {
    const uint64_t op = uint64_t(OpcodeOf(kind));
    // The factors shift by 5 and 11 bits without masking, so registers must be 0..31. ADD with rd
    // 3, rs 1, rt 2 gives 0x221820.
    return (((op * 32 + uint64_t(rs)) * 32 + uint64_t(rt)) * 32 + uint64_t(rd)) * 2048 + uint64_t(FunctOf(kind));
}

uint64_t EncodeIFormat(Mnemonic kind, int rt, int rs, int32_t n) {
    const uint64_t op = uint64_t(OpcodeOf(kind));
    return ((op * 32 + uint64_t(rs)) * 32 + uint64_t(rt)) * 65536 + ImmediateField(n);
}

std::string RFormatText(Mnemonic kind, int rd, int rs, int rt) {
    return std::string(MnemonicText(kind)) + " $" + std::to_string(rd) + ", $" + std::to_string(rs) + ", $" +
           std::to_string(rt) + "\n";
}

std::string MemoryFormText(Mnemonic kind, int rt, int32_t offset, int rs) {
    return std::string(MnemonicText(kind)) + " $" + std::to_string(rt) + ", " + std::to_string(offset) + "($" +
           std::to_string(rs) + ")\n";
}

std::string ImmediateFormText(Mnemonic kind, int r1, int r2, int32_t n) {
    return std::string(MnemonicText(kind)) + " $" + std::to_string(r1) + ", $" + std::to_string(r2) + ", " +
           std::to_string(n) + "\n";
}
