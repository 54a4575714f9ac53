// Text goldens under tests/golden: compared line for line, or rewritten when
// CORVANE_REGENERATE_GOLDEN is set (`cmake --build build --target update-goldens`).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace golden {

inline std::filesystem::path Folder() { return std::filesystem::path(CORVANE_GOLDEN_DIR); }

inline bool Regenerating() { return std::getenv("CORVANE_REGENERATE_GOLDEN") != nullptr; }

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Where two texts part: the first few differing lines with their numbers, so a
// failure reads at a glance rather than as a wall of text.
inline std::string FirstDifferences(const std::string& expected, const std::string& actual) {
    constexpr size_t Shown = 4, Clip = 200;
    const std::vector<std::string> want = Lines(expected), got = Lines(actual);
    auto clip = [&](const std::string& line) { return line.size() > Clip ? line.substr(0, Clip) + " ..." : line; };
    std::ostringstream out;
    size_t differing = 0;
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string* w = i < want.size() ? &want[i] : nullptr;
        const std::string* g = i < got.size() ? &got[i] : nullptr;
        if (w && g && *w == *g) continue;
        if (++differing > Shown) continue;
        out << "line " << i + 1 << "\n  golden: " << (w ? clip(*w) : "(none)")
            << "\n  now:    " << (g ? clip(*g) : "(none)") << "\n";
    }
    out << differing << " of " << want.size() << " golden lines differ (" << got.size() << " lines now)";
    return out.str();
}

// Checks actual against the golden file at relative path, or writes it there when regenerating.
inline void Check(const std::filesystem::path& relative, const std::string& actual) {
    const std::filesystem::path path = Folder() / relative;
    if (Regenerating()) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing golden " << path << "; see tests/golden/README.md";
    const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (expected != actual) ADD_FAILURE() << path << " differs:\n" << FirstDifferences(expected, actual);
}

}  // namespace golden
