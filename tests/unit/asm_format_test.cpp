/*
 * Two tables of literal strings pin down how numbers and instruction words are turned into text,
 * one for FormatValue and one for InstructionFieldsText. Each loop feeds a row's inputs to the
 * function and compares the whole returned string, so separators, padding and letter case are
 * checked along with the digits. Two further tests cover format values the function does not know
 * and the rule that unsigned output has no minus sign.
 */
#include <gtest/gtest.h>

#include "asm/Isa.h"

namespace {

struct FormatCase {
    uint64_t value;
    // Changes the decimal and hexadecimal text but not the binary one, which shows the bit pattern
    // either way: 0xFFFFFFFF gives -1 in both when false, 4294967295 and FFFFFFFF when true.
    bool asUnsigned;
    // Narrows the value to its low 16 bits before the sign is taken, so bit 15 becomes the sign
    // bit: 0x12348000 keeps 0x8000 and reads -32768.
    bool halfWord;
    const char* binary;
    const char* decimal;
    // A negative value is written as a minus sign and its magnitude, not as two's complement: for
    // 0x8D280000 read signed, 0x100000000 - 0x8D280000 = 0x72D80000, hence -72D80000.
    const char* hexadecimal;
    const char* why;
};

const FormatCase formatCases[] = {
    {0x5, false, false, "101", "5", "5", "small positive"},
    {0xFFFFFFFC, false, false, "11111111111111111111111111111100", "-4", "-4", "negative 32-bit pattern"},
    {0xFFFC, false, true, "1111111111111100", "-4", "-4", "negative 16-bit immediate"},
    {0x8D280000, true, false, "10001101001010000000000000000000", "2368208896", "8D280000", "instruction word"},
    {0x8D280000, false, false, "10001101001010000000000000000000", "-1926758400", "-72D80000", "word read signed"},
    {0x80000000, false, false, "10000000000000000000000000000000", "-2147483648", "-80000000", "most negative"},
    {0x0, false, false, "0", "0", "0", "zero"},
    {0x0, true, true, "0", "0", "0", "zero with every flag"},
    {0xFFFFFFFF00000005, false, false, "101", "5", "5", "upper 32 bits are ignored"},
    {0xFFFFFFFFFFFFFFFC, false, false, "11111111111111111111111111111100", "-4", "-4", "sign-extended -4"},
    {0x12345678, false, false, "10010001101000101011001111000", "305419896", "12345678", "all eight hex digits"},
    {0xFFFFFFFF, false, false, "11111111111111111111111111111111", "-1", "-1", "minus one keeps its sign in hex"},
    {0xFFFFFFFF, true, false, "11111111111111111111111111111111", "4294967295", "FFFFFFFF", "largest unsigned"},
    {0x7FFFFFFF, false, false, "1111111111111111111111111111111", "2147483647", "7FFFFFFF", "largest positive"},
    {0x12348000, false, true, "1000000000000000", "-32768", "-8000", "half word uses only 16 bits"},
    {0xFFFF, true, true, "1111111111111111", "65535", "FFFF", "unsigned half word"},
    {0x7FFF, false, true, "111111111111111", "32767", "7FFF", "largest positive half word"},
    {0xABCDEF, false, false, "101010111100110111101111", "11259375", "ABCDEF", "hex digits are upper case"},
};

TEST(FormatValue, EveryFormatMatchesTheTable) {
    for (const FormatCase& c : formatCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(FormatValue(c.value, c.asUnsigned, c.halfWord, NumberFormat::Binary), c.binary);
        EXPECT_EQ(FormatValue(c.value, c.asUnsigned, c.halfWord, NumberFormat::Decimal), c.decimal);
        EXPECT_EQ(FormatValue(c.value, c.asUnsigned, c.halfWord, NumberFormat::Hexadecimal), c.hexadecimal);
    }
}

TEST(FormatValue, UnknownFormatGivesZero) {
    EXPECT_EQ(FormatValue(1234, false, false, NumberFormat(3)), "0");
    EXPECT_EQ(FormatValue(0xFFFFFFFF, true, false, NumberFormat(-1)), "0");
}

TEST(FormatValue, UnsignedNeverShowsAMinusSign) {
    // The last value has bit 15 set and bit 31 clear, so it can turn negative only if it is cut to
    // 16 bits although halfWord is false.
    for (uint64_t v : {0x80000000ull, 0xFFFFFFFEull, 0xFFFFFFFFFFFFFFFFull, 0x9000ull}) {
        for (auto format : {NumberFormat::Decimal, NumberFormat::Hexadecimal}) {
            EXPECT_EQ(FormatValue(v, true, false, format).find('-'), std::string::npos) << v;
        }
    }
}

struct FieldsCase {
    uint64_t word;
    // Selects which fields are listed, whatever the word holds: 0x8D280004 gives four fields as LW
    // but only the op, 35, as None.
    Mnemonic kind;
    NumberFormat format;
    const char* text;
    const char* why;
};

// Fields run from the highest bits down, not in the order they are typed: ADD $1, $2, $3 is
// 0x00430820, which lists op 0, then 2, 3 and 1, then the low 11 bits, 32.
const FieldsCase fieldsCases[] = {
    {0x8D280004, Mnemonic::LW, NumberFormat::Decimal, "35, 9, 8, 4", "LW $8, 4($9)"},
    {0x00430820, Mnemonic::ADD, NumberFormat::Decimal, "0, 2, 3, 1, 32", "ADD $1, $2, $3"},
    {0x1041FFFD, Mnemonic::BEQ, NumberFormat::Decimal, "4, 2, 1, -3", "BEQ $1, $2, -3: signed immediate"},
    {0x0, Mnemonic::NOP, NumberFormat::Decimal, "0", "NOP shows op only"},
    {0x0, Mnemonic::None, NumberFormat::Decimal, "0", "no instruction"},
    {0x8D280004, Mnemonic::None, NumberFormat::Decimal, "35", "kind decides the fields, not the word"},
    {0x00430820, Mnemonic::ADD, NumberFormat::Binary, "0, 10, 11, 1, 100000", "binary fields are not padded"},
    {0x00A6202A, Mnemonic::SLT, NumberFormat::Hexadecimal, "0, 5, 6, 4, 2A", "SLT $4, $5, $6 in hex"},
    {0x8D288000, Mnemonic::LW, NumberFormat::Decimal, "35, 9, 8, -32768", "immediate 0x8000"},
    {0x2041FFFF, Mnemonic::ADDI, NumberFormat::Hexadecimal, "8, 2, 1, -1", "negative immediate in hex"},
    {0x2041FFFF, Mnemonic::ADDI, NumberFormat::Binary, "1000, 10, 1, 1111111111111111", "immediate pattern in binary"},
    {0xFFFFFFFF, Mnemonic::OR, NumberFormat::Decimal, "63, 31, 31, 31, 2047", "low covers shamt and funct"},
};

TEST(InstructionFieldsText, ShowsTheFieldsOfEachFormat) {
    for (const FieldsCase& c : fieldsCases) {
        EXPECT_EQ(InstructionFieldsText(c.word, c.kind, c.format), c.text) << c.why;
    }
}

}  // namespace
