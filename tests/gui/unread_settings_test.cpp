// Settings files the window found but could not read whole (over 64 KiB, or writable but not
// readable) are left byte for byte as they are: at start-up, when the view changes (the
// Pipeline Diagram opened with the mouse) and when a setting changes (Ctrl+B), until the user
// agrees to replace them; then the next save writes the current settings.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/uiaction.h>

#include "settings/ViewSettings.h"
#include "tests/gui/GuiWorld.h"
#include "ui/DiagramPane.h"
#include "ui/DiagramWindow.h"
#include "ui/ViewControls.h"

using namespace gui;
namespace fs = std::filesystem;

namespace {

// The file's bytes, whatever its permission bits (which are put back).
std::string Bytes(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return "(missing)";
    ::chmod(file.c_str(), 0600);
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ::chmod(file.c_str(), st.st_mode & 07777);
    return text.str();
}

size_t Lines(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

void ClickOn(wxUIActionSimulator& input, wxWindow* window) {
    ASSERT_NE(window, nullptr);
    input.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
    Pump(60);
    input.MouseClick();
    Pump(300);
}

void PressCtrl(wxUIActionSimulator& input, MyFrame& frame, char key) {
    frame.Raise();
    frame.SetFocus();
    Pump(60);
    input.Char(key, wxMOD_CONTROL);
    Pump(200);
}

// Both files made by make in a fresh folder; the window started there, the diagram opened
// and the number format changed with real input, the question answered No, then Yes in a
// second window.
void LeftAsTheyAreUntilTheUserAgrees(const char* kind, void (*make)(const fs::path&)) {
    const fs::path folder = fs::current_path() / "unread-settings";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path conf = folder / Settings::FileName, view = folder / ViewSettings::FileName;
    make(conf);
    make(view);
    const std::string confBefore = Bytes(conf), viewBefore = Bytes(view);
    const auto unchanged = [&] { return Bytes(conf) == confBefore && Bytes(view) == viewBefore; };
    wxUIActionSimulator input;
    std::vector<wxString> questions;
    {
        FrameIn second(folder);
        MyFrame& f = *second.frame;
        f.askReplaceUnreadFile = [&](const wxString& text) {
            questions.push_back(text);
            return wxID_NO;
        };
        Pump(100);
        EXPECT_TRUE(unchanged()) << "written over at start-up";
        ASSERT_EQ(second.messages.size(), 1u);
        const wxString& told = second.messages[0];
        EXPECT_NE(told.Find(wxString("corvane.conf could not be read (") + kind), wxNOT_FOUND) << told;
        EXPECT_NE(told.Find("Corvane starts with the default settings and leaves the file as it is until you agree "
                            "to replace it."),
                  wxNOT_FOUND)
            << told;
        EXPECT_NE(told.Find("corvane-view.conf could not be read ("), wxNOT_FOUND) << told;
        EXPECT_NE(told.Find("Corvane leaves the file as it is until you agree to replace it."), wxNOT_FOUND) << told;
        EXPECT_TRUE(questions.empty()) << "asked with nothing changed";

        // A view change: the Pipeline Diagram opened with the mouse.
        ClickOn(input, f.FindWindow(ids::DiagramButton));
        // Docked under the drawing, as it opens at first, or in its window.
        EXPECT_TRUE(f.viewControl()->window()->IsShown() || f.viewControl()->pane()->IsShownOnScreen())
            << "the click did not open the diagram";
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].Find("corvane-view.conf when it started and has left it as it is. Replace it with the "
                                    "current view preferences?"),
                  wxNOT_FOUND)
            << questions[0];
        EXPECT_TRUE(unchanged()) << "written over at a view change";

        // A setting change: Ctrl+B, the binary format.
        PressCtrl(input, f, 'b');
        EXPECT_EQ(f.view.options.numberFormat, NumberFormat::Binary) << "Ctrl+B did not reach the window";
        ASSERT_EQ(questions.size(), 2u);
        EXPECT_NE(questions[1].Find("corvane.conf when it started and has left it as it is. Replace it with the "
                                    "current settings?"),
                  wxNOT_FOUND)
            << questions[1];
        EXPECT_TRUE(unchanged()) << "written over at a setting change";

        // Declined once, not asked again.
        PressCtrl(input, f, 'h');
        f.viewControl()->ShowDiagram(false);
        Pump(50);
        EXPECT_EQ(questions.size(), 2u);
        EXPECT_TRUE(unchanged());
    }
    EXPECT_TRUE(unchanged()) << "written over as the window closed";

    // With the user's word the files take the current settings.
    questions.clear();
    {
        FrameIn third(folder);
        MyFrame& f = *third.frame;
        f.askReplaceUnreadFile = [&](const wxString& text) {
            questions.push_back(text);
            return wxID_YES;
        };
        Pump(100);
        PressCtrl(input, f, 'b');
        ASSERT_EQ(questions.size(), 1u);
        const std::string written = Bytes(conf);
        EXPECT_EQ(Lines(written), 27u) << written;
        EXPECT_NE(written.find("binaryformat: 1;\n"), std::string::npos) << written;
        ClickOn(input, f.FindWindow(ids::DiagramButton));
        EXPECT_EQ(questions.size(), 2u);
        EXPECT_NE(Bytes(view).find("showpipelinediagram: 1;\n"), std::string::npos) << Bytes(view);
        // Agreed once, the later saves need no question.
        PressCtrl(input, f, 'd');
        EXPECT_EQ(questions.size(), 2u);
        EXPECT_NE(Bytes(conf).find("decimalformat: 1;\n"), std::string::npos);
        f.viewControl()->ShowDiagram(false);
    }
    fs::remove_all(folder);
}

}  // namespace

TEST(UnreadSettings, FilesOver64KiBAreLeftAsTheyAre) {
    LeftAsTheyAreUntilTheUserAgrees("it holds 100005 bytes, more than the 65536 a settings file may have",
                                    [](const fs::path& file) {
                                        std::string text;
                                        for (int i = 0; i < 6667; ++i) text += "showpopups: 0;\n";
                                        std::ofstream(file, std::ios::binary) << text;
                                    });
}

TEST(UnreadSettings, FilesThatCanBeWrittenButNotReadAreLeftAsTheyAre) {
    // Permission bits do not stop the superuser: then the test runs as nobody, in a process of its own.
    if (::geteuid() == 0) {
        char self[4096] = {};
        ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
        // A copy nobody may run: the build may lie in a folder only its owner can enter.
        const fs::path place = fs::temp_directory_path() / ("corvane-unread-" + std::to_string(::getpid()));
        fs::create_directory(place);
        fs::permissions(place, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        const fs::path copy = place / "corvane_gui_tests";
        fs::copy_file(self, copy);
        const fs::path log = place / "output.txt";
        const std::string command = "setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp '" +
                                    copy.string() +
                                    "' --gtest_filter=UnreadSettings.FilesThatCanBeWrittenButNotReadAreLeftAsTheyAre "
                                    ">'" +
                                    log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        std::stringstream output;
        output << in.rdbuf();
        fs::remove_all(place);
        EXPECT_EQ(status, 0) << output.str();
        EXPECT_NE(output.str().find("[  PASSED  ] 1 test."), std::string::npos) << output.str();
        return;
    }
    LeftAsTheyAreUntilTheUserAgrees("Permission denied", [](const fs::path& file) {
        std::ofstream(file, std::ios::binary) << "showpopups: 0;\ntextpercent: 200;\n";
        ::chmod(file.c_str(), 0200);
    });
}
