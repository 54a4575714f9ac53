/*
 * Assembles source texts and checks what the program then holds: instruction words, canonical line
 * texts, mnemonic kinds, errors and data values. Text goes in through Assemble, which works with
 * the scanner the program was built with; words and lines are read back by byte address, four
 * apart, data by index and errors by position. Lines, words and errors are replaced on every
 * assembly while data values stay. Texts carry a data label unless its absence is being tested,
 * because a missing label is an error of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm/Program.h"
#include "asm/Scanner.h"

namespace {

class Assembly : public ::testing::Test {
protected:
    bool Assemble(const std::string& text) { return program.Assemble(text); }

    // Collects the codes in report order, so comparing the whole vector also catches a surplus,
    // missing or misplaced error.
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (int n = 0; n < program.ErrorCount(); ++n) {
            codes.push_back(program.ErrorCode(n));
        }
        return codes;
    }

    // Must stay above program: members are built in declaration order, and program's constructor
    // takes this object.
    Scanner scanner;
    Program program{scanner};
};

struct EncodingCase {
    const char* line;
    // In the immediate forms the first typed register goes to bits 16-20 and the second to bits
    // 21-25, which is why BEQ $1, $2 starts with 0x1041 and BEQ $2, $1 with 0x1022.
    uint64_t word;
    const char* canonical;
    Mnemonic kind;
};

// SW $8, -4($9) is 43 << 26 = 0xAC000000, plus 9 << 21 = 0x01200000, plus 8 << 16 = 0x00080000,
// plus 0xFFFC for the offset, which makes 0xAD28FFFC. Numbers wrap to 32 bits before their range
// is checked, so register 4294967327, which is 2^32 + 31, passes as 31, and immediate 4294934528
// passes as -32768.
const EncodingCase encodingCases[] = {
    {"ADD $1, $2, $3", 0x00430820, "ADD $1, $2, $3\n", Mnemonic::ADD},
    {"LW $8, 4($9)", 0x8D280004, "LW $8, 4($9)\n", Mnemonic::LW},
    {"SW $8, -4($9)", 0xAD28FFFC, "SW $8, -4($9)\n", Mnemonic::SW},
    {"ADDI $1, $2, -1", 0x2041FFFF, "ADDI $1, $2, -1\n", Mnemonic::ADDI},
    {"BEQ $1, $2, 3", 0x10410003, "BEQ $1, $2, 3\n", Mnemonic::BEQ},
    {"BEQ $2, $1, 3", 0x10220003, "BEQ $2, $1, 3\n", Mnemonic::BEQ},
    {"sub $4, $5, $6", 0x00A62022, "SUB $4, $5, $6\n", Mnemonic::SUB},
    {"slt $4, $5, $6", 0x00A6202A, "SLT $4, $5, $6\n", Mnemonic::SLT},
    {"and $31, $0, $17", 0x0011F824, "AND $31, $0, $17\n", Mnemonic::AND},
    {"or $0, $31, $31", 0x03FF0025, "OR $0, $31, $31\n", Mnemonic::OR},
    {"nop", 0x0, "NOP\n", Mnemonic::NOP},
    {"lw $8, 4($9)", 0x8D280004, "LW $8, 4($9)\n", Mnemonic::LW},
    {"LW $8,4($9)", 0x8D280004, "LW $8, 4($9)\n", Mnemonic::LW},
    {"Lw $8 ,4 ( $9 )", 0x8D280004, "LW $8, 4($9)\n", Mnemonic::LW},
    {"\tadd\t$1 ,\v$2,\f$3 \r", 0x00430820, "ADD $1, $2, $3\n", Mnemonic::ADD},
    {"lw $1, -($2)", 0x8C410000, "LW $1, 0($2)\n", Mnemonic::LW},
    {"lw $1, 16384($2)", 0x8C414000, "LW $1, 16384($2)\n", Mnemonic::LW},
    {"sw $1, -16384($2)", 0xAC41C000, "SW $1, -16384($2)\n", Mnemonic::SW},
    {"addi $1, $2, 32767", 0x20417FFF, "ADDI $1, $2, 32767\n", Mnemonic::ADDI},
    {"addi $1, $2, -32768", 0x20418000, "ADDI $1, $2, -32768\n", Mnemonic::ADDI},
    {"addi $1, $2, 4294967295", 0x2041FFFF, "ADDI $1, $2, -1\n", Mnemonic::ADDI},
    {"beq $1, $2, 4294934528", 0x10418000, "BEQ $1, $2, -32768\n", Mnemonic::BEQ},
    {"add $01, $002, $3", 0x00430820, "ADD $1, $2, $3\n", Mnemonic::ADD},
    {"add $1, $2, $4294967327", 0x005F0820, "ADD $1, $2, $31\n", Mnemonic::ADD},
};

TEST_F(Assembly, EncodesWordsAndCanonicalTexts) {
    for (const EncodingCase& c : encodingCases) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(Assemble(std::string(c.line) + "\nData:"));
        EXPECT_EQ(program.WordAt(0), c.word);
        EXPECT_EQ(program.LineAt(0).text, c.canonical);
        EXPECT_FALSE(program.LineAt(0).error);
        EXPECT_EQ(program.KindAt(0), c.kind);
        EXPECT_EQ(program.ErrorCount(), 0);
    }
}

struct ErrorCase {
    const char* line;
    int code;
    const char* why;
};

// The first mistake from the left decides the code, so the expected codes depend on the order of
// the checks. A range is tested as soon as its number is read: lw $1, 99999 gives 6 for the
// offset, not 7 for the parenthesis that is also missing. As an immediate 65535 is refused
// although 4294967295 is accepted, because only the latter wraps to a small negative number, -1.
const ErrorCase errorCases[] = {
    {"loop: add $1, $2, $3", 1, "no labels"},
    {"5 add $1, $2, $3", 1, "line starts with a number"},
    {"move $1, $2", 1, "unknown word"},
    {"$1", 1, "punctuation first"},
    {"add1 $1, $2, $3", 1, "a word with digits is one unknown word"},
    {"add $1, $2, 3", 2, "register without dollar"},
    {"add $1, $2, $x", 3, "dollar without number"},
    {"add $1, $2, $32", 4, "register above 31"},
    {"add $1, $2, $-1", 4, "register below 0"},
    {"lw $1 4($2)", 5, "missing comma in memory form"},
    {"add $1, $2", 5, "line ends where a comma is expected"},
    {"addi $1 $2, 3", 5, "missing first comma in immediate form"},
    {"lw $1, ($2)", 6, "missing offset"},
    {"lw $1, 16385($2)", 6, "offset above 16384"},
    {"sw $1, -16385($2)", 6, "offset below -16384"},
    {"lw $1, 99999", 6, "range is checked before the parenthesis"},
    {"lw $1, 4$2)", 7, "missing left parenthesis"},
    {"lw $1, 4($2", 8, "missing right parenthesis"},
    {"addi $1, $2, x", 9, "missing immediate"},
    {"beq $1, $2,", 9, "immediate missing at end of line"},
    {"nop nop", 10, "no trailing text"},
    {"addi $1, $2, 3 x", 10, "no comments"},
    {"add $1, $2, $3 data", 10, "the data label inside a line is unexpected"},
    {"addi $1, $2, 32768", 13, "immediate above 32767"},
    {"addi $1, $2, -32769", 13, "immediate below -32768"},
    {"beq $1, $2, 65535", 13, "branch offset would overwrite the register fields"},
    {"beq $1, $2, 2147483648", 13, "wraps to -2147483648, still out of range"},
    {"addi $1, $2, 99999 x", 13, "range is checked before the end of line"},
};

TEST_F(Assembly, ReportsOneErrorPerLineWithItsCode) {
    for (const ErrorCase& c : errorCases) {
        SCOPED_TRACE(c.why);
        const std::string line = c.line;
        EXPECT_FALSE(Assemble(line + "\nnop\nData:"));
        EXPECT_EQ(Codes(), std::vector<int>{c.code}) << line;
        EXPECT_EQ(program.LineAt(0).text, line + "\n") << "a line in error stays as typed";
        EXPECT_TRUE(program.LineAt(0).error);
        EXPECT_EQ(program.WordAt(0), 0u);
        // WordAt gives 0 for a stored nop and for an empty address alike, so only the count tells
        // that nothing was stored.
        EXPECT_EQ(program.Words().count(0), 0u) << "no word is stored for a line in error";
        EXPECT_EQ(program.LineAt(4).text, "NOP\n") << "the next line is still assembled";
    }
}

TEST_F(Assembly, MessagesAreVerbatim) {
    const std::pair<const char*, const char*> cases[] = {
        {"x", "Instruction is required."},
        {"add 1", "'$' is required."},
        {"add $x", "Register number is required."},
        {"add $32", "Register number was outside allowable bounds (0-31)."},
        {"add $1 $2", "',' is required."},
        {"lw $1, x", "Offset number is required."},
        {"lw $1, 0 $2", "'(' is required."},
        {"lw $1, 0($2 x", "')' is required."},
        {"addi $1, $2, $3", "Immediate number is required."},
        {"nop 1", "End of line required after instruction."},
        {"addi $1, $2, 40000", "Immediate number was outside allowable bounds (-32768..32767)."},
    };
    for (const auto& [line, message] : cases) {
        Assemble(std::string(line) + "\nData:");
        EXPECT_EQ(program.ErrorMessage(0), message) << line;
        // A position past the last error gives an empty text, which here also shows that the line
        // raised a single error.
        EXPECT_EQ(program.ErrorMessage(1), "");
    }
    Assemble("nop");
    EXPECT_EQ(program.ErrorMessage(0), "'Data' label is required.");
}

TEST_F(Assembly, LinesInErrorKeepTheirAddressAndKind) {
    // Addresses run 0, 4, 8 and 12 because faulty lines are counted and blank ones are not. Error
    // positions are separate from them: position 0 belongs to address 4 and position 1 to address
    // 8.
    EXPECT_FALSE(Assemble("nop\nadd $1, $2\nbogus\n\n\nor $1, $2, $3\nData:"));
    EXPECT_EQ(Codes(), (std::vector<int>{5, 1}));
    EXPECT_EQ(program.KindAt(0), Mnemonic::NOP);
    EXPECT_EQ(program.KindAt(4), Mnemonic::ADD) << "a mnemonic line in error keeps its kind";
    EXPECT_EQ(program.KindAt(8), Mnemonic::None) << "a line without a mnemonic has no kind";
    EXPECT_EQ(program.LineAt(8).text, "bogus\n");
    EXPECT_EQ(program.LineAt(12).text, "OR $1, $2, $3\n") << "blank lines take no address";
    EXPECT_EQ(program.Lines().size(), 4u);
    EXPECT_EQ(program.ErrorMessage(0), "',' is required.");
    EXPECT_EQ(program.ErrorMessage(1), "Instruction is required.");
    EXPECT_EQ(program.ErrorMessage(2), "");
    EXPECT_EQ(program.ErrorMessage(-1), "");
    EXPECT_EQ(program.ErrorCode(2), 0);
}

TEST_F(Assembly, FinalLineWithoutBreakIsKeptWithoutBreak) {
    EXPECT_FALSE(Assemble("nop\nadd $1,"));
    EXPECT_EQ(Codes(), (std::vector<int>{2, 12}));
    EXPECT_EQ(program.LineAt(4).text, "add $1,");
}

TEST_F(Assembly, MissingDataLabelIsReportedAfterTheLines) {
    // A false result does not mean an empty program: the correct middle line is stored at address
    // 4 between two faulty ones.
    EXPECT_FALSE(Assemble("x\nadd $1, $2, $3\ny"));
    EXPECT_EQ(Codes(), (std::vector<int>{1, 1, 12}));
    EXPECT_EQ(program.WordAt(4), 0x00430820u) << "the program is still stored";
}

TEST_F(Assembly, EmptyTextAssemblesWhatTheScannerHolds) {
    // An empty text does not become a new source; assembly goes on with whatever the scanner has
    // left. With nothing left it ends without lines and with code 12, while the stored program
    // text stays as it was.
    EXPECT_FALSE(Assemble(""));
    EXPECT_EQ(Codes(), std::vector<int>{12});
    EXPECT_TRUE(Assemble("nop\nData: 1"));
    EXPECT_EQ(program.ProgramText(), "nop\nData: 1");
    EXPECT_FALSE(Assemble("")) << "the source is exhausted after a complete assembly";
    EXPECT_EQ(Codes(), std::vector<int>{12});
    EXPECT_TRUE(program.Lines().empty());
    EXPECT_EQ(program.ProgramText(), "nop\nData: 1") << "an empty text does not replace the program text";
}

TEST_F(Assembly, ResultsAreReplacedButInitialDataIsKept) {
    EXPECT_TRUE(Assemble("add $1, $2, $3\nsub $1, $2, $3\nData: 1, 2"));
    program.SetDataAt(5, 50);
    // The new section names only index 0, which changes from 1 to 9, while index 1 and the value
    // set by hand at 5 survive. The word that sub left at address 4 is gone.
    EXPECT_FALSE(Assemble("bad\nData: 9"));
    EXPECT_EQ(program.Lines().size(), 1u);
    EXPECT_EQ(program.WordAt(4), 0u);
    EXPECT_EQ(program.DataAt(0), 9);
    EXPECT_EQ(program.DataAt(1), 2);
    EXPECT_EQ(program.DataAt(5), 50);
}

TEST_F(Assembly, DefaultsWhereNothingWasStored) {
    Assemble("nop\nData:");
    EXPECT_EQ(program.WordAt(400), 0u);
    EXPECT_EQ(program.LineAt(400).text, "");
    EXPECT_FALSE(program.LineAt(400).error);
    EXPECT_EQ(program.KindAt(400), Mnemonic::None);
    EXPECT_EQ(program.DataAt(511), 0);
}

struct DataCase {
    const char* section;
    // Index and value pairs. A skipped index is left out rather than listed as 0, because the test
    // compares whole maps.
    std::vector<std::pair<uint64_t, int64_t>> values;
    const char* why;
};

// A value is stored at the current index and the token after it is consumed, even if that is a
// number; a comma met on its own moves the index on. In 1 2, 3 the 1 goes to index 0, the 2 is
// consumed, the comma skips index 1 and the 3 goes to index 2. Values wrap modulo 2^32:
// 99999999999 - 23 * 4294967296 = 1215752191.
const DataCase dataCases[] = {
    {"Data: 1, 2, 3", {{0, 1}, {1, 2}, {2, 3}}, "plain list"},
    {"Data: 1,,3", {{0, 1}, {2, 3}}, "a lone comma skips an index"},
    {"Data: 1 2, 3", {{0, 1}, {2, 3}}, "the token after a value is consumed"},
    {"Data: 4294967295", {{0, -1}}, "32-bit wrap-around"},
    {"Data: 99999999999", {{0, 1215752191}}, "wraps modulo 2^32"},
    {"Data: -2147483648, 2147483648", {{0, -2147483648LL}, {1, -2147483648LL}}, "both ends of int32"},
    {"Data: -, 7", {{0, 0}, {1, 7}}, "a lone minus is zero"},
    {"DATA: 5", {{0, 5}}, "upper-case label"},
    {"data: 5", {{0, 5}}, "lower-case label"},
    {"Data junk 12 $ : 5", {{0, 5}}, "anything up to the colon is passed over"},
    {"Data:", {}, "label without values"},
    {"Data:\n1,\n\n2,\r\n3", {{0, 1}, {1, 2}, {2, 3}}, "line breaks between items"},
    {"Data: 1, data : 2", {{0, 1}, {1, 2}}, "labels and colons inside the data are passed over"},
};

TEST_F(Assembly, DataSectionRules) {
    for (const DataCase& c : dataCases) {
        SCOPED_TRACE(c.why);
        // Data kept from one row would appear in the next row's map, so each row needs its own
        // program.
        Scanner freshScanner;
        Program fresh(freshScanner);
        EXPECT_TRUE(fresh.Assemble(std::string("nop\n") + c.section));
        std::map<uint64_t, int64_t> expected(c.values.begin(), c.values.end());
        EXPECT_EQ(fresh.Data(), expected);
    }
}

TEST_F(Assembly, DataLabelStartsTheSectionOnlyAtTheStartOfALine) {
    EXPECT_FALSE(Assemble("add $1, data: 5\nnop\n  Data: 6"));
    EXPECT_EQ(Codes(), std::vector<int>{2});
    EXPECT_EQ(program.LineAt(4).text, "NOP\n");
    EXPECT_EQ(program.DataAt(0), 6);
}

TEST_F(Assembly, DataItemTextIsTheUnsignedLow32Bits) {
    program.SetDataAt(0, -5);
    program.SetDataAt(1, 7);
    program.SetDataAt(2, int64_t(0x7FFFFFFF00000005));
    EXPECT_EQ(program.DataItemText(0), "4294967291, ");
    EXPECT_EQ(program.DataItemText(1), "7, ");
    EXPECT_EQ(program.DataItemText(2), "5, ");
    EXPECT_EQ(program.DataItemText(3), "0, ");
}

// Every form goes through assembly, its canonical text and assembly again;
// the word's fields are checked by decoding rather than re-encoding.
TEST_F(Assembly, EveryFormRoundTripsThroughItsCanonicalText) {
    // Source text with the fields its word must decode to; rd and funct are compared only for
    // register forms, imm only for the others.
    struct Form {
        std::string text;
        int op, rs, rt, rd, funct;
        int32_t imm;
    };
    std::vector<Form> forms;
    const std::pair<const char*, int> rFormat[] = {{"add", 32}, {"sub", 34}, {"slt", 42}, {"and", 36}, {"or", 37}};
    for (const auto& [name, funct] : rFormat) {
        forms.push_back({std::string(name) + " $31, $0, $16", 0, 0, 16, 31, funct, 0});
        forms.push_back({std::string(name) + " $7,$8,$9", 0, 8, 9, 7, funct, 0});
    }
    for (const auto& [name, op] : {std::pair{"lw", 35}, std::pair{"sw", 43}}) {
        for (int32_t offset : {0, 4, -4, 16384, -16384}) {
            forms.push_back({std::string(name) + " $3, " + std::to_string(offset) + "($29)", op, 29, 3, 0, 0, offset});
        }
    }
    for (const auto& [name, op] : {std::pair{"addi", 8}, std::pair{"beq", 4}}) {
        for (int32_t n : {0, 1, -1, 32767, -32768}) {
            forms.push_back({std::string(name) + " $5, $6, " + std::to_string(n), op, 6, 5, 0, 0, n});
        }
    }
    forms.push_back({"nop", 0, 0, 0, 0, 0, 0});

    for (const Form& f : forms) {
        SCOPED_TRACE(f.text);
        ASSERT_TRUE(Assemble(f.text + "\nData:"));
        const uint64_t word = program.WordAt(0);
        const std::string canonical = program.LineAt(0).text;
        EXPECT_EQ(word >> 26, uint64_t(f.op));
        EXPECT_EQ((word >> 21) & 31, uint64_t(f.rs));
        EXPECT_EQ((word >> 16) & 31, uint64_t(f.rt));
        if (IsRFormat(program.KindAt(0))) {
            EXPECT_EQ((word >> 11) & 31, uint64_t(f.rd));
            // The mask spans the low 11 bits, so a match also shows that bits 6 to 10 are zero.
            EXPECT_EQ(word & 0x7FF, uint64_t(f.funct));
        } else {
            // The cast restores the sign held in the 16-bit field: 0xC000 reads -16384.
            EXPECT_EQ(int16_t(word & 0xFFFF), f.imm);
        }
        ASSERT_TRUE(Assemble(canonical + "Data:"));
        EXPECT_EQ(program.WordAt(0), word);
        EXPECT_EQ(program.LineAt(0).text, canonical);
    }
}

// The text a definition file holds reads back to the same program.
TEST_F(Assembly, SavedFormReadsBackTheSameProgram) {
    ASSERT_TRUE(Assemble("lw $8, 0($0)\n\nadd $9, $8, $8\nsw $9, -4($0)\nData: 5, -5, 4294967295"));
    std::string saved;
    for (uint64_t address = 0; address <= 508; address += 4) {
        saved += program.LineAt(address).text;
    }
    saved += "Data:\n";
    for (uint64_t index = 0; index < 512; ++index) {
        saved += program.DataItemText(index);
        // Breaks after every sixteenth item, the last one included since 511 % 16 is 15. Each item
        // ends in a comma and a space, so a break falls between items and costs no index.
        if (index % 16 == 15) {
            saved += "\n";
        }
    }
    EXPECT_EQ(saved.substr(0, 78),
              "LW $8, 0($0)\nADD $9, $8, $8\nSW $9, -4($0)\nData:\n5, 4294967291, 4294967295, 0, ");

    Scanner otherScanner;
    Program other(otherScanner);
    ASSERT_TRUE(other.Assemble(saved));
    EXPECT_EQ(other.Words(), program.Words());
    EXPECT_EQ(other.Lines().size(), 3u);
    EXPECT_EQ(other.DataAt(1), -5);
    EXPECT_EQ(other.DataAt(2), -1);
    // Zeros are written out too, so 512 values are stored where the first program held three; that
    // is why the data maps are not compared as the words are.
    EXPECT_EQ(other.Data().size(), 512u);
}

}  // namespace

namespace {

// Far beyond what the memories show, so a quadratic step would take minutes.
TEST(LargeProgram, IsAssembledWhole) {
    std::string text;
    for (int line = 0; line < 20'000; ++line) {
        // Even lines are faulty, so 10,000 errors are due, and the last line, number 19,999
        // counted from 0, is a correct add at address 79,996.
        text += line % 2 ? "add $1, $2, $3\n" : "bad line\n";
    }
    text += "Data:";
    for (int index = 0; index < 20'000; ++index) {
        text += std::to_string(index) + ",";
    }
    Scanner scanner;
    Program program(scanner);
    EXPECT_FALSE(program.Assemble(text));
    EXPECT_EQ(program.ErrorCount(), 10'000);
    EXPECT_EQ(program.Lines().size(), 20'000u);
    EXPECT_EQ(program.WordAt(4 * 19'999), 0x00430820u);
    EXPECT_EQ(program.DataAt(19'999), 19'999);
}

}  // namespace
