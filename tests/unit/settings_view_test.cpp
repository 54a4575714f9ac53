// The view preferences file beside corvane.conf.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "settings/ViewSettings.h"

namespace {

ViewSettings readText(const std::string& text, bool captions = true, bool diagram = false) {
    ViewSettings view("/nonexistent/corvane-view.conf");
    view.showCaptions = captions;
    view.showDiagram = diagram;
    std::istringstream in(text);
    view.Read(in);
    return view;
}

}  // namespace

TEST(ViewSettings, EntriesAreReadLikeTheSettingsFile) {
    struct Case {
        const char* text;
        bool captions, diagram;
        const char* why;
    };
    const Case cases[] = {
        {"", true, false, "defaults"},
        {"showstagecaptions: 0;\nshowpipelinediagram: 1;\n", false, true, "the file as written"},
        {"ShowStageCaptions:0;SHOWPIPELINEDIAGRAM : 1 ;", false, true, "case and spacing do not matter"},
        {"showstagecaptions: 2; showpipelinediagram: 1;", true, true, "a value other than 0 or 1 is skipped"},
        {"showstagecaptions: -1; showpipelinediagram: 1;", true, true, "no sign"},
        {"showstagecaptions 0; showpipelinediagram: 1;", true, true, "a missing colon skips the entry"},
        {"showpopups: 0; showstagecaptions: 0;", false, false, "keys of corvane.conf are not ours"},
        {"showstagecaptions: 0; showstagecaptions: 1;", true, false, "the later entry wins"},
        {"showstagecaptions: 01;", true, false, "one digit only"},
        {"showstagecaptions: 0", false, false, "the last semicolon may be missing"},
        {"\xff\xfe;showpipelinediagram: 1;", true, true, "bytes that are no key"},
    };
    for (const Case& c : cases) {
        const ViewSettings view = readText(c.text);
        EXPECT_EQ(view.showCaptions, c.captions) << c.why;
        EXPECT_EQ(view.showDiagram, c.diagram) << c.why;
    }
}

TEST(ViewSettings, SavedFileIsReadBackAndCorvaneConfIsUntouched) {
    unittest::TempFolder dir("corvane-view-test");
    const auto path = dir.path() / ViewSettings::FileName;
    {
        ViewSettings view(path.string());
        EXPECT_TRUE(view.showCaptions);
        EXPECT_FALSE(view.showDiagram);
        view.showCaptions = false;
        view.showDiagram = true;
        ASSERT_TRUE(view.Save());
    }
    EXPECT_EQ(dir.Read(path), "showstagecaptions: 0;\nshowpipelinediagram: 1;\n");
    ViewSettings again(path.string());
    EXPECT_FALSE(again.showCaptions);
    EXPECT_TRUE(again.showDiagram);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "corvane.conf"));

    // A failed save says why and leaves the folder as it was.
    std::filesystem::create_directory(dir.path() / "taken");
    ViewSettings blocked((dir.path() / "taken").string());
    std::string reason;
    EXPECT_FALSE(blocked.Save(&reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "taken"));
}

TEST(ViewSettings, LongInputIsReadInOnePass) {
    std::string text(1 << 20, 'a');
    text += "; showpipelinediagram: 1;";
    EXPECT_TRUE(readText(text).showDiagram);
}
