/*
 * Reads typed text as a signed number without exceptions, then folds negatives into the unsigned
 * 32-bit range, so -1 is stored as 4294967295.
 */
#include "asm/DataWord.h"

std::optional<int64_t> ParseDataWord(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t digits = i;
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Checking after each digit keeps the product far inside 64 bits; 2147483648 is refused
        // with either sign.
        if (magnitude > INT32_MAX) return std::nullopt;
    }
    if (i == digits || i != text.size()) return std::nullopt;
    return negative ? -magnitude : magnitude;
}

int64_t StoredDataWord(std::string_view text) {
    const int64_t v = ParseDataWord(text).value_or(0);
    return v < 0 ? v + (int64_t(1) << 32) : v;
}
