// corvane-run --png: pictures of the datapath, and a clear refusal without a display.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class PngOption : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        folder = fs::temp_directory_path() / ("corvane-png-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "prog.def") << "addi $1, $0, 5\nadd $2, $1, $1\nData:\n";
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs corvane-run in the test folder; environment such as "env -u DISPLAY" goes first.
    int Run(const std::string& environment, const std::string& args) {
        // The GL and X libraries keep allocations until exit; a sanitizer build must not count them.
        const std::string command = "cd '" + folder.string() + "' && ASAN_OPTIONS=detect_leaks=0 " + environment +
                                    " '" + CORVANE_RUN_PATH + "' " +
                                    args + " > out.txt 2> err.txt";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    std::string Read(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

uint32_t BigEndian(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

TEST_F(PngOption, WithoutADisplayItFailsClearlyAndWritesNothing) {
    EXPECT_EQ(Run("env -u DISPLAY", "--steps 3 --png picture.png prog.def"), 1);
    EXPECT_NE(Read("err.txt").find("needs an X display"), std::string::npos) << Read("err.txt");
    EXPECT_NE(Read("err.txt").find("xvfb-run"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "picture.png"));
}

TEST_F(PngOption, NeedsAFileName) {
    EXPECT_EQ(Run("", "--png"), 1);
    EXPECT_EQ(Run("", "prog.def --png="), 1);
    EXPECT_NE(Read("err.txt").find("--png needs a FILE.png"), std::string::npos) << Read("err.txt");
}

TEST_F(PngOption, WritesA1150By870Picture) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    for (const char* layout : {"simple", "pipelined", "forwarding"}) {
        SCOPED_TRACE(layout);
        fs::remove(folder / "picture.png");
        ASSERT_EQ(Run("", std::string("--layout ") + layout + " --steps 4 --png picture.png prog.def"), 0)
            << Read("err.txt");
        const std::string png = Read("picture.png");
        ASSERT_GT(png.size(), 33u);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        EXPECT_EQ(BigEndian(png, 16), 1150u);
        EXPECT_EQ(BigEndian(png, 20), 870u);
        EXPECT_EQ(png[24], 8) << "8 bits per channel";
        EXPECT_EQ(png[25], 2) << "RGB";
    }
    EXPECT_EQ(Run("", "--png no-such-folder/picture.png prog.def"), 1);
    EXPECT_NE(Read("err.txt").find("cannot write"), std::string::npos) << Read("err.txt");
}

}  // namespace
