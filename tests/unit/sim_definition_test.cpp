// Definition files: assembly together with the data memory, save and load.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Reports.h"
#include "TempFolder.h"
#include "sim_support.h"

using namespace simtest;
namespace fs = std::filesystem;

namespace {

// Checks how a simulator's program and initial data travel to a definition file and back, and what
// a failed save or load leaves behind. The tests fill a Simulator through loadProgram, Parse or
// LoadProgramFile, then compare the file text, the assembled words, InitialData and the two
// memories, MemoryAt(0) for instructions and MemoryAt(2) for data. GoogleTest builds a new fixture
// object for each test, so files written to the temporary folder by one test are not seen by
// another.
class SimDefinition : public ::testing::Test {
protected:
    // Sorted because directory_iterator gives entries in no specified order; without it, a
    // comparison with a fixed list could fail by chance.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    unittest::TempFolder dir{"corvane-def"};
};

// Builds the expected data section: 512 words, 16 to a line, so 32 lines. Indexes absent from the
// map become "0". Each word is followed by a comma and a space, the last on a line too, so the
// byte comparison depends on that trailing space.
std::string dataLines(const std::map<int, std::string>& values) {
    std::string text;
    for (int i = 0; i < 512; ++i) {
        auto it = values.find(i);
        text += (it == values.end() ? "0" : it->second) + ", ";
        if (i % 16 == 15) text += "\n";
    }
    return text;
}

}  // namespace

TEST_F(SimDefinition, FileIsWrittenByteForByte) {
    Simulator sim;
    // The blank line, the indentation, the lower case and the missing spaces after commas are
    // deliberate: the saved text must come out in one normal form whatever the source looked like.
    loadProgram(sim, LayoutKind::Simple, "lw $8, 0($0)\n\n  add $9,$8,$8\nsw $9, 4($0)\n", {{0, 5}, {17, -5}});
    const fs::path file = dir.path() / "program.def";
    ASSERT_TRUE(sim.SaveDefinition(file.string()));
    // Data words are written as unsigned 32-bit numbers, so -5 appears as 4294967296 - 5 =
    // 4294967291.
    EXPECT_EQ(dir.Read(file),
              "LW $8, 0($0)\nADD $9, $8, $8\nSW $9, 4($0)\nData:\n" + dataLines({{0, "5"}, {17, "4294967291"}}));
    EXPECT_EQ(entries(), std::vector<std::string>{"program.def"}) << "no temporary file is left behind";
}

TEST_F(SimDefinition, SaveThenLoadKeepsWordsLinesAndData) {
    Simulator sim;
    // Covers the first and last index, a negative value and both ends of the symmetric 32-bit
    // range.
    std::map<uint64_t, int64_t> data{{0, 5}, {3, -5}, {511, 2147483647}, {100, -2147483647}};
    loadProgram(sim, LayoutKind::Pipelined, "addi $1, $0, -3\nbeq $1, $2, -1\nnop\nslt $3, $1, $2\n", data);
    const fs::path file = dir.path() / "round.def";
    ASSERT_TRUE(sim.SaveDefinition(file.string()));

    Simulator loaded;
    // A different layout from the one that saved, so the result must not depend on the layout in
    // use at the time of saving.
    loaded.SetLayout(LayoutKind::Forwarding);
    ASSERT_EQ(loaded.LoadProgramFile(file.string()), Simulator::Load::Ready);
    // Instructions are addressed in bytes, hence steps of 4: 0 to 508 is 128 words, of which the
    // program fills four. The rest must match as well, so stray words after the program would
    // show.
    for (uint64_t a = 0; a <= 508; a += 4) {
        EXPECT_EQ(loaded.program().WordAt(a), sim.program().WordAt(a)) << a;
        EXPECT_EQ(loaded.LineAt(a).text, sim.LineAt(a).text) << a;
        EXPECT_EQ(loaded.MemoryAt(0)->Read(a), sim.program().WordAt(a)) << "instruction memory at " << a;
    }
    // Unlike the instruction memory, the data memory is indexed by word here, so the index goes up
    // by 1.
    for (uint64_t i = 0; i < 512; ++i) {
        EXPECT_EQ(int32_t(loaded.InitialData(i)), int32_t(sim.InitialData(i))) << i;
        EXPECT_EQ(loaded.MemoryAt(2)->Read(i), uint32_t(sim.InitialData(i))) << "data memory at " << i;
    }
    // The file holds 4294967291 for this word; loading must give the signed value back, which the
    // int32_t casts above would not tell apart.
    EXPECT_EQ(loaded.InitialData(3), -5);
    EXPECT_EQ(loaded.DefinitionText(), dir.Read(file));
}

