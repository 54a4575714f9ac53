/*
 * Checks how typed text becomes a 32-bit data word. A table runs accepted and rejected spellings
 * through ParseDataWord, and a second test checks what StoredDataWord makes of such text for
 * memory.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "asm/DataWord.h"

namespace {

struct WordCase {
    std::string text;
    // Empty means the text is no word, which keeps a rejection distinct from a valid 0.
    std::optional<int64_t> value;
};

// The grid's rule: leading spaces, a sign, decimal digits, nothing after, within 32 bits.
const WordCase wordCases[] = {
    {"0", 0},
    {"7", 7},
    {"  42", 42},
    {"+5", 5},
    {"-1", -1},
    {"2147483647", 2147483647},
    {"-2147483647", -2147483647},
    {"000000000000000012", 12},
    {"2147483648", std::nullopt},
    {"-2147483648", std::nullopt},
    {"99999999999999999999999", std::nullopt},
    {"", std::nullopt},
    {"-", std::nullopt},
    {"5 ", std::nullopt},
    {"0x10", std::nullopt},
    {"1e3", std::nullopt},
    {"3.0", std::nullopt},
    {"--1", std::nullopt},
    {std::string("1\0", 2), std::nullopt},
};

TEST(DataWord, OnlyWholeNumbersWithin32BitsAreWords) {
    for (const WordCase& c : wordCases) EXPECT_EQ(ParseDataWord(c.text), c.value) << '"' << c.text << '"';
}

TEST(DataWord, MemoryKeepsNegativeWordsAsTheirPatternAndNoWordAsZero) {
    // A negative word is stored as 2^32 plus its value: 4294967296 - 1 = 0xFFFFFFFF.
    EXPECT_EQ(StoredDataWord("-1"), 0xFFFFFFFFll);
    EXPECT_EQ(StoredDataWord("-2147483647"), 0x80000001ll);
    EXPECT_EQ(StoredDataWord("123"), 123);
    EXPECT_EQ(StoredDataWord("abc"), 0);
}

}  // namespace
