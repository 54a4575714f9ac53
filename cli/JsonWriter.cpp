#include "cli/JsonWriter.h"

#include <array>

namespace {

// For each byte: 0 when it is written as it is, else the letter of its short escape, or 'u'.
constexpr std::array<char, 256> EscapeOf = [] {
    std::array<char, 256> table{};
    for (int b = 0; b < 256; ++b) table[size_t(b)] = b < 0x20 || b >= 0x7F ? 'u' : 0;
    table['\b'] = 'b';
    table['\f'] = 'f';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    table['"'] = '"';
    table['\\'] = '\\';
    return table;
}();

}  // namespace

char* PutJsonString(char* to, std::string_view latin1) {
    static constexpr char Hex[] = "0123456789abcdef";
    *to++ = '"';
    for (const char c : latin1) {
        const auto b = static_cast<unsigned char>(c);
        const char escape = EscapeOf[b];
        if (escape == 0) {
            *to++ = c;
        } else if (escape != 'u') {
            *to++ = '\\';
            *to++ = escape;
        } else {
            // A Latin-1 byte is the code point itself.
            std::memcpy(to, "\\u00", 4);
            to += 4;
            *to++ = Hex[b >> 4];
            *to++ = Hex[b & 0xF];
        }
    }
    *to++ = '"';
    return to;
}
