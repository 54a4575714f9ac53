/*
 * Turns a value or an instruction word into display text. FormatValueText narrows the value to 32
 * or 16 bits, then has Digits write decimal and hexadecimal as sign and magnitude, while binary
 * shows the bit pattern itself. FormatValue copies that text into a string, and
 * InstructionFieldsText joins such strings.
 */
#include <array>

#include "asm/Isa.h"

namespace {

// Digits least significant first, a fixed count, then emitted most significant
// first without leading zeros; the last digit always stays.
ValueText Digits(bool negative, uint64_t m, uint64_t radix, int count) {
    static constexpr char digitChars[] = "0123456789ABCDEF";
    // Ten places fit the largest 32-bit magnitude, 4294967295; a larger count would write past the
    // array.
    std::array<char, 10> digits{};
    for (int i = 0; i < count; ++i) {
        digits[size_t(i)] = digitChars[m % radix];
        m /= radix;
    }
    int first = count - 1;
    while (first > 0 && digits[size_t(first)] == '0') {
        --first;
    }
    ValueText text;
    if (negative) {
        text.chars[text.length++] = '-';
    }
    for (int i = first; i >= 0; --i) {
        text.chars[text.length++] = digits[size_t(i)];
    }
    return text;
}

}  // namespace

ValueText FormatValueText(uint64_t value, bool asUnsigned, bool halfWord, NumberFormat format) {
    const int width = halfWord ? 16 : 32;
    const uint64_t v = value & ((uint64_t(1) << width) - 1);
    const bool negative = !asUnsigned && ((v >> (width - 1)) & 1) != 0;
    // With halfWord, 0xFFF6 gives 65536 - 65526 = 10, shown as -10 in decimal and -A in
    // hexadecimal. In 64 bits even the lowest word's magnitude, 2147483648, fits.
    const uint64_t m = negative ? (uint64_t(1) << width) - v : v;

    switch (format) {
    case NumberFormat::Decimal: return Digits(negative, m, 10, 10);
    case NumberFormat::Hexadecimal: return Digits(negative, m, 16, 8);
    case NumberFormat::Binary: {
        ValueText text;
        for (int bit = width - 1; bit >= 0; --bit) {
            const bool one = ((v >> bit) & 1) != 0;
            // Zeros are skipped until the first 1, but bit 0 is written regardless, so zero reads
            // 0.
            if (one || text.length > 0 || bit == 0) {
                text.chars[text.length++] = one ? '1' : '0';
            }
        }
        return text;
    }
    }
    ValueText zero;
    zero.chars[zero.length++] = '0';
    return zero;
}

std::string FormatValue(uint64_t value, bool asUnsigned, bool halfWord, NumberFormat format) {
    return std::string(FormatValueText(value, asUnsigned, halfWord, format).view());
}

std::string InstructionFieldsText(uint64_t word, Mnemonic kind, NumberFormat format) {
    const uint64_t op = OpcodeField(word);
    const uint64_t rs = RsField(word);
    const uint64_t rt = RtField(word);
    const uint64_t rd = RdField(word);
    const uint64_t low = word & 0x7FF;
    const uint64_t imm = word & 0xFFFF;

    // Fields are formatted as signed, yet only the 16-bit immediate can come out negative; the
    // others are at most 11 bits wide.
    auto field = [format](uint64_t v, bool halfWord) { return FormatValue(v, false, halfWord, format); };
    std::string text = field(op, false);
    if (IsIFormat(kind)) {
        text += ", " + field(rs, false) + ", " + field(rt, false) + ", " + field(imm, true);
    } else if (IsRFormat(kind)) {
        text += ", " + field(rs, false) + ", " + field(rt, false) + ", " + field(rd, false) + ", " + field(low, false);
    }
    return text;
}
