// What an installed Corvane takes from its share folder: the help book when
// the working folder has none, the examples folder for the first Load, and
// the theme icons, which must be the window icons' own pictures.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/modalhook.h>

#include "tests/gui/GuiWorld.h"
#include "ui/EditorPage.h"
#include "ui/Icons.h"
#include "ui/InstalledFiles.h"

namespace fs = std::filesystem;
using namespace gui;

namespace {

// A working folder and an installed share folder, filled as each case asks.
struct Folders {
    // The process id keeps runs side by side out of each other's folders. root has to stay the
    // first member, because the two below are initialised from it in the order of declaration.
    fs::path root = fs::temp_directory_path() / ("corvane-installed-" + std::to_string(::getpid()));
    fs::path working = root / "work";
    fs::path installed = root / "share" / "corvane";
    Folders() {
        // Clears what an earlier process with the same id may have left, so each case starts with
        // two empty folders.
        fs::remove_all(root);
        fs::create_directories(working);
        fs::create_directories(installed);
    }
    ~Folders() {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    static void Touch(const fs::path& file) {
        // Creates the parent first, so names such as "sub/deep.def" or "examples/count-loop.def"
        // need no preparation by the caller. All files get the same small text, as the cases
        // compare only the folders and names returned.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "NOP\nData:\n";
    }
};

wxString Str(const fs::path& p) { return wxString::FromUTF8(p.string()); }

}  // namespace

TEST(InstalledFiles, HelpBookComesFromTheWorkingFolderFirstThenTheInstalledOne) {
    struct Case {
        bool workingBook, installedFolder, installedBook;
        bool expectInstalled;
        const char* why;
    };
    // Only the second row expects the installed book: it takes an installed folder that holds the
    // book and a working folder that does not. The others expect the bare file name, which is
    // relative to the working folder.
    const Case cases[] = {
        {true, true, true, false, "the working folder's own book wins"},
        {false, true, true, true, "an installed program without a book of its own"},
        {false, true, false, false, "nothing installed: the bare name, so the help library reports it as always"},
        {false, false, false, false, "a build tree has no installed folder"},
        {true, false, false, false, "a build tree with the book beside it"},
    };
    for (const Case& c : cases) {
        Folders f;
        if (c.workingBook) Folders::Touch(f.working / "Corvane.htb");
        if (c.installedBook) Folders::Touch(f.installed / "Corvane.htb");
        // An empty string stands for a program without an installed folder.
        const wxString got = HelpBookFile(Str(f.working), c.installedFolder ? Str(f.installed) : wxString());
        EXPECT_EQ(got, c.expectInstalled ? Str(f.installed / "Corvane.htb") : wxString("Corvane.htb")) << c.why;
    }
}

TEST(InstalledFiles, FirstLoadOpensTheExamplesOnlyWhenTheWorkingFolderHasNoDefinitionFile) {
    struct Case {
        const char* workingFile;  // nullptr: the working folder is empty
        bool installedExamples;
        bool expectExamples;
        const char* why;
    };
    const Case cases[] = {
        {nullptr, true, true, "a fresh per-user folder"},
        {"mine.def", true, false, "the user's own programs come first"},
        {"notes.txt", true, true, "only .def files count"},
        {"sub/deep.def", true, true, "only the folder itself counts"},
        {nullptr, false, false, "no examples folder found at all"},
    };
    for (const Case& c : cases) {
        Folders f;
        if (c.workingFile) Folders::Touch(f.working / c.workingFile);
        if (c.installedExamples) Folders::Touch(f.installed / "examples" / "count-loop.def");
        const wxString got = FirstLoadFolder(Str(f.working), Str(f.installed / "examples"));
        EXPECT_EQ(fs::path(got.utf8_string()), c.expectExamples ? f.installed / "examples" : fs::path()) << c.why;
    }
}

TEST(InstalledFiles, OnlyTheFirstLoadDialogIsSentToTheExamples) {
    Folders f;
    Folders::Touch(f.installed / "examples" / "count-loop.def");
    LoadFolderChoice first(Str(f.installed / "examples"));
    EXPECT_EQ(fs::path(first.Next(Str(f.working)).utf8_string()), f.installed / "examples");
    EXPECT_EQ(first.Next(Str(f.working)), "") << "later dialogs open where the toolkit left off";

    LoadFolderChoice mine(Str(f.installed / "examples"));
    Folders::Touch(f.working / "mine.def");
    EXPECT_EQ(mine.Next(Str(f.working)), "") << "a working folder with programs keeps them in view";
}

// The real File > Load dialog of a window started in a folder without programs (the
// tests' working folder starts empty): a build tree has nothing installed, so it opens
// at the source tree's examples, where File > Open Example finds them too.
TEST(InstalledFiles, TheWindowsFirstLoadDialogOpensAtTheExamples) {
    MyFrame& frame = Frame();
    frame.editor().chooseDefinitionFile = nullptr;
    // Sees the real dialog as it opens, through the toolkit's own seam for modal dialogs.
    struct Watch : wxModalDialogHook {
        wxString shown;
        bool found = false;
        int Enter(wxDialog* dialog) override {
            if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
                found = true;
                shown = files->GetDirectory();
                return wxID_CANCEL;
            }
            return wxID_NONE;
        }
        void Exit(wxDialog*) override {}
    } watch;
    watch.Register();
    Menu(ids::LoadInstructions);
    watch.Unregister();
    ASSERT_TRUE(watch.found) << "no file dialog opened";
    EXPECT_EQ(fs::weakly_canonical(fs::path(watch.shown.utf8_string())), fs::weakly_canonical(CORVANE_EXAMPLES_DIR));
}

