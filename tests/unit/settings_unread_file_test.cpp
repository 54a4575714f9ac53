// A settings file that is there but could not be read whole may hold what the user wants
// to keep: both stores leave it byte for byte as it is, through saves and changed settings,
// until they are told they may replace it. A file that was read, or none, is saved as before.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"

namespace fs = std::filesystem;
using unittest::TempFolder;

namespace {

constexpr uid_t Nobody = 65534;

// Runs check as a user whom permission bits stop: the test's own user, or nobody when that
// is the superuser (who reads a mode 0200 file as any other). check gives 0 when all held,
// else the number of the first check that failed.
int AsAnOrdinaryUser(const std::function<int()>& check) {
    if (::geteuid() != 0) return check();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) ::_exit(100);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

void WriteBytes(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// What a store may find: made in the folder, with what must be left of it.
struct Unread {
    const char* what;
    void (*make)(const fs::path& file);
    bool regular;  // its bytes are compared; otherwise it must stay a FIFO
};

const Unread unreadFiles[] = {
    {"a file over 64 KiB",
     [](const fs::path& file) {
         std::string text;
         for (int i = 0; i < 5000; ++i) text += "showpopups: 0;\n";  // 75,000 bytes
         WriteBytes(file, text);
     },
     true},
    {"a file the user may write but not read (mode 0200)",
     [](const fs::path& file) {
         WriteBytes(file, "showpopups: 0;\ntextpercent: 200;\n");
         ::chmod(file.c_str(), 0200);
     },
     true},
    {"a FIFO", [](const fs::path& file) { ::mkfifo(file.c_str(), 0644); }, false},
};

// The file's bytes, whatever its permission bits (which are put back).
std::string Bytes(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return "(missing)";
    if (!S_ISREG(st.st_mode)) return "(not a regular file)";
    ::chmod(file.c_str(), 0600);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ::chmod(file.c_str(), st.st_mode & 07777);
    return text.str();
}

}  // namespace

TEST(SettingsUnreadFile, IsLeftAsItIsThroughSavesAndChangesUntilReplacingIsAllowed) {
    for (const Unread& unread : unreadFiles) {
        SCOPED_TRACE(unread.what);
        TempFolder dir;
        const fs::path conf = dir.path() / Settings::FileName, view = dir.path() / ViewSettings::FileName;
        unread.make(conf);
        unread.make(view);
        // The ordinary user must be able to replace the files once allowed to.
        ::chown(dir.path().c_str(), Nobody, Nobody);
        ::chown(conf.c_str(), Nobody, Nobody);
        ::chown(view.c_str(), Nobody, Nobody);
        ::chmod(dir.path().c_str(), 0755);
        const std::string confBefore = Bytes(conf), viewBefore = Bytes(view);
        const auto unchanged = [&] {
            if (!unread.regular) return fs::is_fifo(conf) && fs::is_fifo(view);
            return Bytes(conf) == confBefore && Bytes(view) == viewBefore;
        };

        const int failed = AsAnOrdinaryUser([&] {
            Settings settings(conf.string());
            ViewSettings preferences(view.string());
            if (!settings.keepsFile() || !preferences.keepsFile()) return 1;
            if (settings.loadProblem().empty() || preferences.loadProblem().empty()) return 2;
            if (settings.GetBool(setting::ShowPopups) != true || preferences.textPercent != 100) return 3;
            // A save at start, with nothing changed.
            std::string reason;
            if (settings.Save(&reason) || preferences.Save(&reason) || settings.changedSinceRead()) return 4;
            // A changed setting, saved without the user's word.
            settings.SetBool(setting::BinaryFormat, true);
            preferences.showDiagram = true;
            if (!settings.changedSinceRead() || !preferences.changedSinceRead()) return 5;
            if (settings.Save(&reason) || preferences.Save(&reason)) return 6;
            if (reason != "it could not be read and is kept as it is") return 7;
            return 0;
        });
        EXPECT_EQ(failed, 0);
        EXPECT_TRUE(unchanged()) << "the file was written over";

        // Once the user has agreed, the next save replaces it with the current settings.
        if (!unread.regular) continue;
        const int replaced = AsAnOrdinaryUser([&] {
            Settings settings(conf.string());
            ViewSettings preferences(view.string());
            settings.SetBool(setting::BinaryFormat, true);
            settings.AllowReplacing();
            preferences.AllowReplacing();
            if (settings.keepsFile() || !settings.Save() || !preferences.Save()) return 1;
            return 0;
        });
        EXPECT_EQ(replaced, 0);
        Settings expected("/nonexistent-corvane-dir/corvane.conf");
        expected.SetBool(setting::BinaryFormat, true);
        EXPECT_EQ(Bytes(conf), expected.Text());
        EXPECT_EQ(Bytes(view), ViewSettings("/nonexistent-corvane-dir/corvane-view.conf").Text());
    }
}

// A file that was read and a first start are saved as before; a folder is never replaced by
// any save, so it is no file to keep (its save fails with the system's reason).
TEST(SettingsUnreadFile, AFileThatWasReadNoneOrAFolderIsNotKept) {
    TempFolder dir;
    WriteBytes(dir.path() / "read.conf", "showpopups: 0;\n");
    Settings read((dir.path() / "read.conf").string());
    EXPECT_FALSE(read.keepsFile());
    EXPECT_TRUE(read.Save());
    EXPECT_EQ(Bytes(dir.path() / "read.conf"), read.Text());

    Settings none((dir.path() / "none.conf").string());
    ViewSettings noView((dir.path() / "none-view.conf").string());
    EXPECT_FALSE(none.keepsFile() || noView.keepsFile());
    EXPECT_TRUE(none.Save() && noView.Save());

    fs::create_directory(dir.path() / "folder.conf");
    Settings folder((dir.path() / "folder.conf").string());
    EXPECT_FALSE(folder.keepsFile());
    std::string reason;
    EXPECT_FALSE(folder.Save(&reason));
    EXPECT_EQ(reason, "Is a directory");
}
