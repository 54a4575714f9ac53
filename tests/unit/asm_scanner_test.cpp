/*
 * Turns texts into token lists and checks where the scanner cuts them, what it remembers of the
 * last line and how it behaves at the end of input. The Tokens helper sets a source, calls
 * ReadChar once and then takes tokens until EndOfInput, which it leaves out of the list. Tests
 * that drive a scanner directly keep the same order, with ReadChar before the first NextToken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm/Scanner.h"

namespace {

struct Token {
    TokenKind kind;
    int32_t value;
    friend bool operator==(const Token&, const Token&) = default;
};

// gtest finds this by argument-dependent lookup and prints kind:value in failure messages instead
// of raw bytes.
void PrintTo(const Token& t, std::ostream* out) { *out << int(t.kind) << ":" << t.value; }

std::vector<Token> Tokens(const std::string& text) {
    Scanner scanner;
    scanner.SetSource(text);
    scanner.ReadChar();
    std::vector<Token> tokens;
    for (TokenKind kind = scanner.NextToken(); kind != TokenKind::EndOfInput; kind = scanner.NextToken()) {
        // Value and Instruction are read only for the kinds they belong to; other tokens get 0, so
        // the table does not depend on what those calls return then.
        const int32_t value = kind == TokenKind::Number        ? scanner.Value()
                              : kind == TokenKind::Instruction ? int32_t(scanner.Instruction())
                                                               : 0;
        tokens.push_back({kind, value});
    }
    return tokens;
}

constexpr auto N = TokenKind::Number;
constexpr auto U = TokenKind::Unknown;
// An instruction token carries its mnemonic.
constexpr Token I(Mnemonic m) { return {TokenKind::Instruction, int32_t(m)}; }

struct TokenCase {
    // A std::string rather than a char pointer because one row holds a NUL byte.
    std::string text;
    // A minus makes a number even without digits: - --5 gives 0, 0 and -5, as only the last minus
    // has a digit right behind it.
    std::vector<Token> tokens;
    const char* why;
};

// clang-format off
const TokenCase tokenCases[] = {
    {"Lw $8 ,4 ( $9 )",
     {I(Mnemonic::LW), {TokenKind::Dollar, 0}, {N, 8}, {TokenKind::Comma, 0}, {N, 4}, {TokenKind::LeftParen, 0},
      {TokenKind::Dollar, 0}, {N, 9}, {TokenKind::RightParen, 0}},
     "mixed case keyword and spacing"},
    {"lw sw addi beq add sub slt and or nop data DATA",
     {I(Mnemonic::LW), I(Mnemonic::SW), I(Mnemonic::ADDI), I(Mnemonic::BEQ), I(Mnemonic::ADD), I(Mnemonic::SUB),
      I(Mnemonic::SLT), I(Mnemonic::AND), I(Mnemonic::OR), I(Mnemonic::NOP), {TokenKind::DataLabel, 0},
      {TokenKind::DataLabel, 0}},
     "every keyword"},
    {"add1 addix dat datax", {{U, 0}, {U, 0}, {U, 0}, {U, 0}}, "near-keywords are unknown words"},
    {"4294967295 4294967296 -2147483648 2147483648", {{N, -1}, {N, 0}, {N, INT32_MIN}, {N, INT32_MIN}},
     "32-bit wrap-around"},
    {"- --5 -x 12ab", {{N, 0}, {N, 0}, {N, -5}, {N, 0}, {U, 0}, {N, 12}, {U, 0}},
     "a minus without digits is zero; the number ends at a letter"},
    {"+5 #:\x01", {{U, 0}, {N, 5}, {U, 0}, {TokenKind::Colon, 0}, {U, 0}}, "no plus sign; other characters"},
    {std::string("\x80\xff\xe9t\0z", 6), {{U, 0}, {U, 0}, {U, 0}, {U, 0}, {U, 0}, {U, 0}},
     "bytes above 127 and NUL are not letters"},
    {"a\r\n\n \t\v\f", {{U, 0}, {TokenKind::EndOfLine, 0}, {TokenKind::EndOfLine, 0}}, "white space and breaks"},
};
// clang-format on

TEST(Scanner, CutsTextIntoTokens) {
    for (const TokenCase& c : tokenCases) {
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.why;
    }
}

TEST(Scanner, LastLineHoldsTheFinishedLine) {
    Scanner scanner;
    scanner.SetSource("add $1\nlast");
    scanner.ReadChar();
    while (scanner.NextToken() != TokenKind::EndOfLine) {
    }
    EXPECT_EQ(scanner.LastLine(), "add $1\n");
    while (scanner.NextToken() != TokenKind::EndOfInput) {
    }
    EXPECT_EQ(scanner.LastLine(), "last") << "a final line without a break";
    // Asking again at the end changes nothing: the kind stays EndOfInput and the last line is not
    // cleared.
    EXPECT_EQ(scanner.NextToken(), TokenKind::EndOfInput);
    EXPECT_EQ(scanner.LastLine(), "last");
}

TEST(Scanner, WithoutSourceGivesEndOfInput) {
    Scanner scanner;
    scanner.ReadChar();
    EXPECT_EQ(scanner.NextToken(), TokenKind::EndOfInput);
}

TEST(Scanner, LongInputIsScannedInLinearTime) {
    // A quadratic scanner would take seconds here.
    const std::string word(1'000'000, 'a');
    const std::string digits(1'000'000, '9');
    EXPECT_EQ(Tokens(word).size(), 1u);
    // A million digits make one Number token; only the count is checked, not the wrapped value.
    EXPECT_EQ(Tokens(digits).size(), 1u);
}

}  // namespace
