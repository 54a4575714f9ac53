/*
 * Runs corvane-run with --listing and checks the JSON line it prints for a program: the assembled
 * lines, the nonzero data words and the assembler's errors. A test hands its program text to the
 * fixture, which writes it to a temporary folder, runs the tool on that file and returns the exit
 * status and both output streams. Errors in the program belong to the JSON and leave the status at
 * 0, while an unreadable file or a bad command line gives status 1, an empty standard output and
 * one line on standard error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "RunCorvane.h"
#include "TempFolder.h"

namespace {

using unittest::RunOutcome;
using unittest::ShellQuote;

class ListingCli : public ::testing::Test {
protected:
    // args are passed through the shell already quoted; input (if any) is stdin.
    static RunOutcome Run(const std::string& args, const std::optional<std::string>& input = std::nullopt) {
        return unittest::RunCorvane(args, {.input = input});
    }

    RunOutcome Listing(const std::string& content) {
        // The same name is written on each call, so a later listing in a test replaces the earlier
        // program. The path is quoted because Run hands its arguments to a shell.
        return Run("--listing " + ShellQuote(folder.Write("prog.def", content).string()));
    }

    unittest::TempFolder folder{"corvane-listing"};
};

// The blank line takes no address, but the faulty lw does: it keeps address 4, with word 0 and its
// source text. The ADD word is 2<<21 | 3<<16 | 1<<11 | 32 = 4392992. Data positions count empty
// entries too, so -3 is at 7; 4294967296 wraps to 0 and is left out like the other zeros.
TEST_F(ListingCli, PrintsLinesDataAndErrorsAsOneJsonLine) {
    const RunOutcome result = Listing("add $1, $2, $3\n\nlw $1, 4\naddi $2, $0, -1\nData: 5, 0, 4294967296,,,,,-3");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "{\"lines\":[{\"address\":0,\"word\":4392992,\"text\":\"ADD $1, $2, $3\",\"error\":false},"
              "{\"address\":4,\"word\":0,\"text\":\"lw $1, 4\",\"error\":true},"
              "{\"address\":8,\"word\":537067519,\"text\":\"ADDI $2, $0, -1\",\"error\":false}],"
              "\"data\":{\"0\":5,\"7\":-3},"
              "\"errors\":[\"'(' is required.\"]}\n");
}

TEST_F(ListingCli, DataKeysAreInNumericOrderAndValuesSigned32) {
    std::string data = "Data:";
    for (int i = 0; i < 12; ++i) {
        // 4294967295 is all 32 bits set and reads back as -1; 2147483648, appended as entry 12,
        // becomes -2147483648.
        data += i == 2 || i == 10 || i == 11 ? " 4294967295," : " 0,";
    }
    data += " 2147483648";
    const RunOutcome result = Listing("nop\n" + data);
    ASSERT_EQ(result.status, 0);
    // Searched in the raw output, because a parsed nlohmann::json object sorts its keys as text,
    // with "10" before "2", and would hide the printed order.
    EXPECT_NE(result.out.find("\"data\":{\"2\":-1,\"10\":-1,\"11\":-1,\"12\":-2147483648}"), std::string::npos)
        << result.out;
}

TEST_F(ListingCli, NonAsciiAndControlBytesAreEscaped) {
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    const std::string content("x\xe9\x01\x7f\"\\\0\tq\r\nData:", 16);
    const RunOutcome result = Listing(content);
    ASSERT_EQ(result.status, 0);
    // unsigned char keeps bytes from 0x80 up positive for the range check. The closing newline is
    // left out, being the one control byte allowed.
    for (unsigned char c : result.out.substr(0, result.out.size() - 1)) {
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(c) << " in " << result.out;
    }
    const auto json = nlohmann::json::parse(result.out);
    // The single byte E9 comes back as the two UTF-8 bytes C3 A9, which makes 11 bytes in all. The
    // carriage return stays in the line's text; only the newline ends it.
    EXPECT_EQ(json["lines"][0]["text"], std::string("x\xc3\xa9\x01\x7f\"\\\0\tq\r", 11)) << "Latin-1 read as text";
    EXPECT_NE(result.out.find("\\u00e9"), std::string::npos);
    EXPECT_NE(result.out.find("\\u0000"), std::string::npos);
    EXPECT_NE(result.out.find("\\u007f"), std::string::npos);
    EXPECT_EQ(json["errors"], nlohmann::json::array({"Instruction is required."}));
}

TEST_F(ListingCli, StandardInputGivesTheSameListingAsAFile) {
    for (const std::string& content : {std::string("add $1, $2, $3\nbad\nData: 1, 2\n"), std::string(""),
                                       std::string("nop\r\nDATA:\r\n4294967291, ")}) {
        const RunOutcome fromFile = Listing(content);
        // An empty string is still an input, unlike nullopt, so the second round feeds an empty
        // stream. The rounds also cover a faulty line, CR LF line ends and a trailing comma.
        const RunOutcome fromStdin = Run("--listing -", content);
        EXPECT_EQ(fromStdin.status, 0);
        EXPECT_EQ(fromStdin.out, fromFile.out);
    }
}

TEST_F(ListingCli, EmptyOrLabelFreeFiles) {
    EXPECT_EQ(Listing("").out, "{\"lines\":[],\"data\":{},\"errors\":[\"'Data' label is required.\"]}\n");
    const auto json = nlohmann::json::parse(Listing("nop\nnop junk").out);
    EXPECT_EQ(json["errors"],
              nlohmann::json::array({"End of line required after instruction.", "'Data' label is required."}));
    EXPECT_EQ(json["lines"][1]["text"], "nop junk");
}

TEST_F(ListingCli, UnreadableFileFailsWithAMessage) {
    // The space in the name makes the quoting matter: unquoted, the shell would pass two words.
    const std::string missing = (folder.path() / "no such.def").string();
    const RunOutcome result = Run("--listing " + ShellQuote(missing));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "") << "no File Error or JSON on standard output";
    EXPECT_NE(result.err.find(missing), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("No such file"), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);

    // A directory exists but cannot be read as a program, so it must fail like a missing file,
    // naming its path.
    const RunOutcome directory = Run("--listing " + ShellQuote(folder.path().string()));
    EXPECT_EQ(directory.status, 1);
    EXPECT_EQ(directory.out, "");
    EXPECT_NE(directory.err.find(folder.path().string()), std::string::npos);
}

TEST_F(ListingCli, UsageAndUnknownOptions) {
    const RunOutcome help = Run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--listing FILE"), std::string::npos);
    // The run, diagram, handout, worksheet, explanation, questions and link modes take every layout.
    size_t layoutLists = 0;
    for (size_t at = help.out.find("[--layout simple|pipelined|forwarding|hazard]"); at != std::string::npos;
         at = help.out.find("[--layout simple|pipelined|forwarding|hazard]", at + 1))
        ++layoutLists;
    EXPECT_EQ(layoutLists, 7u) << help.out;

    // A bad command line names its reason in one line; the usage is --help's alone.
    for (const char* args : {"--bogus", "--listing", "--listing a b", "--listing --bogus", "--listing --listing a",
                             "--listing a --listing", ""}) {
        const RunOutcome result = Run(args);
        EXPECT_EQ(result.status, 1) << args;
        EXPECT_EQ(result.out, "") << args;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << args << ": " << result.err;
        // rfind from position 0 checks that the message starts with the program's name.
        EXPECT_EQ(result.err.rfind("corvane-run: ", 0), 0u) << args << ": " << result.err;
        // "sage" matches both "Usage" and "usage".
        EXPECT_EQ(result.err.find("sage"), std::string::npos) << args << ": " << result.err;
    }
}

}  // namespace
