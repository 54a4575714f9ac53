// corvane-run on odd files: a settings file or a program that is a pipe, a device, a folder
// or too large; pictures written to devices, pipes and standard output. Every run goes through
// timeout(1), so a runner that waited for ever fails here instead of hanging the suite.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RunCorvane.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using unittest::RunOutcome;
using unittest::ShellQuote;

namespace {

// Serves both as the content of prog.def and as standard input, which lets a test demand the same
// output from either source.
constexpr const char* Program = "addi $1, $0, 5\nadd $2, $1, $1\nlw $3, 0($0)\nData:\n";

// SetUp puts a good program into the folder, so a failure in a settings or picture test does not
// come from the program.
class CliOddFiles : public ::testing::Test {
protected:
    void SetUp() override { dir.Write("prog.def", Program); }
    // The setup is taken by value and its folder and environment are overwritten, so of these a
    // caller can usefully set just the input. The environment text carries the timeout command; on
    // expiry timeout exits with 124, which matches none of the statuses expected here.
    RunOutcome run(const std::string& args, unittest::RunSetup setup = {}) {
        setup.workingFolder = dir.path();
        setup.environment = "timeout 10";
        return unittest::RunCorvane(args, setup);
    }
    unittest::TempFolder dir{"corvane-odd"};
};

struct OddSettings {
    const char* what;
    // Creates the odd file at conf, where nothing may exist yet. A plain function pointer is
    // enough because the lambdas capture nothing.
    void (*make)(const unittest::TempFolder& dir, const fs::path& conf);
    const char* reason;  // nullptr: read as it is
};

// A bad settings file is a warning, not a failure: the run must still exit with 0, draw its
// picture and name the reason on standard error.
TEST_F(CliOddFiles, ASettingsFileThatCannotBeReadLeavesTheDefaultsAndSaysWhy) {
    const OddSettings cases[] = {
        {"a FIFO", [](const unittest::TempFolder&, const fs::path& conf) { ::mkfifo(conf.c_str(), 0644); },
         "it is not a regular file"},
        {"a link to /dev/zero",
         [](const unittest::TempFolder&, const fs::path& conf) { fs::create_symlink("/dev/zero", conf); },
         "it is not a regular file"},
        {"a folder", [](const unittest::TempFolder&, const fs::path& conf) { fs::create_directory(conf); },
         "Is a directory"},
        {"a huge file (sparse)",
         [](const unittest::TempFolder& dir, const fs::path& conf) {
             // Growing the file leaves a hole, so 1 << 30 = 1073741824 bytes take almost no disk
             // space. The valid setting at its start would show up as #010203 if the beginning
             // were read before the size was refused.
             fs::resize_file(dir.Write(conf, "stage1colour: 1, 2, 3, 255;"), 1 << 30);
         },
         "it holds 1073741824 bytes, more than the 65536 a settings file may have"},
        // The superuser reads any file, as any program would.
        {"an unreadable file",
         [](const unittest::TempFolder& dir, const fs::path& conf) {
             dir.Write(conf, "stage1colour: 1, 2, 3, 255;");
             ::chmod(conf.c_str(), 0);
         },
         ::geteuid() == 0 ? nullptr : "Permission denied"},
    };
    for (const OddSettings& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path conf = dir.path() / "corvane.conf";
        // Clears what the previous case left, which may be a folder. For a symbolic link,
        // remove_all deletes the link itself and leaves /dev/zero alone.
        fs::remove_all(conf);
        c.make(dir, conf);
        // After two steps the instruction at address 0 is still in the pipeline and is drawn in
        // the first stage colour, which makes that colour a sign of which settings were used.
        const RunOutcome r = run("--layout pipelined --steps 2 --svg s.svg prog.def");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(dir.Read("s.svg").find("</svg>"), std::string::npos) << "the picture is drawn all the same";
        if (c.reason) {
            // The whole of standard error is compared, so a second warning or another line would
            // fail too.
            EXPECT_EQ(r.err, std::string("corvane-run: The settings file corvane.conf could not be read (") + c.reason +
                                 "), so the default settings are used.\n");
            EXPECT_NE(dir.Read("s.svg").find("stroke=\"#ff0000\""), std::string::npos) << "default colours";
        } else {
            EXPECT_EQ(r.err, "");
            // The setting 1, 2, 3, 255 becomes #010203 in the SVG: red, green and blue as two hex
            // digits each.
            EXPECT_NE(dir.Read("s.svg").find("stroke=\"#010203\""), std::string::npos) << "the file's colours";
        }
        // Without this, a later case that drew nothing could pass on the picture of an earlier
        // one.
        fs::remove(dir.path() / "s.svg");
    }
}

TEST_F(CliOddFiles, AProgramGivenByNameMustBeARegularFile) {
    ::mkfifo((dir.path() / "fifo.def").c_str(), 0644);
    // The empty string stands for run mode, which has no option of its own.
    for (const char* mode : {"--listing ", "", "--diagram "}) {
        // Reading /dev/zero to its end would never finish, and opening a FIFO that has no writer
        // would block, so the refusal has to come before the content is read.
        for (const char* file : {"/dev/zero", "fifo.def"}) {
            SCOPED_TRACE(std::string(mode) + file);
            const RunOutcome r = run(std::string(mode) + file);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, std::string("corvane-run: cannot read '") + file +
                                 "': it is not a regular file (- reads standard input)\n");
        }
    }
}

