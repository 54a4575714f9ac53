#include "asm/Scanner.h"

#include <cstring>

namespace {

// ASCII classes only: the source may hold any byte, and <cctype> is undefined
// for negative chars and depends on the locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

void Scanner::SetSource(const std::string& text) {
    source = text;
    position = 0;
    atEnd = false;
    currentLine.clear();
}

void Scanner::ReadChar() {
    if (position < source.size()) {
        current = source[position++];
        currentLine += current;
    } else {
        atEnd = true;
        current = 0;
    }
}

TokenKind Scanner::EndOfInputToken() {
    if (!currentLine.empty()) {
        lastLine = currentLine;
        currentLine.clear();
    }
    return TokenKind::EndOfInput;
}

TokenKind Scanner::NextToken() {
    if (atEnd) {
        return EndOfInputToken();
    }
    while (!atEnd && IsBlank(current)) {
        ReadChar();
    }
    if (atEnd) {
        return EndOfInputToken();
    }
    if (current == '\n') {
        lastLine = currentLine;
        currentLine.clear();
        ReadChar();
        return TokenKind::EndOfLine;
    }
    if (IsDigit(current) || current == '-') {
        return ReadNumber();
    }
    if (IsLetter(current)) {
        return ReadWord();
    }
    TokenKind kind = TokenKind::Unknown;
    switch (current) {
    case '$': kind = TokenKind::Dollar; break;
    case '(': kind = TokenKind::LeftParen; break;
    case ')': kind = TokenKind::RightParen; break;
    case ',': kind = TokenKind::Comma; break;
    case ':': kind = TokenKind::Colon; break;
    default: break;
    }
    ReadChar();
    return kind;
}

// Wraps around in 32 bits on purpose: definition files write negative data as
// unsigned numbers and rely on reading them back.
TokenKind Scanner::ReadNumber() {
    bool negative = false;
    if (current == '-') {
        negative = true;
        ReadChar();
    }
    uint32_t magnitude = 0;
    while (!atEnd && IsDigit(current)) {
        magnitude = magnitude * 10u + uint32_t(current - '0');
        ReadChar();
    }
    if (negative) {
        magnitude = 0u - magnitude;
    }
    value = int32_t(magnitude);
    return TokenKind::Number;
}

TokenKind Scanner::ReadWord() {
    // Keywords are short; a longer word is Unknown and need not be kept.
    constexpr size_t longestKeyword = 4;
    word.clear();
    bool tooLong = false;
    while (!atEnd && (IsLetter(current) || IsDigit(current))) {
        if (word.size() < longestKeyword) {
            word += Upper(current);
        } else {
            tooLong = true;
        }
        ReadChar();
    }
    if (tooLong) {
        return TokenKind::Unknown;
    }
    // The mnemonics are spelt once, in the instruction set's table.
    for (int k = 1; k < MnemonicCount; ++k) {
        if (word == MnemonicText(Mnemonic(k))) {
            instruction = Mnemonic(k);
            return TokenKind::Instruction;
        }
    }
    return word == "DATA" ? TokenKind::DataLabel : TokenKind::Unknown;
}