TEST_F(SimDefinition, FailedSaveKeepsWhatWasThere) {
    Simulator sim;
    loadProgram(sim, LayoutKind::Simple, "add $1, $2, $3\n");
    EXPECT_FALSE(sim.SaveDefinition(""));
    EXPECT_FALSE(sim.SaveDefinition((dir.path() / "missing" / "x.def").string()));

    // A folder in the way cannot be replaced by a file.
    fs::create_directory(dir.path() / "taken.def");
    // The file inside shows whether the folder's contents survive the refused save.
    dir.Write("taken.def/inside", "old");
    EXPECT_FALSE(sim.SaveDefinition((dir.path() / "taken.def").string()));
    EXPECT_EQ(dir.Read("taken.def/inside"), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"taken.def"});

    // Root bypasses permission bits, so the save below could succeed. The checks above have
    // already run by then.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    dir.Write("old.def", "previous contents");
    // Without write permission on the folder no entry can be created or renamed in it, though
    // old.def itself may still be writable. The save must therefore fail rather than fall back to
    // overwriting the old file in place.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(sim.SaveDefinition((dir.path() / "old.def").string()));
    // Write permission has to come back before teardown, since entries cannot be removed from a
    // folder that lacks it.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(dir.Read("old.def"), "previous contents");
}

TEST_F(SimDefinition, SaveReplacesAnExistingFile) {
    Simulator sim;
    loadProgram(sim, LayoutKind::Simple, "nop\n");
    // Longer than the first lines of the new contents, so that old text left in place would show
    // in the exact comparison.
    dir.Write("p.def", "something much longer than what replaces it, and more, and more\n");
    ::chmod((dir.path() / "p.def").c_str(), 0640);
    ASSERT_TRUE(sim.SaveDefinition((dir.path() / "p.def").string()));
    EXPECT_EQ(dir.Read("p.def"), "NOP\nData:\n" + dataLines({}));
    // Zeroed first, so if stat fails the mode reads 0 and the permission check fails instead of
    // using garbage.
    struct stat st {};
    ::stat((dir.path() / "p.def").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
}

TEST_F(SimDefinition, LoadingAHandWrittenFile) {
    // Carriage return, lower-case label, no comma after the value and no final newline: forms that
    // SaveDefinition does not write but the loader must take.
    dir.Write("hand.def", "add $1, $2, $3\r\ndata: 7");
    Simulator sim;
    sim.SetLayout(LayoutKind::Simple);
    EXPECT_EQ(sim.LoadProgramFile((dir.path() / "hand.def").string()), Simulator::Load::Ready);
    EXPECT_TRUE(sim.assembled());
    // The encoding of add $1, $2, $3: 2 << 21 is 0x00400000, 3 << 16 is 0x00030000, 1 << 11 is
    // 0x0800 and the function code is 0x20, together 0x00430820.
    EXPECT_EQ(sim.program().WordAt(0), 0x00430820u);
    EXPECT_EQ(sim.MemoryAt(0)->Read(0), 0x00430820u);
    EXPECT_EQ(sim.MemoryAt(2)->Read(0), 7u) << "the initial data is in the data memory";
    EXPECT_EQ(sim.InitialData(0), 7);
    EXPECT_EQ(sim.InitialData(1), 0);
}

TEST_F(SimDefinition, UnreadableOrEmptyFileLeavesOnlyTheDataLabelError) {
    for (bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "empty file" : "missing file");
        if (exists) dir.Write("empty.def", "");
        Simulator sim;
        unittest::Reports reports;
        sim.SetDiagnostics(reports.sink);
        sim.SetLayout(LayoutKind::Simple);
        // A missing file is Unreadable and reported to the sink; an empty one is read successfully
        // and fails only in assembly, with nothing sent to the sink.
        EXPECT_EQ(sim.LoadProgramFile((dir.path() / (exists ? "empty.def" : "nothing.def")).string()),
                  exists ? Simulator::Load::Errors : Simulator::Load::Unreadable);
        EXPECT_EQ(reports.text, exists ? "" : "File Error\n");
        EXPECT_FALSE(sim.assembled());
        // The messages checked next are those of this Parse call, not of the load before it.
        EXPECT_EQ(sim.Parse("", {}), Simulator::Load::Errors);
        EXPECT_EQ(sim.ErrorMessage(0), "'Data' label is required.");
        EXPECT_EQ(sim.ErrorMessage(1), "");
    }
}

