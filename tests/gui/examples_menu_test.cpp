// File > Open Example as a newcomer meets it: the README's examples with their lines,
// each opening as Load opens the file, and the caption that says how to start.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <wx/menu.h>

#include "sim/StageCaptions.h"
#include "tests/gui/GuiWorld.h"

using namespace gui;

namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each "## name.def" heading of the README and the first sentence under it, backquotes left out.
std::vector<std::pair<std::string, std::string>> ReadmeExamples() {
    const std::string readme = FileBytes(CORVANE_EXAMPLES_DIR "/README.md");
    std::vector<std::pair<std::string, std::string>> out;
    const std::regex heading(R"(## ([A-Za-z0-9_-]+\.def)\n\n((?:[^\n]+\n)+))");
    for (std::sregex_iterator it(readme.begin(), readme.end(), heading), end; it != end; ++it) {
        std::string paragraph = std::regex_replace((*it)[2].str(), std::regex("\n(?!$)"), " ");
        paragraph = std::regex_replace(paragraph, std::regex("[`\n]"), "");
        std::smatch sentence;
        std::regex_search(paragraph, sentence, std::regex(R"(^.*?\.(?= |$))"));
        out.emplace_back((*it)[1].str(), sentence.str());
    }
    return out;
}

std::string HintText() {
    StageCaptions captions;
    ComputeStageCaptions(Sim(), captions);
    return std::string(captions.hint.text());
}

}  // namespace

TEST(ExamplesMenu, ListsTheReadmeExamplesAndOpensEachAsLoadWould) {
    ResetState();
    LoadProgram("");
    EXPECT_EQ(HintText(), "No program yet: File > Open Example, or type one on the Editor page and Parse");

    const auto expected = ReadmeExamples();
    ASSERT_GE(expected.size(), 8u);
    wxMenuBar* bar = Frame().GetMenuBar();
    for (size_t i = 0; i < expected.size(); ++i) {
        const int id = ids::ExampleFirst + int(i);
        wxMenuItem* item = bar->FindItem(id);
        ASSERT_NE(item, nullptr) << expected[i].first;
        EXPECT_EQ(std::string(item->GetItemLabelText().utf8_str()), expected[i].first + " - " + expected[i].second);
        Menu(id);
        Pump(50);
        // What Load makes of the same file.
        ViewState view;
        Simulator fresh(view);
        ASSERT_EQ(fresh.LoadProgramFile(CORVANE_EXAMPLES_DIR "/" + expected[i].first), Simulator::Load::Ready);
        EXPECT_EQ(Sim().DefinitionText(), fresh.DefinitionText()) << expected[i].first;
        EXPECT_EQ(HintText(), "") << expected[i].first;
    }
    EXPECT_EQ(bar->FindItem(ids::ExampleFirst + int(expected.size())), nullptr);
    // The submenu sits in the File menu, under Load.
    const int submenu = bar->GetMenu(0)->FindItem("Open Example");
    ASSERT_NE(submenu, wxNOT_FOUND);
    EXPECT_NE(bar->GetMenu(0)->FindItem(submenu)->GetSubMenu(), nullptr);
}
