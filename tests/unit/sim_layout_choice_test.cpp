// The layout kept across corvane.conf and corvane-view.conf.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"
#include "sim/LayoutChoice.h"

namespace {

// Gives a layout as a word, so that a failed comparison reads as pipelined against hazard. The
// switch has no default: a value outside the four cases falls through to the question mark.
std::string name(LayoutKind kind) {
    switch (kind) {
    case LayoutKind::Simple: return "simple";
    case LayoutKind::Pipelined: return "pipelined";
    case LayoutKind::Forwarding: return "forwarding";
    case LayoutKind::Hazard: return "hazard";
    }
    return "?";
}

// Parses the text from memory through Read, so a case needs no file on disk. The empty text stands
// for the case without a file.
Settings settingsOf(const std::string& text) {
    Settings settings("/nonexistent/corvane.conf");
    std::istringstream in(text);
    settings.Read(in);
    return settings;
}

ViewSettings viewOf(const std::string& text) {
    ViewSettings view("/nonexistent/corvane-view.conf");
    std::istringstream in(text);
    view.Read(in);
    return view;
}

constexpr LayoutKind Every[] = {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard};

}  // namespace

TEST(LayoutChoice, TheTwoFilesChooseTogetherAndCorvaneConfWins) {
    struct Case {
        const char* settings;
        const char* view;
        LayoutKind chosen;
        const char* why;
    };
    // Each text sets one of the three flags and clears the other two. None names the hazard
    // layout, which is told by the forwarding flag together with hazardlayout in the other file.
    const char* simple = "showsimplelayout: 1; showpipelinelayout: 0; showforwardinglayout: 0;";
    const char* pipelined = "showsimplelayout: 0; showpipelinelayout: 1; showforwardinglayout: 0;";
    const char* forwarding = "showsimplelayout: 0; showpipelinelayout: 0; showforwardinglayout: 1;";
    // The record counts just beside the forwarding flag: forwarding with hazardlayout 1 gives
    // Hazard, while simple with the same record stays Simple. With simple and forwarding both set,
    // simple decides, and the record changes nothing.
    const Case cases[] = {
        {"", "", LayoutKind::Simple, "no files"},
        {simple, "", LayoutKind::Simple, "simple alone"},
        {pipelined, "", LayoutKind::Pipelined, "pipelined alone"},
        {forwarding, "", LayoutKind::Forwarding, "data forwarding without the record"},
        {forwarding, "hazardlayout: 0;", LayoutKind::Forwarding, "data forwarding with the record cleared"},
        {forwarding, "hazardlayout: 1;", LayoutKind::Hazard, "data forwarding with the record"},
        {forwarding, "HazardLayout : 1", LayoutKind::Hazard, "the record read like every view entry"},
        {pipelined, "hazardlayout: 1;", LayoutKind::Pipelined, "a stale record beside pipelined"},
        {simple, "hazardlayout: 1;", LayoutKind::Simple, "a stale record beside simple"},
        {"showsimplelayout: 1; showforwardinglayout: 1;", "hazardlayout: 1;", LayoutKind::Simple,
         "two layouts set: the first, as the window always took it"},
        {forwarding, "hazardlayout: 2;", LayoutKind::Forwarding, "a malformed record is no record"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(name(ChosenLayout(settingsOf(c.settings), viewOf(c.view))), name(c.chosen)) << c.why;
}

TEST(LayoutChoice, ARecordedChoiceIsChosenAgainFromTheSavedFiles) {
    struct Case {
        LayoutKind kind;
        bool simple, pipelined, forwarding, record;
    };
    // The booleans are the flags and the record expected after saving. Forwarding and Hazard
    // differ in the record alone. Hazard has to stay the last row, because the check after the
    // loops reads the file that the final round leaves.
    const Case cases[] = {
        {LayoutKind::Simple, true, false, false, false},
        {LayoutKind::Pipelined, false, true, false, false},
        {LayoutKind::Forwarding, false, false, true, false},
        {LayoutKind::Hazard, false, false, true, true},
    };
    unittest::TempFolder dir("corvane-layout-test");
    const std::string settingsPath = (dir.path() / Settings::FileName).string();
    const std::string viewPath = (dir.path() / ViewSettings::FileName).string();
    // From every layout to every other, the record set or cleared as the new choice asks.
    for (LayoutKind from : Every) {
        for (const Case& c : cases) {
            const std::string why = name(from) + " to " + name(c.kind);
            Settings settings(settingsPath);
            ViewSettings view(viewPath);
            // Puts the earlier layout in place first, so that the call under test starts from a
            // known record. That call must return whether the record changed: Hazard to Simple
            // gives true, Simple to Pipelined leaves it cleared and gives false.
            RecordLayout(from, settings, view);
            const bool before = view.hazardLayout;
            EXPECT_EQ(RecordLayout(c.kind, settings, view), before != c.record) << why << ": whether the view changed";
            ASSERT_TRUE(settings.Save()) << why;
            ASSERT_TRUE(view.Save()) << why;

            const std::string text = dir.Read(settingsPath);
            // The count of line ends is the same after each of the sixteen changes, so recording a
            // layout may neither add nor drop a line. A new line in the saved settings needs a new
            // number here.
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 27) << why;
            // Fresh objects built from the paths show what was saved; the ones above would hold
            // the right values even if Save had written nothing.
            const Settings settingsAgain(settingsPath);
            const ViewSettings viewAgain(viewPath);
            EXPECT_EQ(settingsAgain.GetBool(setting::ShowSimpleLayout), c.simple) << why;
            EXPECT_EQ(settingsAgain.GetBool(setting::ShowPipelineLayout), c.pipelined) << why;
            EXPECT_EQ(settingsAgain.GetBool(setting::ShowForwardingLayout), c.forwarding) << why;
            EXPECT_EQ(viewAgain.hazardLayout, c.record) << why;
            EXPECT_EQ(name(ChosenLayout(settingsAgain, viewAgain)), name(c.kind)) << why;
        }
    }
    EXPECT_NE(dir.Read(viewPath).find("\nhazardlayout: 1;\n"), std::string::npos) << "the record as written";
}
