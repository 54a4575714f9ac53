// corvane-run --png: pictures of the datapath, and a clear refusal without a display.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "RunCorvane.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

class PngOption : public ::testing::Test {
protected:
    unittest::TempFolder folder{"corvane-png"};

    void SetUp() override { folder.Write("prog.def", "addi $1, $0, 5\nadd $2, $1, $1\nData:\n"); }

    // Runs corvane-run in the test folder; environment such as "env -u DISPLAY" goes first.
    unittest::RunOutcome Run(const std::string& environment, const std::string& args) const {
        // The GL and X libraries keep allocations until exit; a sanitizer build must not count them.
        return unittest::RunCorvane(args, {.environment = "ASAN_OPTIONS=detect_leaks=0 " + environment,
                                           .workingFolder = folder.path()});
    }
};

uint32_t BigEndian(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

TEST_F(PngOption, WithoutADisplayItFailsClearlyAndWritesNothing) {
    const auto result = Run("env -u DISPLAY", "--steps 3 --png picture.png prog.def");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("needs an X display"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("xvfb-run"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder.path() / "picture.png"));
}

TEST_F(PngOption, NeedsAFileName) {
    EXPECT_EQ(Run("", "--png").status, 1);
    const auto result = Run("", "prog.def --png=");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("--png needs a FILE.png"), std::string::npos) << result.err;
}

TEST_F(PngOption, WritesA1150By870Picture) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    for (const char* layout : {"simple", "pipelined", "forwarding"}) {
        SCOPED_TRACE(layout);
        fs::remove(folder.path() / "picture.png");
        const auto result = Run("", std::string("--layout ") + layout + " --steps 4 --png picture.png prog.def");
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string png = folder.Read("picture.png");
        ASSERT_GT(png.size(), 33u);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        EXPECT_EQ(BigEndian(png, 16), 1150u);
        EXPECT_EQ(BigEndian(png, 20), 870u);
        EXPECT_EQ(png[24], 8) << "8 bits per channel";
        EXPECT_EQ(png[25], 2) << "RGB";
    }
    const auto unwritable = Run("", "--png no-such-folder/picture.png prog.def");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
}

TEST_F(PngOption, PicturesGoThroughTheAtomicWriterWithItsReasons) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    // A legal name of 252 bytes leaves no room for a long temporary name beside it.
    const std::string longName = std::string(248, 'p') + ".png";
    auto result = Run("", "--steps 2 --png " + longName + " prog.def");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(folder.Read(longName).substr(1, 3), "PNG");

    fs::create_directory(folder.path() / "taken.png");
    result = Run("", "--png taken.png prog.def");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot write 'taken.png': Is a directory"), std::string::npos) << result.err;

    result = Run("", "--png /dev/full/picture.png prog.def");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Not a directory"), std::string::npos) << result.err;

    // Only what the test made is left: no temporary files.
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "prog.def" || name == longName || name == "taken.png") << name;
        ++entries;
    }
    EXPECT_EQ(entries, 3u);
}

}  // namespace
