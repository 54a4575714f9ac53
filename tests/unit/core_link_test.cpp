// The core library stays free of the screen: nothing of OpenGL, GLU, GLX, GLUT or X11 in
// what it links or in the symbols its code calls, so the runner and the tests need no display.
// Nor does it print: its diagnostics go to the sink its owner chooses.
// Its folders are layers, each including only its own and those below it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(CoreLibrary, LinksNothingOfTheScreen) {
    std::ifstream in(CORVANE_CORE_LINK_LIBRARIES);
    ASSERT_TRUE(in) << "the build writes " << CORVANE_CORE_LINK_LIBRARIES;
    std::stringstream text;
    text << in.rdbuf();
    const std::regex screen(R"((^|[^A-Za-z])(OpenGL|GLU|GLX|GLUT|glut|GL|X11|Xext|wx)([^A-Za-z]|$))");
    EXPECT_FALSE(std::regex_search(text.str(), screen)) << text.str();
}

// The symbols the core library uses without defining them, or empty when nm cannot tell.
std::string undefinedSymbols() {
    const std::string command = std::string("nm -u --format=posix '") + CORVANE_CORE_LIBRARY + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    std::string symbols;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) symbols.append(buffer, n);
    return pclose(pipe) == 0 ? symbols : "";
}

TEST(CoreLibrary, CallsNoFunctionOfTheScreen) {
    const std::string symbols = undefinedSymbols();
    if (symbols.empty()) GTEST_SKIP() << "nm is not available";
    ASSERT_NE(symbols.find("FormatValue"), std::string::npos) << "the listing names the core's own calls";
    // C functions of the GL family and of Xlib; C++ names are mangled and never match.
    const std::regex screen(R"((^|\n)(gl[A-Z]\w*|glu[A-Z]\w*|glut\w+|glX\w+|X[A-Z][a-z]\w*) )");
    std::smatch found;
    EXPECT_FALSE(std::regex_search(symbols, found, screen)) << "calls " << found.str();
}

TEST(CoreLibrary, PrintsNothingOnTheStandardStreams) {
    const std::string symbols = undefinedSymbols();
    if (symbols.empty()) GTEST_SKIP() << "nm is not available";
    ASSERT_NE(symbols.find("FormatValue"), std::string::npos) << "the listing names the core's own calls";
    // std::cout, std::cerr, std::clog (narrow and wide) and C's streams and printing calls.
    const std::regex printing(
        R"((^|\n)(_ZSt4(cout|cerr|clog)|_ZSt5(wcout|wcerr|wclog)|stdout|stderr|printf|puts|putchar|perror) )");
    std::smatch found;
    EXPECT_FALSE(std::regex_search(symbols, found, printing)) << "uses " << found.str();
}

// The core's folders from the bottom up.
TEST(CoreLibrary, EachFolderIncludesOnlyItselfAndTheFoldersBelow) {
    const std::vector<std::string> layers = {"asm", "settings", "view", "model", "sim"};
    auto rank = [&](const std::string& folder) {
        for (size_t i = 0; i < layers.size(); ++i)
            if (layers[i] == folder) return int(i);
        return -1;
    };
    const std::regex include(R"re(#include\s+"([a-z]+)/)re");
    int files = 0;
    for (const std::string& folder : layers) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(CORVANE_SOURCE_DIR) / folder)) {
            if (!entry.is_regular_file()) continue;
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const int target = rank(m[1].str());
                EXPECT_TRUE(target >= 0 && target <= rank(folder))
                    << entry.path().string() << " includes " << m[1].str() << "/, above or beside the core";
            }
        }
    }
    EXPECT_GT(files, 50) << "the walk found the core's sources";
}

}  // namespace