TEST_F(SimDefinition, ParseDropsTheWordDataAndTakesTheGivenWords) {
    Simulator sim;
    sim.SetLayout(LayoutKind::Simple);
    std::vector<int64_t> words(DataWords, 0);
    words[0] = 11;
    words[2] = 0xFFFFFFFB;  // -5 as the data list holds it
    sim.MemoryAt(2)->Write(1, 99);
    ASSERT_EQ(sim.Parse("add $1, $2, $3\n", words), Simulator::Load::Ready);
    EXPECT_EQ(sim.InitialData(0), 11);
    // The word went in as 4294967291 in 64 bits; narrowing to 32 bits makes the comparison with -5
    // independent of how the upper half is kept.
    EXPECT_EQ(int32_t(sim.InitialData(2)), -5);
    EXPECT_EQ(sim.InitialData(1), 0) << "what the data memory held before counts for nothing";
    EXPECT_EQ(sim.MemoryAt(2)->Read(1), 0u);
    EXPECT_EQ(sim.MemoryAt(2)->Read(2), 0xFFFFFFFBu) << "the run starts with the words";

    // "Data" in exactly this case vanishes, leaving the colon in an instruction line.
    EXPECT_EQ(sim.Parse("add $1, $2, $3\nData: 9\n", words), Simulator::Load::Errors);
    EXPECT_EQ(sim.ErrorMessage(0), "Instruction is required.");

    // Any other case starts the data section early; the words are the initial data all the same.
    ASSERT_EQ(sim.Parse("add $1, $2, $3\ndata: 9,\n", words), Simulator::Load::Ready);
    // The 9 in the text would belong in word 0, so 11 here shows that the passed words win.
    EXPECT_EQ(sim.InitialData(0), 11);
    EXPECT_EQ(sim.InitialData(1), 0);
    EXPECT_EQ(int32_t(sim.InitialData(2)), -5);
    EXPECT_EQ(sim.InitialData(3), 0);

    // Fewer words than the data memory holds: the others read 0.
    ASSERT_EQ(sim.Parse("add $1, $2, $3\n", std::vector<int64_t>{4}), Simulator::Load::Ready);
    EXPECT_EQ(sim.InitialData(0), 4);
    EXPECT_EQ(sim.InitialData(2), 0);

    // The same words were accepted above, so the error comes from the empty text; the earlier
    // successful assembly must not linger either.
    EXPECT_EQ(sim.Parse("", words), Simulator::Load::Errors) << "nothing left in the scanner";
    EXPECT_FALSE(sim.assembled());
}

// A file that cannot be loaded is refused with the system's reason, and the
// program, words and data in place stay as they were, even when the file opens
// and only the reading fails.
TEST_F(SimDefinition, FileThatCannotBeLoadedChangesNothing) {
    fs::create_directory(dir.path() / "dir.def");
    // The spaces alone reach MaxSourceBytes, so the text around them pushes the file over the
    // limit.
    dir.Write("huge.def", "nop\n" + std::string(MaxSourceBytes, ' ') + "\nData: 1");
    dir.Write("locked.def", "nop\nData: 1");
    ::chmod((dir.path() / "locked.def").c_str(), 0);
    ::mkfifo((dir.path() / "fifo.def").c_str(), 0644);
    // Root can read a file with mode 0, so that case gets a null reason and the loop skips it.
    const bool root = ::geteuid() == 0;
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {(dir.path() / "missing.def").string(), "No such file or directory"},
        {(dir.path() / "dir.def").string(), "Is a directory"},
        {(dir.path() / "huge.def").string(), "more than the 1048576"},
        {"/dev/zero", "not a regular file"},
        {(dir.path() / "locked.def").string(), root ? nullptr : "Permission denied"},
        // Would wait for a writer for ever if it were opened as a file.
        {(dir.path() / "fifo.def").string(), "not a regular file"},
        // Opens as a regular file and fails at the first read.
        {"/proc/self/mem", "Input/output error"},
    };
    for (const Case& c : cases) {
        if (!c.reason) continue;
        SCOPED_TRACE(c.path);
        // A new simulator for each case, so one refused load cannot hide damage done by another.
        Simulator sim;
        unittest::Reports reports;
        sim.SetDiagnostics(reports.sink);
        loadProgram(sim, LayoutKind::Simple, "addi $1, $0, 7\nsw $1, 2($0)\n", {{3, 9}});
        const std::string before = sim.DefinitionText();
        std::string reason;
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(sim.LoadProgramFile(c.path, &reason), Simulator::Load::Unreadable);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "the sink has it";
        EXPECT_EQ(reports.text, "File Error\n");
        // Searches for a part of the reason, so the message may hold other text around it.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(sim.DefinitionText(), before);
        EXPECT_TRUE(sim.assembled());
        EXPECT_EQ(sim.MemoryAt(0)->Read(0), sim.program().WordAt(0));
        // Needed beside the equality above, which would also hold if both sides had been cleared
        // to 0.
        EXPECT_NE(sim.MemoryAt(0)->Read(0), 0u) << "the loaded words stay";
    }
}
