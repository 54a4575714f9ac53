// Save Picture never holds up the window: to a FIFO whose reader sleeps the window still opens
// a menu at a click, a reader that never reads is ended with Cancel or by the stall limit; and
// a PNG is written from the Editor tab too, where the canvas is out of sight.
#include <fcntl.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <wx/image.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include "tests/gui/GuiWorld.h"
#include "ui/FileWrites.h"

using namespace gui;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Centre of a GTK widget on the screen, or wxDefaultPosition while it is not shown.
wxPoint ScreenCentre(GtkWidget* widget) {
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window || !gtk_widget_get_mapped(widget)) return wxDefaultPosition;
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    GtkAllocation box;
    gtk_widget_get_allocation(widget, &box);
    return {x + box.x + box.width / 2, y + box.y + box.height / 2};
}

// A reader of a FIFO that takes what comes after a delay, or never: then it lets go after
// the delay, so that a window held up would come back and the test end.
class FifoReader {
public:
    FifoReader(const fs::path& fifo, int sleepMilliseconds, bool reads)
        : fd(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), reads(reads) {
        // A pipe of one page: any picture is more than it holds.
        ::fcntl(fd, F_SETPIPE_SZ, 4096);
        thread = std::thread([this, sleepMilliseconds, reads] {
            const auto wake = Clock::now() + std::chrono::milliseconds(sleepMilliseconds);
            while (Clock::now() < wake && !stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!reads) {
                ::close(fd);
                return;
            }
            if (stop) return;
            char chunk[65536];
            const auto end = Clock::now() + std::chrono::seconds(10);
            while (Clock::now() < end) {
                const ssize_t n = ::read(fd, chunk, sizeof chunk);
                if (n > 0) bytes.append(chunk, size_t(n));
                if (n == 0) break;  // the writer has closed
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            done = true;
        });
    }
    ~FifoReader() {
        stop = true;
        thread.join();
        if (reads) ::close(fd);
    }
    const int fd;
    const bool reads;
    std::atomic<bool> stop{false}, done{false};
    std::string bytes;

private:
    std::thread thread;
};

class PictureSave : public ::testing::Test {
protected:
    MyFrame& f = Frame();
    wxUIActionSimulator input;
    std::vector<wxString> messages;
    const fs::path folder = fs::current_path() / "pictures";
    const fs::path fifo = folder / "slow.png";

    void SetUp() override {
        ResetState();
        fs::create_directories(folder);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        f.Raise();
        f.showMessage = [this](const wxString& text) { messages.push_back(text); };
        f.choosePictureFile = [this] { return wxString::FromUTF8(fifo.string()); };
        Pump(100);
    }
    void TearDown() override {
        for (int i = 0; i < 100 && f.fileWrites().pending() > 0; ++i) Pump(20);
        f.fileWrites().stallMilliseconds = FileWrites::StallSeconds * 1000;
        f.showMessage = nullptr;
        f.choosePictureFile = nullptr;
        fs::remove_all(folder);
        Pump(50);
    }

    // File > Save Picture; how long the window was held up by it.
    Clock::duration SavePicture() {
        const auto start = Clock::now();
        Menu(ids::SavePicture);
        return Clock::now() - start;
    }

    // Opens the File menu with a click on its title; whether it opened within a second.
    bool FileMenuOpensAtAClick() {
        wxMenu* file = f.GetMenuBar()->GetMenu(0);
        const wxPoint title = ScreenCentre(file->m_owner);
        if (title == wxDefaultPosition) return false;
        input.MouseMove(title);
        Pump(30);
        const auto clicked = Clock::now();
        input.MouseClick();
        bool open = false;
        while (!open && Clock::now() - clicked < std::chrono::seconds(1)) {
            Pump(10);
            open = ScreenCentre(file->FindItem(ids::LoadInstructions)->GetMenuItem()) != wxDefaultPosition;
        }
        input.Char(WXK_ESCAPE);
        Pump(100);
        return open;
    }

    bool PumpUntil(const std::function<bool()>& condition, int ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (!condition() && Clock::now() < end) Pump(10);
        return condition();
    }
};

}  // namespace

