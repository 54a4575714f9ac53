// The help's walk-throughs quote the runner: what a page shows of the pipeline diagram is what
// the diagram of that example says, line for line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Diagram.h"
#include "cli/Output.h"
#include "sim/Simulator.h"

namespace {

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The order matters. Tags go first, so that a < made from &lt; is not taken for the start of one.
// &amp; goes last, so that &amp;lt; ends as the text &lt; and is not decoded twice.
std::string unescaped(std::string text) {
    text = std::regex_replace(text, std::regex("<[^>]+>"), "");
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [entity, c] : entities) text = std::regex_replace(text, std::regex(entity), c);
    return text;
}

// Returns the blocks in page order, which the test relies on when it picks them by index. The lazy
// match ends each block at its own closing tag.
std::vector<std::string> preBlocks(const std::string& page) {
    const std::string html = read(std::string(CORVANE_SOURCE_DIR) + "/help/" + page);
    std::vector<std::string> blocks;
    const std::regex pre(R"(<pre>([\s\S]*?)</pre>)");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), pre); it != std::sregex_iterator(); ++it)
        blocks.push_back(unescaped((*it)[1]));
    return blocks;
}

std::string diagram(const char* example, LayoutKind kind, uint64_t steps) {
    Simulator sim;
    sim.SetLayout(kind);
    EXPECT_EQ(sim.LoadProgramFile(std::string(CORVANE_SOURCE_DIR) + "/examples/" + example), Simulator::Load::Ready);
    std::FILE* file = std::tmpfile();
    {
        // Output writes to the file's descriptor, so its text has to be flushed before the file is
        // rewound and read back through the stream.
        Output out(fileno(file));
        EXPECT_TRUE(WriteDiagram(sim, steps, false, out) && out.Flush());
    }
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return text;
}

// Keeps only lines that begin with exactly two spaces and "cycle ", and gives each its line break
// back, since getline removes it.
std::string markLines(const std::string& text) {
    std::string lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("  cycle ", 0) == 0) lines += line + "\n";
    return lines;
}

// The block's lines between a heading ("Pipelined:") and the next empty line.
std::string section(const std::string& block, const std::string& heading) {
    const size_t start = block.find(heading + "\n");
    if (start == std::string::npos) return "";
    const size_t end = block.find("\n\n", start);
    // Skips the heading and its line break, and keeps the break that ends the last line. With
    // "Pipelined:" at 0 the text starts at 11.
    return block.substr(start + heading.size() + 1,
                        end == std::string::npos ? std::string::npos : end + 1 - start - heading.size() - 1);
}

}  // namespace

TEST(HelpWalkThrough, TheHazardPageQuotesTheDiagramsOfItsExample) {
    const std::vector<std::string> blocks = preBlocks("hazard-detection.htm");
    ASSERT_GE(blocks.size(), 2u);
    // The added line break completes the block's last line, so that a section running to the end
    // of the block compares equal to markLines, which ends every line with one.
    const std::string marks = blocks[0] + "\n";
    EXPECT_EQ(section(marks, "Pipelined:"), markLines(diagram("hazards.def", LayoutKind::Pipelined, 13)));
    EXPECT_EQ(section(marks, "Data Forwarding:"), markLines(diagram("hazards.def", LayoutKind::Forwarding, 13)));
    EXPECT_EQ(blocks[1] + "\n", diagram("hazards.def", LayoutKind::Hazard, 13));
}
