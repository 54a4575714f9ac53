// corvane-run --png draws with the colours and options of the settings file in its folder.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <wx/image.h>

#include "tests/gui/GuiWorld.h"

namespace fs = std::filesystem;

TEST(PngPicture, UsesTheSettingsFileOfTheWorkingFolder) {
    gui::Frame();  // registers the image handlers
    const fs::path run = CORVANE_RUN_PATH;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    const fs::path folder = fs::temp_directory_path() / ("corvane-pngpixels-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "prog.def") << "addi $1, $0, 5\nData:\n";
    // Runs the program from inside the folder, since the working folder decides which settings
    // file applies. A failed run or load is recorded here, and the caller's IsOk check then stops
    // the test.
    const auto picture = [&](const std::string& name) {
        const std::string command =
            "cd '" + folder.string() + "' && '" + run.string() + "' --png " + name + " prog.def > /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        wxImage image;
        EXPECT_TRUE(image.LoadFile(wxString((folder / name).string()), wxBITMAP_TYPE_PNG));
        return image;
    };

    wxImage plain = picture("plain.png");
    ASSERT_TRUE(plain.IsOk());
    EXPECT_EQ(plain.GetWidth(), 1150);
    EXPECT_EQ(plain.GetHeight(), 870);
    EXPECT_EQ(plain.GetRed(3, 3), 255) << "default background white";

    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the next process starts.
    std::ofstream(folder / Settings::FileName) << "backgroundcolour: 20, 40, 60, 255;\n";
    wxImage tinted = picture("tinted.png");
    ASSERT_TRUE(tinted.IsOk());
    EXPECT_EQ((Pixel{tinted.GetRed(3, 3), tinted.GetGreen(3, 3), tinted.GetBlue(3, 3)}), (Pixel{20, 40, 60}));
    // The opposite corner, equally far in: 1150 - 4 = 1146 and 870 - 4 = 866.
    EXPECT_EQ((Pixel{tinted.GetRed(1146, 866), tinted.GetGreen(1146, 866), tinted.GetBlue(1146, 866)}),
              (Pixel{20, 40, 60}));
    fs::remove_all(folder);
}
