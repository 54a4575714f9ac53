// Cuts program text into tokens and remembers the text of the last finished line.
#pragma once

#include <cstdint>
#include <string>

#include "asm/Isa.h"

enum class TokenKind : int {
    Unknown,
    Instruction,  // which one: Scanner::Instruction()
    Number,
    Colon,
    Dollar,
    Comma,
    LeftParen,
    RightParen,
    EndOfInput,
    EndOfLine,
    DataLabel,
};

// Far beyond any program the datapath holds (128 instructions, 512 data words):
// larger sources are refused, so a stray file cannot stall the window or the runner.
constexpr size_t MaxSourceBytes = size_t(1) << 20;

class Scanner {
public:
    // Without source until SetSource: files are read whole by their loader (Simulator::LoadProgramFile).
    Scanner() = default;

    void SetSource(const std::string& text);
    void ReadChar();
    TokenKind NextToken();
    int32_t Value() const { return value; }
    // The mnemonic of the last Instruction token.
    Mnemonic Instruction() const { return instruction; }
    const std::string& LastLine() const { return lastLine; }

private:
    TokenKind ReadNumber();
    TokenKind ReadWord();
    TokenKind EndOfInputToken();

    std::string source;
    size_t position = 0;
    bool atEnd = false;
    char current = 0;
    std::string currentLine;
    std::string lastLine;
    std::string word;
    int32_t value = 0;
    Mnemonic instruction = Mnemonic::None;
};