TEST(InstalledFiles, ThemeIconsAreTheWindowIconsPictures) {
    // wxImage takes ownership of the handler, and the check keeps a second one from being added
    // when PNG is already known.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    // A lambda that returns a value cannot use ASSERT, so a failed load is only noted here and the
    // callers check the image they get.
    auto load = [](int size) {
        wxImage image;
        const std::string file = std::string(CORVANE_ICON_FOLDER) + "/" + std::to_string(size) + "x" +
                                 std::to_string(size) + "/apps/corvane.png";
        EXPECT_TRUE(image.LoadFile(file, wxBITMAP_TYPE_PNG)) << file;
        return image;
    };
    // IconImages lists the first design at 48, 32, 24 and 16 in slots 0, 2, 4, 6.
    const int windowSizes[] = {48, 32, 24, 16};
    for (int i = 0; i < 4; ++i) {
        const wxImage file = load(windowSizes[i]);
        const wxImage& window = IconImages()[2 * i];
        ASSERT_TRUE(file.IsOk());
        // Fatal, because the loops below use the file's width and height to read pixels from both
        // images.
        ASSERT_EQ(file.GetSize(), window.GetSize()) << windowSizes[i];
        ASSERT_TRUE(file.HasAlpha()) << windowSizes[i];
        // Counts each differing pixel once. Colour matters only where the window icon is not fully
        // transparent, since an invisible pixel may hold any colour.
        int differing = 0;
        for (int y = 0; y < file.GetHeight(); ++y)
            for (int x = 0; x < file.GetWidth(); ++x)
                differing += file.GetAlpha(x, y) != window.GetAlpha(x, y) ||
                             (window.GetAlpha(x, y) > 0 && (file.GetRed(x, y) != window.GetRed(x, y) ||
                                                            file.GetGreen(x, y) != window.GetGreen(x, y) ||
                                                            file.GetBlue(x, y) != window.GetBlue(x, y)));
        EXPECT_EQ(differing, 0) << "the " << windowSizes[i] << " px theme icon differs from the window icon";
    }
    // The larger sizes are the same drawing, scaled: a 256 px icon shrunk to 48
    // is close to the 48 px window icon.
    for (int size : {64, 128, 256}) {
        const wxImage big = load(size);
        ASSERT_EQ(big.GetWidth(), size);
        EXPECT_EQ(big.GetAlpha(0, 0), 0) << "transparent corner at " << size;
        const wxImage shrunk = big.Scale(48, 48, wxIMAGE_QUALITY_BOX_AVERAGE);
        const wxImage& window = IconImages()[0];
        // Sums for each pixel the difference in alpha, plus that in green where the window icon is
        // more than half opaque, so edge pixels do not weigh in with colours that barely show.
        long total = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                total +=
                    std::abs(int(shrunk.GetAlpha(x, y)) - int(window.GetAlpha(x, y))) +
                    std::abs(int(shrunk.GetGreen(x, y)) - int(window.GetGreen(x, y))) * (window.GetAlpha(x, y) > 128);
        // The sum is divided by the 2304 pixels in whole numbers, so it must stay below 46080:
        // 46079 gives 19 and passes, 46080 gives 20 and fails.
        EXPECT_LT(total / (48 * 48), 20) << "the " << size << " px icon is another picture";
    }
}
