// The settings file on disk: its exact text, round trips, the working-directory
// store and saves that must never leave a damaged file behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <csignal>

#include "TempFolder.h"
#include "settings/Settings.h"

namespace fs = std::filesystem;

namespace {

// Runs the settings store against a real corvane.conf in a temporary folder and compares the file
// with the expected text. A store reads its path when it is built, is changed through setters and
// reaches the disk only through Save; some tests then build a second store to see what comes back.
// The failure tests expect Save to return false and to leave what was there as it was. This text
// is the complete file of an untouched store, one line per setting in the order of the ids.
const char* const defaultFile =
    "componentcolour: 191, 191, 153, 255;\n"
    "piperegcolour: 191, 153, 153, 255;\n"
    "stage1colour: 255, 0, 0, 255;\n"
    "stage2colour: 0, 255, 0, 255;\n"
    "stage3colour: 255, 0, 255, 255;\n"
    "stage4colour: 0, 0, 255, 255;\n"
    "stage5colour: 0, 255, 255, 255;\n"
    "textcolour: 0, 0, 0, 255;\n"
    "fadecolour: 255, 255, 255, 255;\n"
    "bordercolour: 0, 0, 0, 255;\n"
    "inactivelinkcolour: 0, 0, 0, 255;\n"
    "backgroundcolour: 255, 255, 255, 255;\n"
    "showleftpanel: 1;\n"
    "showinstructionsinfields: 1;\n"
    "showsimplelayout: 1;\n"
    "showpipelinelayout: 0;\n"
    "showforwardinglayout: 0;\n"
    "showcontrollines: 1;\n"
    "showpclines: 1;\n"
    "showpopups: 1;\n"
    "highlightsingleinstruction: 1;\n"
    "showbolddatalines: 1;\n"
    "binaryformat: 0;\n"
    "decimalformat: 1;\n"
    "hexadecimalformat: 0;\n"
    "simulatorsashpos: 200;\n"
    "editorsashpos: 200;\n";

class SettingsFile : public ::testing::Test {
protected:
    // Only the target may remain after a save, never a temporary file.
    int EntriesInDir() const {
        return static_cast<int>(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
    }

    // Must stay declared before file, which is initialised from its path.
    unittest::TempFolder dir{"corvane-settings"};
    const fs::path file = dir.path() / "corvane.conf";
};

TEST_F(SettingsFile, NoFileGivesTheDefaultsAndTheFirstSaveWritesThem) {
    Settings store(file.string());
    EXPECT_EQ(store.Text(), defaultFile);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(dir.Read(file), defaultFile);
    EXPECT_EQ(EntriesInDir(), 1);
}

TEST_F(SettingsFile, KeysAreWrittenBackInLowerCase) {
    dir.Write(file, "ShowPopUps: 0;\nSimulatorSashPos: 350;\n");
    Settings store(file.string());
    ASSERT_TRUE(store.Save());
    std::string expected = defaultFile;
    // 14 and 22 are the lengths of the texts searched for, so each entry is replaced up to its
    // semicolon and the line break stays. They have to change along with those texts.
    expected.replace(expected.find("showpopups: 1;"), 14, "showpopups: 0;");
    expected.replace(expected.find("simulatorsashpos: 200;"), 22, "simulatorsashpos: 350;");
    EXPECT_EQ(dir.Read(file), expected);
}

TEST_F(SettingsFile, ChangedValuesSurviveSaveAndRead) {
    Settings store(file.string());
    // Written after the store was built, so the store still holds the defaults and never parses
    // the hashes.
    dir.Write(file, std::string(5000, '#'));  // an older, longer file must be replaced whole
    // Every setting gets a value other than its default. Flipping all the booleans still leaves a
    // true one among the layouts and among the formats, so the fallback for an all-false group
    // does not alter the values when they are read again.
    for (SettingId id = 1; id <= setting::Last; ++id) {
        if (Settings::IsColour(id))
            store.SetColour(id, Rgba{uint8_t(id), uint8_t(255 - id), uint8_t(id * 7), uint8_t(id * 13)});
        else if (Settings::IsInteger(id))
            store.SetInt(id, 1000 + id);
        else
            store.SetBool(id, !store.GetBool(id));
    }
    ASSERT_TRUE(store.Save());

    Settings again(file.string());
    EXPECT_EQ(again.Text(), store.Text());
    // stage3colour is the fifth line, so its id is 5 and its channels are 5, 255 - 5 = 250, 5 * 7
    // = 35 and 5 * 13 = 65. editorsashpos is the 27th, hence 1000 + 27.
    EXPECT_EQ(again.GetColour(setting::Stage3Colour), (Rgba{5, 250, 35, 65}));
    EXPECT_EQ(again.GetInt(setting::EditorSashPos), 1027);
    EXPECT_FALSE(again.GetBool(setting::ShowPopups));
    EXPECT_TRUE(again.GetBool(setting::ShowPipelineLayout));
    EXPECT_EQ(dir.Read(file), store.Text());
}

// A negative sash position from a setter is written as it is; the reader sees
// "-" as an unknown character and keeps the default.
TEST_F(SettingsFile, NegativeIntegerIsWrittenButNotReadBack) {
    Settings store(file.string());
    store.SetInt(setting::SimulatorSashPos, -5);
    ASSERT_TRUE(store.Save());
    EXPECT_NE(dir.Read(file).find("simulatorsashpos: -5;\n"), std::string::npos);
    EXPECT_EQ(Settings(file.string()).GetInt(setting::SimulatorSashPos), 200);
}

// The window's store is FileName, relative: it reads and writes corvane.conf in the working directory.
TEST_F(SettingsFile, TheWindowsStoreIsCorvaneConfInTheWorkingDirectory) {
    // The working directory belongs to the whole process, so it is put back at the end. The checks
    // in between are EXPECTs, which do not return early and skip that step.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    dir.Write("corvane.conf", "showpopups: 0;\nsimulatorsashpos: 350;\n");
    Settings store(Settings::FileName);
    EXPECT_FALSE(store.GetBool(setting::ShowPopups));
    EXPECT_EQ(store.GetInt(setting::SimulatorSashPos), 350);
    store.SetInt(setting::EditorSashPos, 99);
    EXPECT_TRUE(store.Save());
    EXPECT_NE(dir.Read("corvane.conf").find("editorsashpos: 99;"), std::string::npos);
    fs::current_path(before);
}

TEST_F(SettingsFile, SaveFailsWhenTheFolderIsMissing) {
    Settings store((dir.path() / "missing" / "corvane.conf").string());
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

TEST_F(SettingsFile, SaveFailsWhenTheParentIsAFile) {
    dir.Write("plain", "keep");
    Settings store((dir.path() / "plain" / "corvane.conf").string());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(dir.Read("plain"), "keep");
}

TEST_F(SettingsFile, FailedRenameLeavesNoTemporaryFile) {
    // A file cannot be renamed over a folder, so the save has to fail at its target. The single
    // entry counted at the end is this folder.
    fs::create_directory(file);
    dir.Write(file / "inside", "keep");
    Settings store(file.string());  // reading a folder gives the defaults
    EXPECT_EQ(store.Text(), defaultFile);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(dir.Read(file / "inside"), "keep");
    EXPECT_EQ(EntriesInDir(), 1);
}

// A file size limit stands in for a full disk: the write fails part way.
TEST_F(SettingsFile, FullDiskKeepsTheOldFile) {
    const std::string old = "showpopups: 0;\n";
    dir.Write(file, old);
    Settings store(file.string());

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ would end the test process; ignored, it lets the write fail with an error
    // that Save can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // Only the soft limit drops, so the process may raise it again without privileges. The
    // settings text is far longer than 64 bytes, so it cannot be written whole.
    tight.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The result is kept and checked only after the limit and the signal handler are restored, so
    // neither affects the checks or later tests.
    const bool saved_ok = store.Save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(dir.Read(file), old);
    EXPECT_EQ(EntriesInDir(), 1);
}

}  // namespace
