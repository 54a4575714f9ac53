#include "asm/Scanner.h"

#include <cstring>
#include <iostream>
#include <iterator>

namespace {

// ASCII classes only: the source may hold any byte, and <cctype> is undefined
// for negative chars and depends on the locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

Scanner::Scanner(const std::string& fileName) {
    if (fileName.empty()) {
        return;
    }
    file.open(fileName, std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        std::cout << "File Error" << std::endl;
        return;
    }
    // The first character tells an empty (or unreadable) file apart.
    file.get();
    fileGood = file.good();
    atEnd = !fileGood;
}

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

bool Scanner::FileGood() const { return fileGood; }

bool Scanner::ReadAll(std::string& out) {
    if (!file.is_open()) {
        return false;
    }
    file.clear();
    file.seekg(0, std::ios::beg);
    out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}
