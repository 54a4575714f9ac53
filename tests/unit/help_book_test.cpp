// The help book's sources: the project lists every file, the contents reaches every page,
// and no link from a page, the contents or the index points at a missing file or anchor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Fixed at compile time, so the tests read the book's sources and not an installed copy.
const fs::path helpFolder = fs::path(CORVANE_SOURCE_DIR) / "help";

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the first capture group of each match, in text order with duplicates kept, so a pattern
// must put the wanted part in group 1. The results are copies and outlive the text passed in.
std::vector<std::string> matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

// The files of the book: everything in help/ but the project's own three.
std::set<std::string> bookFiles() {
    std::set<std::string> files;
    // Does not descend into subfolders; one would appear as a single name.
    for (const auto& entry : fs::directory_iterator(helpFolder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".hhp" && entry.path().extension() != ".hhc" &&
            entry.path().extension() != ".hhk")
            files.insert(name);
    }
    return files;
}

std::set<std::string> pages() {
    std::set<std::string> pages;
    for (const std::string& name : bookFiles())
        if (fs::path(name).extension() == ".htm") pages.insert(name);
    return pages;
}

// "page.htm#anchor" -> page, anchor; a bare "#anchor" refers to from.
std::pair<std::string, std::string> target(const std::string& link, const std::string& from) {
    const size_t hash = link.find('#');
    if (hash == std::string::npos) return {link, ""};
    // From "a.htm", "#top" gives {"a.htm", "top"} and "b.htm#x" gives {"b.htm", "x"}.
    return {hash == 0 ? from : link.substr(0, hash), link.substr(hash + 1)};
}

}  // namespace

TEST(HelpBook, TheProjectListsEveryFileAndNothingElse) {
    const std::string project = read(helpFolder / "Corvane.hhp");
    const size_t files = project.find("[FILES]");
    // Without this stop, npos + 7 would wrap round to 6 and the list would be read from there.
    ASSERT_NE(files, std::string::npos);
    std::set<std::string> listed;
    std::istringstream lines(project.substr(files + 7));
    // Every nonempty line to the end of the text counts as a file name, so [FILES] must be the
    // last section.
    for (std::string line; std::getline(lines, line);) {
        // The file is read in binary, so a Windows line end leaves its carriage return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) listed.insert(line);
    }
    EXPECT_EQ(listed, bookFiles());
}

TEST(HelpBook, TheContentsReachesEveryPage) {
    // The capture stops at '#', so entries for several anchors of one page count as that page
    // once.
    const std::regex local(R"re(<param name="Local" value="([^"#]+)[^"]*">)re");
    std::set<std::string> inContents;
    for (const std::string& page : matches(read(helpFolder / "Corvane.hhc"), local)) inContents.insert(page);
    EXPECT_EQ(inContents, pages());
}

TEST(HelpBook, EveryLinkFindsItsPageAndAnchor) {
    // Finds an anchor only where name directly follows "<a "; an id attribute does not count.
    const std::regex anchor(R"re(<a name="([^"]+)")re", std::regex::icase);
    std::map<std::string, std::set<std::string>> anchors;
    for (const std::string& page : pages())
        for (const std::string& name : matches(read(helpFolder / page), anchor)) anchors[page].insert(name);

    // Links from the pages, and the contents' and index's entries.
    std::vector<std::pair<std::string, std::string>> links;  // from, link
    // Takes in src as well, so images are checked against the folder like pages.
    const std::regex href(R"re((?:href|src)="([^"]+)")re", std::regex::icase);
    for (const std::string& page : pages())
        for (const std::string& link : matches(read(helpFolder / page), href)) links.emplace_back(page, link);
    const std::regex local(R"re(<param name="Local" value="([^"]+)">)re");
    for (const char* list : {"Corvane.hhc", "Corvane.hhk"})
        for (const std::string& link : matches(read(helpFolder / list), local)) links.emplace_back(list, link);
    // Guards against a pattern that matches nothing, which would let the loop below pass without
    // checking a link.
    ASSERT_GT(links.size(), 50u);

    const std::set<std::string> files = bookFiles();
    for (const auto& [from, link] : links) {
        SCOPED_TRACE(from + " links to " + link);
        const auto [file, name] = target(link, from);
        EXPECT_TRUE(files.count(file)) << "no such file in the book";
        if (!name.empty()) {
            // For a file without anchors, operator[] adds an empty set, so the count is 0 and the
            // link fails.
            EXPECT_TRUE(anchors[file].count(name)) << "no such anchor";
        }
    }
}
