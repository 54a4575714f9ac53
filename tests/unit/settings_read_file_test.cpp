// Every file Corvane reads goes through one reader: a regular file, read whole up to a limit,
// opened without waiting. A read that would block or never end hangs these tests, which
// ctest's timeout then ends (tests/CMakeLists.txt).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "settings/ReadFile.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"

namespace fs = std::filesystem;
using unittest::TempFolder;

namespace {

constexpr FileLimit Small{16, "a test file"};

// The odd things a settings file or a program file may turn out to be.
struct OddFile {
    const char* what;
    std::string (*make)(const TempFolder&, const fs::path& at);  // what to read
    FileRead outcome;  // as the superuser sees it where that differs: see below
    const char* reason;
};

const OddFile oddFiles[] = {
    {"a FIFO nothing writes to",
     [](const TempFolder&, const fs::path& at) {
         ::mkfifo(at.c_str(), 0644);
         return at.string();
     },
     FileRead::NotRegular, "it is not a regular file"},
    {"a FIFO held open by a writer that never writes",
     [](const TempFolder&, const fs::path& at) {
         ::mkfifo(at.c_str(), 0644);
         // Left open for the rest of the test process: a read would wait on it for ever.
         ::open(at.c_str(), O_RDWR | O_CLOEXEC);
         return at.string();
     },
     FileRead::NotRegular, "it is not a regular file"},
    {"a symbolic link to /dev/zero",
     [](const TempFolder&, const fs::path& at) {
         fs::create_symlink("/dev/zero", at);
         return at.string();
     },
     FileRead::NotRegular, "it is not a regular file"},
    {"a folder",
     [](const TempFolder&, const fs::path& at) {
         fs::create_directory(at);
         return at.string();
     },
     FileRead::Failed, "Is a directory"},
    {"one byte more than the limit",
     [](const TempFolder& d, const fs::path& at) { return d.Write(at, std::string(Small.bytes + 1, ' ')).string(); },
     FileRead::TooLarge, "it holds 17 bytes, more than the 16 a test file may have"},
    {"a file that opens and fails at the first read",
     [](const TempFolder&, const fs::path&) { return std::string("/proc/self/mem"); }, FileRead::Failed,
     "Input/output error"},
    {"nothing", [](const TempFolder&, const fs::path& at) { return at.string(); }, FileRead::Missing,
     "No such file or directory"},
};

TEST(ReadFileOddFiles, OnlyARegularFileWithinTheLimitIsRead) {
    for (const OddFile& odd : oddFiles) {
        SCOPED_TRACE(odd.what);
        TempFolder dir;
        const std::string path = odd.make(dir, dir.path() / "odd");
        std::string text = "unchanged", reason;
        EXPECT_EQ(ReadRegularFile(path, Small, text, reason), odd.outcome);
        EXPECT_EQ(reason, odd.reason);
        EXPECT_EQ(text, "unchanged");
        // Opening alone cannot tell a file that fails when read.
        if (path != "/proc/self/mem") {
            EXPECT_EQ(CheckRegularFile(path, Small, reason), odd.outcome);
        }
    }

    TempFolder dir;
    std::string text, reason;
    EXPECT_EQ(ReadRegularFile(dir.Write("fits", std::string(Small.bytes, 'x')).string(), Small, text, reason),
              FileRead::Done);
    EXPECT_EQ(text, std::string(Small.bytes, 'x'));

    // Permission bits do not stop the superuser, who reads such a file as any program would.
    const fs::path locked = dir.Write("locked", "secret");
    ::chmod(locked.c_str(), 0);
    const bool root = ::geteuid() == 0;
    EXPECT_EQ(ReadRegularFile(locked.string(), Small, text, reason), root ? FileRead::Done : FileRead::Failed);
    EXPECT_EQ(root ? text : reason, root ? "secret" : "Permission denied");
}

// A file that breaks part way through: /proc/self/mem read across the end of a file
// mapping gives one page, then an input/output error.
TEST(ReadFileOddFiles, AReadThatFailsPartWayChangesNothing) {
    const long page = ::sysconf(_SC_PAGESIZE);
    const int backing = ::memfd_create("one-page", MFD_CLOEXEC);
    ASSERT_GE(backing, 0);
    ASSERT_EQ(::ftruncate(backing, page), 0);
    void* area = ::mmap(nullptr, size_t(2 * page), PROT_READ, MAP_SHARED, backing, 0);
    ASSERT_NE(area, MAP_FAILED);
    const int fd = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const off_t start = off_t(reinterpret_cast<uintptr_t>(area));
    std::string probe(size_t(2 * page), '\0');
    ASSERT_EQ(::pread(fd, probe.data(), probe.size(), start), page) << "the fixture gives one page first";

    ASSERT_EQ(::lseek(fd, start, SEEK_SET), start);
    std::string text = "unchanged", reason;
    EXPECT_EQ(ReadOpenFile(fd, ProgramFileLimit, text, reason), FileRead::Failed);
    EXPECT_EQ(reason, "Input/output error");
    EXPECT_EQ(text, "unchanged");

    ::close(fd);
    ::munmap(area, size_t(2 * page));
    ::close(backing);
}

// The settings stores keep their defaults and say why, in a sentence the window and the
// runner show as it is; a missing file is a first start and says nothing.
TEST(SettingsOddFiles, BothStoresKeepTheDefaultsAndSayWhy) {
    const std::string defaults = Settings("/nonexistent-corvane-dir/corvane.conf").Text();
    const std::string viewDefaults = ViewSettings("/nonexistent-corvane-dir/corvane-view.conf").Text();
    for (const OddFile& odd : oddFiles) {
        SCOPED_TRACE(odd.what);
        TempFolder dir;
        // Both files are too large at the settings limit where the reader's case is.
        const bool large = odd.outcome == FileRead::TooLarge;
        const std::string settingsPath =
            large ? dir.Write("corvane.conf", "showpopups: 0;" + std::string(SettingsFileLimit.bytes, ' ')).string()
                  : odd.make(dir, dir.path() / "corvane.conf");
        const std::string viewPath =
            large ? dir.Write("corvane-view.conf", "textpercent: 200;" + std::string(SettingsFileLimit.bytes, ' '))
                        .string()
                  : odd.make(dir, dir.path() / "corvane-view.conf");
        const Settings settings(settingsPath);
        const ViewSettings view(viewPath);
        EXPECT_EQ(settings.Text(), defaults);
        EXPECT_EQ(view.Text(), viewDefaults);
        if (odd.outcome == FileRead::Missing) {
            EXPECT_EQ(settings.loadProblem(), "");
            EXPECT_EQ(view.loadProblem(), "");
            continue;
        }
        const std::string reason = large ? "more than the 65536 a settings file may have" : odd.reason;
        EXPECT_NE(settings.loadProblem().find("The settings file " + settingsPath + " could not be read ("),
                  std::string::npos)
            << settings.loadProblem();
        EXPECT_NE(settings.loadProblem().find(reason + "), so the default settings are used."), std::string::npos)
            << settings.loadProblem();
        EXPECT_NE(view.loadProblem().find(reason + "), so the default view settings are used."), std::string::npos)
            << view.loadProblem();
    }
}

}  // namespace
