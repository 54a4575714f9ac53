// The window in a folder whose settings files and help book are not files at all: it starts
// with the defaults instead of waiting for ever on a FIFO or reading /dev/zero without end,
// and the help viewer is only given a regular file of a sensible size.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/gui/GuiWorld.h"
#include "ui/InstalledFiles.h"

using namespace gui;

TEST(MainWindowOddFiles, StartsWhenItsFilesArePipesOrDevices) {
    namespace fs = std::filesystem;
    const fs::path home = fs::current_path();
    const fs::path odd = home / "odd-files";
    fs::create_directories(odd);
    ::mkfifo((odd / "corvane.conf").c_str(), 0644);
    fs::create_symlink("/dev/zero", odd / "corvane-view.conf");
    ::mkfifo((odd / "Corvane.htb").c_str(), 0644);
    fs::current_path(odd);
    auto* frame = new MyFrame("Corvane", wxPoint(50, 50), wxSize(450, 340));
    fs::current_path(home);
    // The window names what it could not read in a message box; a modal one would wait for ever here.
    std::vector<wxString> told;
    frame->showMessage = [&told](const wxString& text) { told.push_back(text); };
    frame->Show();
    Pump(100);
    EXPECT_TRUE(frame->IsShown());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].Find("corvane.conf could not be read (it is not a regular file)"), wxNOT_FOUND) << told[0];
    EXPECT_NE(told[0].Find("corvane-view.conf could not be read (it is not a regular file)"), wxNOT_FOUND) << told[0];
    EXPECT_FALSE(frame->helpBookFound());
    EXPECT_NE(frame->settings().loadReason().find("it is not a regular file"), std::string::npos)
        << frame->settings().loadReason();
    EXPECT_EQ(frame->settings().GetColour(setting::Stage1Colour), (Rgba{255, 0, 0, 255})) << "the default colours";
    frame->Destroy();
    Pump(50);
    EXPECT_TRUE(fs::is_fifo(odd / "corvane.conf")) << "a FIFO is never replaced by a settings file";
    fs::remove_all(odd);
}

TEST(MainWindowOddFiles, AHelpBookThatIsNoFileGivesWayToTheInstalledOne) {
    namespace fs = std::filesystem;
    const fs::path root = fs::current_path() / "odd-help";
    const fs::path working = root / "work", installed = root / "share";
    fs::create_directories(working);
    fs::create_directories(installed);
    std::ofstream(installed / "Corvane.htb") << "a book";
    const wxString installedBook = wxString::FromUTF8((installed / "Corvane.htb").string());
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a file of 100 MiB");
        const fs::path book = working / "Corvane.htb";
        fs::remove(book);
        if (fifo) {
            ::mkfifo(book.c_str(), 0644);
        } else {
            std::ofstream(book).close();
            fs::resize_file(book, 100 << 20);
        }
        EXPECT_FALSE(UsableHelpBook(wxString::FromUTF8(book.string())));
        EXPECT_EQ(HelpBookFile(wxString::FromUTF8(working.string()), wxString::FromUTF8(installed.string())),
                  installedBook);
    }
    fs::remove_all(root);
}
