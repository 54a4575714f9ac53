#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "asm/Program.h"
#include "asm/Scanner.h"

namespace {

class SourceFile : public ::testing::Test {
protected:
    // Loading as a definition file does: scanner on the file, read it when
    // good, then assemble an empty text.
    struct Loaded {
        std::string output;
        bool good;
        bool assembled;
        std::string text;
        std::vector<int> codes;
        uint64_t word0;
        int64_t data0;
    };
    Loaded Load(const std::filesystem::path& path) {
        ::testing::internal::CaptureStdout();
        Scanner scanner(path.string());
        Loaded result{::testing::internal::GetCapturedStdout(), scanner.FileGood(), false, "", {}, 0, 0};
        Program program(scanner);
        if (result.good) {
            EXPECT_TRUE(program.ReadSource());
        }
        result.assembled = program.Assemble("");
        result.text = program.ProgramText();
        for (int n = 0; n < program.ErrorCount(); ++n) {
            result.codes.push_back(program.ErrorCode(n));
        }
        result.word0 = program.WordAt(0);
        result.data0 = program.DataAt(0);
        return result;
    }

    unittest::TempFolder folder{"corvane-asm"};
};

TEST_F(SourceFile, CrLfFileIsReadWhole) {
    const std::string content = "add $1, $2, $3\r\n\r\nDATA:\r\n4294967291, \r\n";
    const Loaded loaded = Load(folder.Write("crlf.def", content));
    EXPECT_EQ(loaded.output, "");
    EXPECT_TRUE(loaded.good);
    EXPECT_TRUE(loaded.assembled);
    EXPECT_EQ(loaded.text, content) << "the program text is exactly the file";
    EXPECT_EQ(loaded.word0, 0x00430820u);
    EXPECT_EQ(loaded.data0, -5);
}

TEST_F(SourceFile, FileWithoutDataLabelOrFinalBreak) {
    const Loaded loaded = Load(folder.Write("plain.def", "add $1, $2, $3\nlw $1"));
    EXPECT_EQ(loaded.codes, (std::vector<int>{5, 12}));
    EXPECT_EQ(loaded.word0, 0x00430820u);
}

TEST_F(SourceFile, EmptyFileGivesOnlyTheDataLabelError) {
    const Loaded loaded = Load(folder.Write("empty.def", ""));
    EXPECT_EQ(loaded.output, "") << "an empty file is no file error";
    EXPECT_FALSE(loaded.good);
    EXPECT_FALSE(loaded.assembled);
    EXPECT_EQ(loaded.codes, std::vector<int>{12});
}

TEST_F(SourceFile, MissingFileWritesFileError) {
    const Loaded loaded = Load(folder.path() / "missing.def");
    EXPECT_EQ(loaded.output, "File Error\n");
    EXPECT_FALSE(loaded.good);
    EXPECT_EQ(loaded.codes, std::vector<int>{12});
    EXPECT_EQ(loaded.text, "");
}

TEST_F(SourceFile, AnyBytesAreKept) {
    const std::string content("nop\n\0\xff\x80\nData: 7", 16);
    const Loaded loaded = Load(folder.Write("bytes.def", content));
    EXPECT_EQ(loaded.text, content);
    EXPECT_EQ(loaded.codes, std::vector<int>{1});
    EXPECT_EQ(loaded.data0, 7);
}

TEST_F(SourceFile, ReadAllStartsFromTheBeginningEachTime) {
    const std::string path = folder.Write("twice.def", "nop\nData: 1").string();
    Scanner scanner(path);
    ASSERT_TRUE(scanner.FileGood());
    std::string first, second;
    EXPECT_TRUE(scanner.ReadAll(first));
    EXPECT_TRUE(scanner.ReadAll(second));
    EXPECT_EQ(first, "nop\nData: 1");
    EXPECT_EQ(second, first);
}

}  // namespace