TEST_F(PictureSave, ToAFifoWhoseReaderSleepsTheWindowStillAnswers) {
    FifoReader reader(fifo, 3000, true);
    ASSERT_GE(reader.fd, 0);
    EXPECT_LT(SavePicture(), std::chrono::seconds(1)) << "Save Picture held up the window";
    EXPECT_TRUE(FileMenuOpensAtAClick()) << "the File menu did not open within a second of the click";
    ASSERT_EQ(f.fileWrites().pending(), 1u);
    wxWindow* progress = f.fileWrites().progressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->IsShown());

    // Once the reader reads, it gets the whole picture and nothing is told.
    EXPECT_TRUE(PumpUntil([&] { return reader.done.load(); }, 8000));
    EXPECT_TRUE(PumpUntil([&] { return f.fileWrites().pending() == 0; }, 1000));
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_GT(reader.bytes.size(), 4096u) << "more than the pipe holds";
    EXPECT_EQ(reader.bytes.substr(0, 4), "\x89PNG");
    const fs::path copy = folder / "copy.png";
    std::ofstream(copy, std::ios::binary) << reader.bytes;
    wxImage image;
    EXPECT_TRUE(image.LoadFile(wxString::FromUTF8(copy.string()), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(image.GetWidth(), f.drawingCanvas()->viewZoom().Width());
}

TEST_F(PictureSave, AReaderThatNeverReadsEndsWithCancelOrTheStallLimit) {
    {
        FifoReader reader(fifo, 6000, false);
        EXPECT_LT(SavePicture(), std::chrono::seconds(1)) << "Save Picture held up the window";
        ASSERT_EQ(f.fileWrites().pending(), 1u);
        wxWindow* progress = f.fileWrites().progressWindow();
        ASSERT_NE(progress, nullptr);
        Pump(200);
        wxWindow* cancel = progress->FindWindow(wxID_CANCEL);
        ASSERT_NE(cancel, nullptr);
        input.MouseMove(cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2);
        Pump(50);
        input.MouseClick();
        EXPECT_TRUE(PumpUntil([&] { return f.fileWrites().pending() == 0; }, 1000)) << "Cancel did not end the write";
        EXPECT_TRUE(messages.empty()) << "a cancel the user chose is not told: " << messages.front();
    }
    {
        FifoReader reader(fifo, 6000, false);
        f.fileWrites().stallMilliseconds = 500;
        EXPECT_LT(SavePicture(), std::chrono::seconds(1));
        EXPECT_TRUE(FileMenuOpensAtAClick());
        EXPECT_TRUE(PumpUntil([&] { return !messages.empty(); }, 2000));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "The picture was not saved: it is a pipe or device that took nothing for 1 second");
        EXPECT_EQ(f.fileWrites().pending(), 0u);
    }
}

// The canvas cannot draw on a page out of sight; the picture is drawn all the same, at the zoom.
TEST_F(PictureSave, APngIsWrittenFromTheEditorTab) {
    auto* book = dynamic_cast<wxNotebook*>(f.FindWindow("notebook"));
    ASSERT_NE(book, nullptr);
    Menu(ids::LayoutPipelined);
    Menu(ids::ZoomIn);
    Button(ids::Step);
    // The Editor tab, chosen with the mouse.
    wxRect tab;
    for (int x = 0; x < book->GetSize().x && tab.IsEmpty(); x += 4) {
        long flags = 0;
        if (book->HitTest(wxPoint(x, 10), &flags) == 1) tab = wxRect(x + 10, 10, 1, 1);
    }
    ASSERT_FALSE(tab.IsEmpty()) << "no Editor tab found";
    input.MouseMove(book->ClientToScreen(tab.GetPosition()));
    Pump(50);
    input.MouseClick();
    Pump(200);
    ASSERT_EQ(book->GetSelection(), 1) << "the click did not open the Editor tab";

    const fs::path png = folder / "editor.png";
    f.choosePictureFile = [&] { return wxString::FromUTF8(png.string()); };
    SavePicture();
    EXPECT_TRUE(messages.empty()) << messages.front();
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(png.string()), wxBITMAP_TYPE_PNG));
    EXPECT_NEAR(image.GetWidth(), f.drawingCanvas()->viewZoom().Width(), 1);
    // Drawn as the runner draws it, with the captions on the drawing instead of in a strip above it.
    EXPECT_NEAR(image.GetHeight(), std::ceil(ViewZoom::PixelsHigh * f.drawingCanvas()->viewZoom().zoom), 1);
    // The drawing itself, not an empty picture: its dark lines are there.
    long dark = 0;
    for (int y = 0; y < image.GetHeight(); y += 2)
        for (int x = 0; x < image.GetWidth(); x += 2) dark += image.GetRed(x, y) < 60 && image.GetGreen(x, y) < 60;
    EXPECT_GT(dark, 1000) << "the picture is empty";
    book->SetSelection(0);
    Menu(ids::ZoomActual);
    Pump(100);
}