TEST_F(CliOddFiles, TheDiagramReadsStandardInput) {
    // The output for the named file is the reference for the runs below that read the same program
    // from standard input.
    const RunOutcome fromFile = run("--diagram --steps 6 prog.def");
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    // The second form puts --diagram after the file, so the mode cannot be decided from the first
    // argument alone.
    for (const char* args : {"--diagram --steps 6 -", "--steps 6 - --diagram"}) {
        SCOPED_TRACE(args);
        const RunOutcome r = run(args, {.input = Program});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, fromFile.out);
    }
    const RunOutcome json = run("--diagram --json -", {.input = Program});
    EXPECT_EQ(json.status, 0) << json.err;
    // rfind with position 0 can match just at the start, so this asks whether the output begins
    // with the key.
    EXPECT_EQ(json.out.rfind("{\"completed\":", 0), 0u) << json.out;
    EXPECT_NE(json.out.find(",\"cycles\":13,"), std::string::npos) << json.out;
}

// Named as the terminal or a pipeline names it, standard output gets the picture and
// nothing else; a device stays a device.
TEST_F(CliOddFiles, PicturesGoToStandardOutputDevicesAndPipes) {
    const RunOutcome file = run("--layout pipelined --steps 2 --svg s.svg prog.def");
    ASSERT_EQ(file.status, 0) << file.err;
    const std::string picture = dir.Read("s.svg");
    for (const char* target : {"-", "/dev/stdout", "/proc/self/fd/1"}) {
        SCOPED_TRACE(target);
        const RunOutcome r = run(std::string("--layout pipelined --steps 2 --svg ") + target + " prog.def");
        EXPECT_EQ(r.status, 0) << r.err;
        // Equality with the file's bytes also shows that the JSON state, which a run normally
        // prints to standard output, is held back here.
        EXPECT_EQ(r.out, picture);
    }

    // Through a pipe.
    const std::string command = "cd " + ShellQuote(dir.path().string()) + " && timeout 10 " +
                                ShellQuote(CORVANE_RUN_PATH) +
                                " --layout pipelined --steps 2 --svg /dev/stdout prog.def | cat > piped.svg";
    // The shell returns the status of cat, the last command of the pipe. A failure of corvane-run
    // itself shows in the comparison of piped.svg below.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(dir.Read("piped.svg"), picture);

    // A copy of /dev/null (the system's own where device nodes cannot be made).
    const fs::path node = dir.path() / "null";
    // Device 1, 3 is the null device on Linux. Making a node needs privileges, so without them the
    // test falls back to /dev/null itself.
    const std::string null = ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? node.string() : "/dev/null";
    const RunOutcome r = run("--png " + null + " prog.def");
    EXPECT_EQ(r.status, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(::stat(null.c_str(), &st), 0);
    // A writer that renames a finished temporary file over its target would have put a regular
    // file in place of the device.
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "still a device";
    EXPECT_NE(r.out.find("\"registers\""), std::string::npos) << "the state goes to standard output as always";
}

}  // namespace
