// The view preferences file beside corvane.conf.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "settings/ViewSettings.h"

namespace {

// Builds preferences from text alone. The two flags are set before Read, so a flag whose entry is
// missing or skipped comes back with the value passed in here. The tables below rely on that: an
// expected value equal to the starting one means that the entry changed nothing.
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
    // Where the captions entry is malformed, a good diagram entry follows it. Captions must stay
    // true while the diagram turns true, which shows that a skipped entry ends at its semicolon
    // and reading goes on behind it.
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
    // The same path serves the writer and the later reader. The inner block ends the first
    // object's life before the second is built, so the values can reach the second one through the
    // file alone.
    const auto path = dir.path() / ViewSettings::FileName;
    {
        ViewSettings view(path.string());
        EXPECT_TRUE(view.showCaptions);
        EXPECT_FALSE(view.showDiagram);
        view.showCaptions = false;
        view.showDiagram = true;
        ASSERT_TRUE(view.Save());
    }
    // The first four entries take 22 + 24 + 16 + 18 = 80 bytes, so the comparison stops exactly
    // after the zoom line. Entries added behind it do not disturb this test; one put before it, or
    // a longer default value, does.
    EXPECT_EQ(dir.Read(path).substr(0, 80),
              "showstagecaptions: 0;\nshowpipelinediagram: 1;\nfittowindow: 0;\nzoompercent: 100;\n");
    ViewSettings again(path.string());
    EXPECT_FALSE(again.showCaptions);
    EXPECT_TRUE(again.showDiagram);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "corvane.conf"));

    // A failed save says why and leaves the folder as it was.
    std::filesystem::create_directory(dir.path() / "taken");
    // A folder stands where the file should go, so Save cannot put a file there. It must return
    // false, fill in the reason and leave the folder standing.
    ViewSettings blocked((dir.path() / "taken").string());
    std::string reason;
    EXPECT_FALSE(blocked.Save(&reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "taken"));
}

TEST(ViewSettings, LongInputIsReadInOnePass) {
    // 1 << 20 is 1,048,576 letters with neither colon nor semicolon: one huge malformed entry,
    // ended by the semicolon appended next. That is 16 times the 65536 bytes a settings file may
    // have, a limit that Read on a stream does not apply.
    std::string text(1 << 20, 'a');
    text += "; showpipelinediagram: 1;";
    EXPECT_TRUE(readText(text).showDiagram);
}

TEST(ViewSettings, TheZoomIsKeptBesideTheOtherEntries) {
    struct Case {
        const char* text;
        bool fit;
        int zoom;
        const char* why;
    };
    // Two rules meet here. A well-formed number is brought into 25 to 400, so 5 gives 25, and 26
    // digits, more than a 64-bit integer can hold, still give 400. A malformed one is skipped: -5
    // leaves the default 100 and does not become 25.
    const Case cases[] = {
        {"fittowindow: 1;\nzoompercent: 150;\n", true, 150, "both entries"},
        {"zoompercent: 9999;", false, 400, "past the largest zoom it is brought into range"},
        {"zoompercent: 99999999999999999999999999;", false, 400, "however many digits"},
        {"zoompercent: 5;", false, 25, "and below the smallest"},
        {"zoompercent: -5; fittowindow: 2;", false, 100, "no sign; fit is 0 or 1"},
        {"zoompercent: 12x; zoompercent 300;", false, 100, "malformed entries are skipped"},
        {"ZoomPercent : 175 ;showstagecaptions: 0;", false, 175, "case and spacing do not matter"},
    };
    for (const Case& c : cases) {
        const ViewSettings view = readText(c.text);
        EXPECT_EQ(view.fitToWindow, c.fit) << c.why;
        EXPECT_EQ(view.zoomPercent, c.zoom) << c.why;
    }
    ViewSettings view = readText("fittowindow: 1; zoompercent: 250; showpipelinediagram: 1;");
    // Both flags start as false here, the opposite of what the first object holds, so finding them
    // true proves that Text wrote them and Read took them from it.
    const ViewSettings again = readText(view.Text(), false, false);
    EXPECT_TRUE(again.fitToWindow && again.zoomPercent == 250 && again.showDiagram && again.showCaptions)
        << view.Text();
}

