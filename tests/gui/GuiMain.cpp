// Hosts the real main window in this process: a bare wx application, the
// frame built as the program builds it, then the GoogleTest suite.
#include <GL/freeglut.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/notebook.h>

#include "settings/ViewSettings.h"
#include "tests/gui/GuiWorld.h"
#include "ui/MyApp.h"
#include "ui/ViewControls.h"

namespace fs = std::filesystem;

// GoogleTest uses this to print pixels when a comparison fails. It must stay in Pixel's own
// namespace to be found there.
std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

namespace {

class TestApp : public wxApp {
public:
    // Opens no window and only reports success. The frame is built later by gui::Frame(), and Pump
    // takes the place of the application's main loop, which is not run.
    bool OnInit() override { return true; }
};

// Null until the first call of gui::Frame(). The toolkit frees the window after Destroy() in main,
// so nothing should delete it directly.
MyFrame* theFrame = nullptr;
std::string settingsAtStart;

// Turns a toolkit assertion into a test failure and lets the run go on, where a dialog would wait
// for a user.
void FailOnAssert(const wxString& file, int line, const wxString&, const wxString& condition, const wxString& message) {
    ADD_FAILURE() << "wx assertion at " << file << ":" << line << ": " << condition << " " << message;
}

}  // namespace

namespace gui {

void Pump(int ms) {
    // The loop tests the time at its end, so even Pump(0) handles events once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < end);
}

MyFrame& Frame() {
    if (!theFrame) {
        // Must come before the constructor, which writes the settings file.
        EXPECT_FALSE(std::filesystem::exists(Settings::FileName)) << "the working folder should start empty";
        theFrame = new MyFrame("Corvane", wxPoint(50, 50), wxSize(450, 340));
        settingsAtStart = SettingsText();
        theFrame->Show(true);
        // There is no window manager to maximise it; give it a screen's size instead.
        theFrame->SetSize(0, 0, 1600, 1000);
        wxTheApp->SetTopWindow(theFrame);
        theFrame->AfterShow();
        // Waits for the first paint, but for no more than about 200 × 10 ms = 2 seconds.
        for (int i = 0; i < 200 && !theFrame->drawingCanvas()->drawn(); ++i) Pump(10);
        // The tests read the drawing at the fixed scale; a pane this large would show it fitted.
        theFrame->drawingCanvas()->ZoomTo(1.0);
    }
    return *theFrame;
}

const std::string& SettingsAtStart() {
    // Makes sure the frame exists, as building it fills the string.
    Frame();
    return settingsAtStart;
}

Simulator& Sim() { return Frame().simulation(); }
ViewState& DrawingView() { return Frame().view; }
MyDatalist& List(int key) { return Frame().stateList(key); }

void Menu(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(&Frame());
    // The handler runs inside this call, so a test can check its effect on the next line.
    Frame().ProcessWindowEvent(event);
}

void Button(int id) {
    wxWindow* button = Frame().FindWindow(id);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    // An id with no window of its own goes to the frame, with a null event object.
    if (button)
        button->ProcessWindowEvent(event);
    else
        Frame().ProcessWindowEvent(event);
}

void LoadProgram(const std::string& text) {
    MyFrame& f = Frame();
    f.programEditor()->SetValue(wxString::FromUTF8(text));
    // The simulator gets the text directly; filling the editor above only makes the window show
    // the same program.
    Sim().Parse(text, f.GridWords());
    f.drawingCanvas()->Render();
    f.RefreshLists(true);
}

void ResetState() {
    MyFrame& f = Frame();
    DrawingView().options.showInstructionsInFields = true;
    DrawingView().options.showControlLines = true;
    DrawingView().options.showPcLines = true;
    DrawingView().options.showPopups = true;
    DrawingView().options.boldDataLines = true;
    DrawingView().options.highlightSingleInstruction = true;
    f.ShowLeftPanel(true, false);
    List(ids::InstructionList).SelectRow(0);
    Menu(ids::FormatDecimal);
    Menu(ids::LayoutSimple);
    f.drawingCanvas()->ForgetLastItem();
    // The diagram in its own window, as the tests of the window look at it; the docked pane's own tests dock it.
    if (f.viewControl() && f.viewControl()->settings().diagramDocked) {
        f.viewControl()->ShowDiagram(false);
        f.viewControl()->DockDiagram(false);
    }
}

namespace {
std::string FileText(const char* name) {
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

std::string SettingsText() { return FileText(Settings::FileName); }
std::string ViewFileText() { return FileText(ViewSettings::FileName); }
ViewControls& View() { return *Frame().viewControl(); }

bool SettingsHas(const std::string& line) {
    std::istringstream in(SettingsText());
    for (std::string l; std::getline(in, l);)
        if (l == line) return true;
    return false;
}

Pixel Picture::At(double worldX, double worldY) const {
    // The fixed scale is 4.6 pixels per unit across and 5 up, so world point (10, 20) is pixel
    // (46, 100). It holds only at the zoom of 1.0 set in Frame().
    const int x = int(worldX * 4.6), y = int(worldY * 5);
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    // Rows are stored from the bottom up, like world y, so no flip is needed. Each pixel takes
    // three bytes.
    const unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

bool Picture::Near(double worldX, double worldY, Pixel colour, int radius, int tolerance) const {
    const int cx = int(worldX * 4.6), cy = int(worldY * 5);
    // Searches a square, 5 by 5 pixels for radius 2, and skips what lies outside the picture. The
    // tolerance applies to each colour channel separately.
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            const unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
            if (std::abs(p[0] - colour.r) <= tolerance && std::abs(p[1] - colour.g) <= tolerance &&
                std::abs(p[2] - colour.b) <= tolerance)
                return true;
        }
    return false;
}

Picture Capture() {
    Picture picture;
    MyGLCanvas& canvas = *Frame().drawingCanvas();
    EXPECT_TRUE(canvas.Capture(picture.rgb)) << "the canvas could not draw";
    picture.width = canvas.clientWidth();
    picture.height = canvas.clientHeight();
    return picture;
}

StandardErrorCapture::StandardErrorCapture()
    : path((fs::temp_directory_path() / ("corvane-stderr-" + std::to_string(getpid()))).string()) {
    // Text buffered earlier must go to the old stream before descriptor 2 is switched. Working on
    // the descriptor also catches what C libraries write. The path depends only on the process id,
    // so keep one capture alive at a time.
    std::fflush(stderr);
    saved = ::dup(2);
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 2);
    ::close(file);
}

StandardErrorCapture::~StandardErrorCapture() {
    // Flushed before the descriptor is restored, or the last captured text would land on the
    // terminal.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::error_code ignored;
    fs::remove(path, ignored);
}

std::string StandardErrorCapture::Text() const {
    std::fflush(stderr);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Component* Find(ComponentKind kind, const std::string& label) {
    // An empty label matches any name. The component still belongs to the simulator, and the
    // result is null when none fits.
    for (const auto& c : Sim().components())
        if (c->typeCode() == typeCodeOf(kind) && (label.empty() || c->name == label)) return c;
    return nullptr;
}

}  // namespace gui

int main(int argc, char** argv) {
    // Runs first so that GoogleTest removes its own flags from argv before wxWidgets and GLUT read
    // it.
    testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "The GUI tests need an X display (scripts/test starts Xvfb).\n");
        return 1;
    }

    // A fresh working folder: no settings file, the help book beside it.
    const fs::path work = fs::temp_directory_path() / ("corvane-gui-" + std::to_string(getpid()));
    fs::create_directories(work);
    std::error_code ignored;
    fs::copy_file(CORVANE_HELP_BOOK, work / "Corvane.htb", fs::copy_options::overwrite_existing, ignored);
    // The settings file has a relative name, so the folder must change before any frame is built.
    fs::current_path(work);

    // Must precede wxEntryStart, which would otherwise create an application object of its own.
    // wxEntryCleanup deletes this one.
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "wxWidgets could not start\n");
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    glutInit(&argc, argv);

    const int status = RUN_ALL_TESTS();

    if (theFrame) theFrame->Destroy();
    // Destroy() only schedules the deletion of a top-level window; pumping lets it happen before
    // the toolkit shuts down.
    gui::Pump(50);
    wxEntryCleanup();
    // Leaves the working folder before it is removed.
    fs::current_path(fs::temp_directory_path());
    std::error_code ignored2;
    fs::remove_all(work, ignored2);
    return status;
}
