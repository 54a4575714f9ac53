// Cuts program text into tokens and remembers the text of the last finished line.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "asm/Isa.h"

// Token kinds; 1..10 are the Mnemonic values of the keywords.
enum class TokenKind : int {
    Unknown = 0,
    LW = 1,
    SW = 2,
    ADDI = 3,
    BEQ = 4,
    ADD = 5,
    SUB = 6,
    SLT = 7,
    AND = 8,
    OR = 9,
    NOP = 10,
    Number = 11,
    Colon = 12,
    Dollar = 13,
    Comma = 14,
    LeftParen = 15,
    RightParen = 16,
    EndOfInput = 17,
    EndOfLine = 18,
    DataLabel = 19,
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

    struct Keyword {
        const char* text;
        TokenKind kind;
    };
    std::array<Keyword, 11> keywords;
};
