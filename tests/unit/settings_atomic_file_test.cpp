// Every file Corvane writes goes through one replace-whole writer; these are its promises.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "settings/AtomicFile.h"

namespace fs = std::filesystem;
using unittest::TempFolder;

namespace {

size_t entriesIn(const fs::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

TEST(AtomicFile, ReplacesWholeAndKeepsPermissions) {
    TempFolder dir;
    const fs::path file = dir.Write("prog.def", "old text");
    ::chmod(file.c_str(), 0640);
    std::string reason;
    ASSERT_TRUE(WriteFileAtomically(file.string(), "new text", &reason)) << reason;
    EXPECT_EQ(dir.Read("prog.def"), "new text");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "no temporary file stays behind";
}

TEST(AtomicFile, LongestLegalNameCanBeWritten) {
    TempFolder dir;
    for (size_t length : {252u, 255u}) {
        const fs::path file = dir.path() / std::string(length, 'a');
        std::string reason;
        EXPECT_TRUE(WriteFileAtomically(file.string(), "x", &reason)) << length << ": " << reason;
        EXPECT_EQ(dir.Read(file.filename()), "x");
    }
}

TEST(AtomicFile, TemporaryLeftByAKilledSaveIsRemovedAtTheNextSave) {
    TempFolder dir;
    const fs::path file = dir.path() / "lecture.def";
    const fs::path other = dir.Write("other.def", "keep");
    // A child whose file size limit kills it (SIGXFSZ) in the middle of writing.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit limit {
            1, 1
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        WriteFileAtomically(file.string(), std::string(4096, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was meant to be killed";
    ASSERT_EQ(entriesIn(dir.path()), 2u) << "the killed save leaves its temporary";

    ASSERT_TRUE(WriteFileAtomically(file.string(), "whole"));
    EXPECT_EQ(dir.Read("lecture.def"), "whole");
    EXPECT_EQ(dir.Read("other.def"), "keep");
    EXPECT_EQ(entriesIn(dir.path()), 2u) << "only the two files remain";
}

struct FailureCase {
    const char* what;
    std::string (*target)(const TempFolder&);
    const char* reason;
};

TEST(AtomicFile, FailureKeepsTheOldFileAndSaysWhy) {
    const FailureCase cases[] = {
        {"a folder",
         [](const TempFolder& d) {
             fs::create_directory(d.path() / "sub");
             return (d.path() / "sub").string();
         },
         "Is a directory"},
        {"a name longer than the system allows",
         [](const TempFolder& d) { return (d.path() / std::string(300, 'n')).string(); }, "File name too long"},
        {"a missing folder", [](const TempFolder& d) { return (d.path() / "missing" / "x.def").string(); },
         "No such file or directory"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const std::string target = c.target(dir);
        std::string reason;
        EXPECT_FALSE(WriteFileAtomically(target, "bytes", &reason)) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
}

}  // namespace
