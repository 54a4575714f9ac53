// The window in a folder whose settings files and help book are not files at all: it starts
// with the defaults instead of waiting for ever on a FIFO or reading /dev/zero without end.
#include <sys/stat.h>

#include <filesystem>

#include "tests/gui/GuiWorld.h"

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
    frame->Show();
    Pump(100);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(frame->helpBookFound());
    EXPECT_NE(frame->settings().loadProblem().find("it is not a regular file"), std::string::npos)
        << frame->settings().loadProblem();
    EXPECT_EQ(frame->settings().GetColour(setting::Stage1Colour), (Rgba{255, 0, 0, 255})) << "the default colours";
    frame->Destroy();
    Pump(50);
    EXPECT_TRUE(fs::is_fifo(odd / "corvane.conf")) << "a FIFO is never replaced by a settings file";
    fs::remove_all(odd);
}
