// How the tests and fuzzers see program bytes in JSON: each byte a Latin-1 character,
// the text the JSON reader must give back.
#pragma once

#include <string>
#include <string_view>

inline std::string Latin1ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            text += c;
        } else {
            text += char(0xC0 | (b >> 6));
            text += char(0x80 | (b & 0x3F));
        }
    }
    return text;
}
