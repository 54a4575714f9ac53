// Every file Corvane writes goes through one replace-whole writer; these are its promises.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "settings/AtomicFile.h"

namespace fs = std::filesystem;
using unittest::TempFolder;

namespace {

// Counts only direct entries, not those of subfolders. Names starting with a dot count too, so a
// hidden temporary shows up in the number.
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
    // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky,
    // so the comparison is with the bare mode given to chmod.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "no temporary file stays behind";
}

TEST(AtomicFile, LongestLegalNameCanBeWritten) {
    TempFolder dir;
    // 255 bytes is the usual limit for one name on Linux. A temporary named after the target with
    // a suffix added would be too long here, so its name has to be independent of the target's
    // length.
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
    // A bystander in the same folder: cleaning up after the killed save must not touch it, and it
    // is one of the two entries counted below.
    const fs::path other = dir.Write("other.def", "keep");
    // A child whose file size limit kills it (SIGXFSZ) in the middle of writing.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Both the soft and the hard limit are one byte, so the 4096 bytes cannot be written
        // whole. The limit is set in the child alone and leaves the test process as it was.
        struct rlimit limit {
            1, 1
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Reaching the exit after this call means the save survived, and WIFSIGNALED then fails in
        // the parent. Leaving with _exit keeps the child from running the destructors and the test
        // framework's code it inherited.
        WriteFileAtomically(file.string(), std::string(4096, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was meant to be killed";
    // The two are other.def and the temporary; lecture.def itself does not exist yet, since the
    // save died before putting it in place.
    ASSERT_EQ(entriesIn(dir.path()), 2u) << "the killed save leaves its temporary";

    // The temporary is only moments old here, yet it must go: for a save to the same target the
    // one-minute wait that protects other files' temporaries does not apply.
    ASSERT_TRUE(WriteFileAtomically(file.string(), "whole"));
    EXPECT_EQ(dir.Read("lecture.def"), "whole");
    EXPECT_EQ(dir.Read("other.def"), "keep");
    EXPECT_EQ(entriesIn(dir.path()), 2u) << "only the two files remain";
}

// One save that must fail. The target is a plain function pointer, so its lambda can capture
// nothing and gets the folder as an argument; the reason is compared as the whole text, not as a
// part of it.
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
        // A new folder for each case, so what one case creates, such as "sub", cannot affect the
        // next.
        TempFolder dir;
        const std::string target = c.target(dir);
        std::string reason;
        EXPECT_FALSE(WriteFileAtomically(target, "bytes", &reason)) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
}

// Whatever sits at the path, the writer does no harm: it replaces only a regular file,
// writes a device or pipe as it is, and refuses what the user could not write.
struct Scene {
    // The destructor's body runs before the members are destroyed, so the descriptors are closed
    // while this folder still exists.
    TempFolder dir;
    // -1 marks an end that was never opened, which the destructor skips.
    int fds[2] = {-1, -1};  // a pipe's ends, or a FIFO's reader in fds[0]
    ~Scene() {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    // A single read of at most 64 bytes, enough for the "new" the cases write. It takes the bytes
    // out of the pipe, and both end of file and an error give an empty string, so a write that
    // never came shows as a mismatch.
    std::string readBack() const {
        char buffer[64] = {};
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, size_t(n)) : "";
    }
    // A device node like the system's, so a writer that replaced it would harm nothing
    // outside the test; the system's own where nodes cannot be made.
    std::string device(const char* name, unsigned minor) const {
        // Making a device node normally needs the superuser. For anyone else mknod fails and the
        // path falls back to the system's device, for example "/dev/null" for the name "null".
        const fs::path node = dir.path() / name;
        return ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0 ? node.string()
                                                                             : std::string("/dev/") + name;
    }
};

bool isKind(const std::string& path, mode_t kind) {
    struct stat st {};
    // lstat does not follow a symbolic link, so a link is reported as a link and not as its
    // target. A path that does not exist is of no kind and gives false.
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

TEST(AtomicFileOddFiles, EachKindOfTargetIsWrittenOrRefusedWithoutHarm) {
    // Each row runs in the order prepare, write, verify on one Scene, so verify can use the folder
    // and descriptors that prepare left there.
    struct Target {
        const char* what;
        std::string (*prepare)(Scene&);  // the path to write "new"
        const char* reason;              // nullptr: written
        void (*verify)(Scene&, const std::string& path);
    };
    const Target targets[] = {
        {"a regular file",
         [](Scene& s) {
             const fs::path file = s.dir.Write("prog.def", "old");
             ::chmod(file.c_str(), 0640);
             return file.string();
         },
         nullptr,
         [](Scene& s, const std::string& path) {
             EXPECT_EQ(s.dir.Read("prog.def"), "new");
             struct stat st {};
             ::stat(path.c_str(), &st);
             EXPECT_EQ(st.st_mode & 07777, 0640u);
         }},
        {"a symbolic link: its target is replaced, the link stays",
         [](Scene& s) {
             fs::create_directory(s.dir.path() / "real");
             s.dir.Write("real/prog.def", "old");
             // The link's text is relative and is resolved from the folder the link is in, not
             // from the working directory of the test.
             fs::create_symlink("real/prog.def", s.dir.path() / "link.def");
             return (s.dir.path() / "link.def").string();
         },
         nullptr,
         [](Scene& s, const std::string& path) {
             EXPECT_TRUE(isKind(path, S_IFLNK));
             EXPECT_EQ(s.dir.Read("real/prog.def"), "new");
             EXPECT_EQ(entriesIn(s.dir.path() / "real"), 1u) << "the temporary was made beside the target";
         }},
        {"a symbolic link to nothing yet: the target is made",
         [](Scene& s) {
             fs::create_symlink("made.def", s.dir.path() / "link.def");
             return (s.dir.path() / "link.def").string();
         },
         nullptr,
         [](Scene& s, const std::string& path) {
             // Renaming a temporary onto the link's own path would turn it into a regular file;
             // this checks that the link was followed first.
             EXPECT_TRUE(isKind(path, S_IFLNK));
             EXPECT_EQ(s.dir.Read("made.def"), "new");
         }},
        {"a FIFO something reads from",
         [](Scene& s) {
             const fs::path fifo = s.dir.path() / "fifo";
             ::mkfifo(fifo.c_str(), 0644);
             // Without O_NONBLOCK this open would wait for a writer and the test would hang. The
             // descriptor stays open through the save, so the FIFO has a reader and keeps the
             // bytes until readBack.
             s.fds[0] = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
             return fifo.string();
         },
         nullptr,
         [](Scene& s, const std::string& path) {
             EXPECT_TRUE(isKind(path, S_IFIFO));
             EXPECT_EQ(s.readBack(), "new");
         }},
        {"a FIFO nothing reads from: refused at once",
         [](Scene& s) {
             const fs::path fifo = s.dir.path() / "fifo";
             ::mkfifo(fifo.c_str(), 0644);
             // No descriptor is opened, so an ordinary blocking open for writing would wait for
             // ever. The expected refusal shows that the writer does not wait.
             return fifo.string();
         },
         "it is a pipe that nothing is reading from",
         [](Scene&, const std::string& path) { EXPECT_TRUE(isKind(path, S_IFIFO)); }},
        {"standard output as a pipe, named as /dev/stdout names it",
         [](Scene& s) {
             // Read without waiting, so a write that never came fails the test instead of hanging it.
             EXPECT_EQ(::pipe2(s.fds, O_NONBLOCK), 0);
             // With pipe ends 5 and 6, say, the path is "/proc/self/fd/6". It leads to an open
             // pipe and not to a name in a folder, so the bytes have to be written into it
             // directly.
             return "/proc/self/fd/" + std::to_string(s.fds[1]);
         },
         nullptr, [](Scene& s, const std::string&) { EXPECT_EQ(s.readBack(), "new"); }},
        {"/dev/null", [](Scene& s) { return s.device("null", 3); }, nullptr,
         [](Scene&, const std::string& path) { EXPECT_TRUE(isKind(path, S_IFCHR)) << "still a device"; }},
        {"/dev/full", [](Scene& s) { return s.device("full", 7); }, "No space left on device",
         [](Scene&, const std::string& path) { EXPECT_TRUE(isKind(path, S_IFCHR)) << "still a device"; }},
        {"a read-only file, even for the superuser",
         [](Scene& s) {
             // The superuser passes the kernel's permission check, and a rename needs write
             // permission on the folder, not on the file. The refusal therefore has to come from
             // looking at the file's own mode.
             const fs::path file = s.dir.Write("prog.def", "old");
             ::chmod(file.c_str(), 0444);
             return file.string();
         },
         "Permission denied",
         [](Scene& s, const std::string&) {
             EXPECT_EQ(s.dir.Read("prog.def"), "old");
             EXPECT_EQ(entriesIn(s.dir.path()), 1u);
         }},
        {"a file in a read-only folder, even for the superuser",
         [](Scene& s) {
             fs::create_directory(s.dir.path() / "locked");
             // The file is written before the folder loses its write permission; afterwards an
             // ordinary user could not create it. Mode 0555 still allows the listing and reading
             // that verify does.
             const fs::path file = s.dir.Write("locked/prog.def", "old");
             ::chmod((s.dir.path() / "locked").c_str(), 0555);
             return file.string();
         },
         "Permission denied",
         [](Scene& s, const std::string&) {
             EXPECT_EQ(s.dir.Read("locked/prog.def"), "old");
             EXPECT_EQ(entriesIn(s.dir.path() / "locked"), 1u);
         }},
        {"a new file in a read-only folder",
         [](Scene& s) {
             fs::create_directory(s.dir.path() / "locked");
             ::chmod((s.dir.path() / "locked").c_str(), 0555);
             return (s.dir.path() / "locked" / "new.def").string();
         },
         "Permission denied", [](Scene& s, const std::string&) { EXPECT_EQ(entriesIn(s.dir.path() / "locked"), 0u); }},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.what);
        // Made anew in each round, so descriptors are closed and the folder is separate before the
        // next target is prepared.
        Scene scene;
        const std::string path = t.prepare(scene);
        std::string reason;
        // A null reason in the table means the write must succeed; the reason text is then printed
        // on failure but not compared.
        EXPECT_EQ(WriteFileAtomically(path, "new", &reason), t.reason == nullptr) << reason;
        if (t.reason) {
            EXPECT_EQ(reason, t.reason);
        }
        // Runs after refused writes as well, which is where it shows that the target was left as
        // it was.
        t.verify(scene, path);
    }
}

// Temporaries of other files in the folder go once they are a minute old, and only the
// writer's own: a file that merely looks like one stays.
TEST(AtomicFile, OldTemporariesOfOtherFilesAreRemovedAtAnySaveInTheFolder) {
    TempFolder dir;
    const time_t now = std::time(nullptr);
    // The times are set after the write, because writing stamps the file with the current time.
    // Both access and modification time go back by age seconds.
    auto leave = [&](const char* name, time_t age) {
        const fs::path file = dir.Write(name, "partial");
        const utimbuf times{now - age, now - age};
        ::utime(file.c_str(), &times);
    };
    leave(".cv0123abcd-Ab3xYz", 120);  // a killed save of another file, two minutes ago
    leave(".cv89ef4567-q1W2e3", 5);    // one that may still be running
    leave(".cv0123abcd-Ab3xY", 120);   // one letter short of the writer's names
    // Old enough, but the part before the dash has nine characters instead of eight, and X, Y and
    // Z are not hexadecimal digits.
    leave(".cvXYZ23abcd-Ab3xYz", 120);
    leave("notes.txt", 120);
    // The target shares no name with the files left above, so only their age and the form of their
    // names can decide what is removed.
    ASSERT_TRUE(WriteFileAtomically((dir.path() / "lecture.def").string(), "whole"));
    EXPECT_FALSE(fs::exists(dir.path() / ".cv0123abcd-Ab3xYz"));
    for (const char* kept : {".cv89ef4567-q1W2e3", ".cv0123abcd-Ab3xY", ".cvXYZ23abcd-Ab3xYz", "notes.txt"})
        EXPECT_TRUE(fs::exists(dir.path() / kept)) << kept;
    EXPECT_EQ(dir.Read("lecture.def"), "whole");
}

// A pipe whose reader has stopped reading: a write with limits ends after the stall or at a
// cancel, with its reason, instead of waiting for ever.
TEST(AtomicFileOddFiles, APipeThatTakesNothingEndsTheWriteAtTheStallOrACancel) {
    using Clock = std::chrono::steady_clock;
    TempFolder dir;
    const fs::path fifo = dir.path() / "picture.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // A reader that never reads; the bytes are more than the pipe holds.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // 1 << 20 is 1048576 bytes, while a Linux pipe holds 65536 by default. The write therefore
    // gets some bytes in first and stalls only when the pipe is full.
    const std::string bytes(1 << 20, 'p');

    std::string reason;
    auto start = Clock::now();
    // No cancel flag and a stall limit of 300 milliseconds. The reason speaks in whole seconds, so
    // these 300 milliseconds appear as "1 second".
    EXPECT_FALSE(WriteFileAtomically(fifo.string(), bytes, &reason, WriteLimits{nullptr, 300}));
    auto took = Clock::now() - start;
    EXPECT_EQ(reason, "it is a pipe or device that took nothing for 1 second");
    // The lower bound catches giving up before the limit; the upper one leaves room for a busy
    // machine.
    EXPECT_GE(took, std::chrono::milliseconds(300));
    EXPECT_LT(took, std::chrono::seconds(2));

    // Atomic because one thread sets it while the writer reads it in another.
    std::atomic<bool> cancel{false};
    std::thread user([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel = true;
    });
    start = Clock::now();
    // Here the stall limit is 0 and the flag is set after about 200 milliseconds. The expected
    // reason shows that 0 does not end the write as a stall.
    EXPECT_FALSE(WriteFileAtomically(fifo.string(), bytes, &reason, WriteLimits{&cancel, 0}));
    // Taken before the join, so the time measured is that of the write alone.
    took = Clock::now() - start;
    user.join();
    EXPECT_EQ(reason, "the writing was cancelled");
    EXPECT_LT(took, std::chrono::seconds(1));

    ::close(reader);

    // A reader that reads, however slowly, gets every byte.
    const int slowReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(slowReader, 0);
    // A FIFO drops its unread bytes once every end is closed, so nothing from the two ended writes
    // is counted here.
    std::string got;
    std::thread slow([&] {
        char chunk[4096];
        // A deadline for the reader, so that it ends and can be joined even if the writer gives up
        // early.
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (got.size() < bytes.size() && Clock::now() < end) {
            // At 4096 bytes a read, the whole takes at least 256 reads and as many milliseconds of
            // sleep. Each pause is far below the 300 millisecond limit, which counts time without
            // progress and not the total.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const ssize_t n = ::read(slowReader, chunk, sizeof chunk);
            // 0 means no writer has the FIFO open and -1 that nothing is there yet; both lead to
            // another try, since the reader may start before the writer.
            if (n > 0) got.append(chunk, size_t(n));
        }
    });
    EXPECT_TRUE(WriteFileAtomically(fifo.string(), bytes, &reason, WriteLimits{nullptr, 300})) << reason;
    // The join comes before got is read, as the other thread appends to it without a lock.
    slow.join();
    EXPECT_EQ(got.size(), bytes.size());
    ::close(slowReader);
}

}  // namespace
