/*
 * Writes files to a temporary folder and loads them through a Simulator, checking that the bytes
 * arrive unchanged and that file errors stay apart from program errors. Each load runs in a new
 * simulator, and what the tests compare is copied into a Loaded record before that simulator is
 * destroyed. An unreadable file shows up as reported text, faults in the program as error codes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Reports.h"
#include "TempFolder.h"
#include "asm/Program.h"
#include "sim/Simulator.h"

namespace {

class SourceFile : public ::testing::Test {
protected:
    // Loading as the Load button does: the file read whole, then assembled as it stands.
    struct Loaded {
        std::string output;
        Simulator::Load load;
        std::string text;
        std::vector<int> codes;
        uint64_t word0;
        int64_t data0;
    };
    Loaded Load(const std::filesystem::path& path) {
        Simulator sim;
        unittest::Reports reports;
        // Set before loading, so that a file error raised by the load reaches reports.text.
        sim.SetDiagnostics(reports.sink);
        const Simulator::Load load = sim.LoadProgramFile(path.string());
        const Program& program = sim.program();
        // Filled in member order, so reordering Loaded's members means reordering this list.
        Loaded result{reports.text, load, program.ProgramText(), {}, program.WordAt(0), program.DataAt(0)};
        for (int n = 0; n < program.ErrorCount(); ++n) {
            result.codes.push_back(program.ErrorCode(n));
        }
        return result;
    }

    unittest::TempFolder folder{"corvane-asm"};
};

TEST_F(SourceFile, CrLfFileIsReadWhole) {
    const std::string content = "add $1, $2, $3\r\n\r\nDATA:\r\n4294967291, \r\n";
    const Loaded loaded = Load(folder.Write("crlf.def", content));
    EXPECT_EQ(loaded.output, "");
    EXPECT_EQ(loaded.load, Simulator::Load::Ready);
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
    EXPECT_EQ(loaded.load, Simulator::Load::Errors);
    EXPECT_EQ(loaded.codes, std::vector<int>{12});
}

TEST_F(SourceFile, MissingFileReportsFileErrorAndLoadsNothing) {
    const Loaded loaded = Load(folder.path() / "missing.def");
    EXPECT_EQ(loaded.output, "File Error\n");
    EXPECT_EQ(loaded.load, Simulator::Load::Unreadable);
    // No 12 here, unlike for an empty file: a file that cannot be read is not assembled at all.
    EXPECT_EQ(loaded.codes, std::vector<int>{});
    EXPECT_EQ(loaded.text, "");
}

TEST_F(SourceFile, AnyBytesAreKept) {
    // The length is passed because the NUL would otherwise end the string right after the first
    // line break.
    const std::string content("nop\n\0\xff\x80\nData: 7", 16);
    const Loaded loaded = Load(folder.Write("bytes.def", content));
    EXPECT_EQ(loaded.text, content);
    // The three odd bytes share one line and so give one error, and the data section after them is
    // still read.
    EXPECT_EQ(loaded.codes, std::vector<int>{1});
    EXPECT_EQ(loaded.data0, 7);
}

}  // namespace