TEST(ViewSettings, LectureEntriesAreReadAndWrittenBack) {
    struct Case {
        const char* text;
        int textPercent, playTenths, diagramX, diagramZoom;
        const char* why;
    };
    // 160 lies 10 from 150 and 40 from 200, so it becomes 150. The play speed is not snapped but
    // held within 5 to 200. A minus sign is accepted for diagramx, so a negative position is a
    // real one and must stay distinct from Unplaced.
    const Case cases[] = {
        {"", 100, 20, ViewSettings::Unplaced, 100, "defaults"},
        {"textpercent: 200; playtenthspersecond: 5; diagramx: 640; diagramzoompercent: 150;", 200, 5, 640, 150,
         "as written"},
        {"textpercent: 160;", 150, 20, ViewSettings::Unplaced, 100, "a text size snaps to the nearest offered one"},
        {"textpercent: 999; playtenthspersecond: 1;", 200, 5, ViewSettings::Unplaced, 100,
         "out of range is brought into range"},
        {"playtenthspersecond: 100000000;", 100, 200, ViewSettings::Unplaced, 100, "however large"},
        {"diagramx: -300;", 100, 20, -300, 100, "a window may stand left of the first screen"},
        {"textpercent: -150; diagramzoompercent: 2x;", 100, 20, ViewSettings::Unplaced, 100,
         "no sign where none is allowed; malformed entries are skipped"},
    };
    for (const Case& c : cases) {
        const ViewSettings view = readText(c.text);
        EXPECT_EQ(view.textPercent, c.textPercent) << c.why;
        EXPECT_EQ(view.playTenths, c.playTenths) << c.why;
        EXPECT_EQ(view.diagramX, c.diagramX) << c.why;
        EXPECT_EQ(view.diagramZoomPercent, c.diagramZoom) << c.why;
    }
    ViewSettings view = readText(
        "textpercent: 150; playtenthspersecond: 200; diagramx: -20; diagramy: 30; "
        "diagramwidth: 700; diagramheight: 400; zoomchosen: 1; diagramzoompercent: 200;");
    const ViewSettings again = readText(view.Text());
    // Equal texts show that writing and reading settle after one round, but an entry lost in both
    // would go unnoticed. The check of the single values after this one catches that.
    EXPECT_EQ(again.Text(), view.Text());
    EXPECT_TRUE(again.textPercent == 150 && again.playTenths == 200 && again.diagramX == -20 && again.diagramY == 30 &&
                again.diagramWidth == 700 && again.diagramHeight == 400 && again.zoomChosen &&
                again.diagramZoomPercent == 200)
        << view.Text();
}

TEST(ViewSettings, WireWidthIsOneOfTheOfferedWidths) {
    struct Case {
        const char* text;
        int percent;
    };
    // Numbers go to the nearest of 100, 150 and 200: 170 is 20 from 150 and 30 from 200, while 180
    // is the other way round. The last row has two letters O in place of zeros, so it is malformed
    // and the default stays.
    const Case cases[] = {{"", 100},
                          {"wirewidthpercent: 200;", 200},
                          {"WireWidthPercent: 150 ;", 150},
                          {"wirewidthpercent: 170;", 150},
                          {"wirewidthpercent: 180;", 200},
                          {"wirewidthpercent: 99999;", 200},
                          {"wirewidthpercent: 0;", 100},
                          {"wirewidthpercent: -200;", 100},
                          {"wirewidthpercent: 2OO;", 100}};
    for (const Case& c : cases) EXPECT_EQ(readText(c.text).wirePercent, c.percent) << c.text;
    const ViewSettings thick = readText("wirewidthpercent: 200;");
    EXPECT_NE(thick.Text().find("wirewidthpercent: 200;\n"), std::string::npos) << thick.Text();
    EXPECT_EQ(readText(thick.Text()).wirePercent, 200);
}

// Bit k for the k-th kind of practice question; all twelve unless the file says otherwise.
TEST(ViewSettings, PracticeKindsAreASetOfTwelveBits) {
    struct Case {
        const char* text;
        int kinds;
    };
    // 4095 is 2^12 - 1, all twelve bits set. 4 keeps bit 2 alone, and 0 is a valid empty set, not
    // a missing entry. 4096 has just bit 12, outside the set, and gives all twelve kinds; masking
    // it would have given none.
    const Case cases[] = {{"", 4095},
                          {"practicekinds: 4;", 4},
                          {"PracticeKinds : 0 ;", 0},
                          {"practicekinds: 4096;", 4095},
                          {"practicekinds: 99999999;", 4095},
                          {"practicekinds: -1;", 4095},
                          {"practicekinds: x;", 4095}};
    for (const Case& c : cases) EXPECT_EQ(readText(c.text).practiceKinds, c.kinds) << c.text;
    // 2049 is 2048 + 1, the highest bit (11) and the lowest (0), so a round trip that dropped
    // either end of the set would show.
    const ViewSettings some = readText("practicekinds: 2049;");
    EXPECT_NE(some.Text().find("practicekinds: 2049;\n"), std::string::npos) << some.Text();
    EXPECT_EQ(readText(some.Text()).practiceKinds, 2049);
}
