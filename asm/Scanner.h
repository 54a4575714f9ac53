// Cuts program text into tokens and remembers the text of the last finished line.
#pragma once

#include <cstdint>
#include <fstream>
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
    // An empty name gives a scanner without source; otherwise the file is
    // opened, and "File Error" goes to standard output when that fails.
    explicit Scanner(const std::string& fileName = "");

    void SetSource(const std::string& text);
    void ReadChar();
    TokenKind NextToken();
    int32_t Value() const { return value; }
    // The mnemonic of the last Instruction token.
    Mnemonic Instruction() const { return instruction; }
    const std::string& LastLine() const { return lastLine; }

    // A file was opened and is not empty.
    bool FileGood() const;
    // The whole opened file, from its start; false when no file is open.
    bool ReadAll(std::string& out);

private:
    TokenKind ReadNumber();
    TokenKind ReadWord();
    TokenKind EndOfInputToken();

    std::string source;
    size_t position = 0;
    bool atEnd = false;
    char current = 0;
    std::ifstream file;
    bool fileGood = false;
    std::string currentLine;
    std::string lastLine;
    std::string word;
    int32_t value = 0;
    Mnemonic instruction = Mnemonic::None;
};
