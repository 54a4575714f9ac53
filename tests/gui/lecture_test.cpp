// Controls for teaching from the drawing, driven with real mouse, wheel and key
// events: Back, presentation keys, Step instruction, Run to end, zoom and fit,
// the picture file and a display scaled by 2.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/button.h>
#include <wx/image.h>
#include <wx/scrolwin.h>
#include <wx/uiaction.h>

#include "settings/ViewSettings.h"
#include "tests/LoopProgram.h"
#include "tests/gui/GuiWorld.h"

using namespace gui;

namespace {

// Everything the simulator page shows: every row of the three lists with its
// colour, and the drawing's pixels.
struct PageView {
    std::vector<std::string> rows;
    std::vector<unsigned char> pixels;
    friend bool operator==(const PageView&, const PageView&) = default;
};

// Expectations are used here because a fatal ASSERT needs a function returning void. If the
// capture fails, the failure is recorded and the view is still returned.
PageView Shown() {
    PageView view;
    for (int key : {ids::InstructionList, ids::RegisterList, ids::DataList}) {
        MyDatalist& list = List(key);
        for (long row = 0; row < list.rows; ++row) {
            const Rgba c = list.RowColour(row);
            // Text and colour are joined into one string per row, so a mere change of highlight
            // makes two views unequal and a failed comparison prints the row that differs.
            view.rows.push_back((list.RowText(row, 0) + " " + list.RowText(row, 1)).utf8_string() + " " +
                                std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
        }
    }
    EXPECT_TRUE(Frame().drawingCanvas()->Capture(view.pixels));
    return view;
}

// Fixture for tests that drive the shared main frame. Each test starts from the reset state at
// actual zoom, with messages collected instead of displayed.
class Lecture : public ::testing::Test {
protected:
    MyFrame& f = Frame();
    wxUIActionSimulator input;
    wxRect oldRect;
    std::vector<wxString> messages;

    void SetUp() override {
        ResetState();
        // Kept because some tests resize the frame, and later tests use the same one.
        oldRect = f.GetRect();
        f.Raise();
        // The lambda holds a pointer to this fixture, which lives for one test only, so TearDown
        // has to clear it.
        f.showMessage = [this](const wxString& text) { messages.push_back(text); };
        // Zoom tests count their steps from here: five ZoomIn commands after this are expected to
        // give exactly 2.0.
        Menu(ids::ZoomActual);
        Pump(100);
    }
    // GoogleTest runs this after a failed ASSERT in the test body too, so the frame is put back
    // either way.
    void TearDown() override {
        Menu(ids::ZoomActual);
        f.SetSize(oldRect);
        f.showMessage = nullptr;
        f.choosePictureFile = nullptr;
        Pump(100);
    }

    // Clicks the middle of the button with the real pointer. The ASSERT leaves only this helper,
    // so the calling test goes on after a missing button.
    void ClickButton(int id) {
        wxWindow* button = f.FindWindow(id);
        ASSERT_NE(button, nullptr);
        input.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        // The move is handled before the press is sent, so the click arrives with the pointer
        // already over the button.
        Pump(60);
        input.MouseClick();
        Pump(150);
    }
    // The character goes to the window that has the keyboard focus, so a caller sets the focus
    // first.
    void Key(int code) {
        input.Char(code);
        Pump(120);
    }
    // The canvas pixel (y down) at a world point, at the current zoom.
    wxPoint CanvasPixel(double worldX, double worldY) const {
        const double z = f.drawingCanvas()->viewZoom().zoom;
        // At zoom 1 a world unit is 4.6 pixels wide and 5 high, and world y grows upwards. At zoom
        // 2 with a canvas 1000 high, world (101, 40) becomes pixel (929, 600).
        return {int(worldX * 4.6 * z), int(f.drawingCanvas()->clientHeight() - worldY * 5.0 * z)};
    }
    // Scrolls the drawing pane so the world point is in view, and returns it on the screen.
    wxPoint Reveal(double worldX, double worldY) {
        const wxPoint at = CanvasPixel(worldX, worldY);
        const wxSize room = f.drawingScroller()->GetClientSize();
        // Centres the point where the scroll range allows, in units of 5 pixels: x 1400 in a pane
        // 1000 wide gives (1400 - 500) / 5 = 180. The lower bound of 0 matters because wxWidgets
        // reads -1 as "leave this direction alone".
        f.drawingScroller()->Scroll(std::max(0, (at.x - room.x / 2) / 5), std::max(0, (at.y - room.y / 2) / 5));
        // Scrolling moves the canvas within its pane, so the screen position is taken only once
        // that has been processed.
        Pump(150);
        return f.drawingCanvas()->ClientToScreen(at);
    }
};

// Finds an extreme component, not the one with the largest width: with true the one whose right
// edge reaches furthest, with false the one with the lowest y. Returns null if nothing qualifies.
Component* Widest(bool byRight) {
    Component* best = nullptr;
    for (const auto& c : Sim().components()) {
        // Nodes and components without a box have no body whose pixels a test could look at.
        if (c->kind == ComponentKind::Node || c->boxWidth() <= 0) continue;
        // The comparison is strict, so the first of equals is kept. By right edge, x 200 with
        // width 30 (230) beats x 210 with width 10 (220).
        if (!best || (byRight ? c->x + c->boxWidth() > best->x + best->boxWidth() : c->y < best->y)) best = c;
    }
    return best;
}

}  // namespace

TEST_F(Lecture, BackRestoresExactlyWhatOneStepFewerShowed) {
    struct Case {
        LayoutKind layout;
        int layoutItem;
        int steps;
        int selectedRow;
    };
    // Each layout gets its own step count and selected row, so Back is tried at different depths
    // and with different instructions highlighted.
    const Case cases[] = {{LayoutKind::Pipelined, ids::LayoutPipelined, 7, 2},
                          {LayoutKind::Forwarding, ids::LayoutForwarding, 12, 1},
                          {LayoutKind::Hazard, ids::LayoutHazard, 11, 1},
                          {LayoutKind::Simple, ids::LayoutSimple, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        Menu(c.layoutItem);
        LoadProgram(LoopProgram);
        // The row is chosen before the rebuild, which keeps the selection, so both runs are shown
        // with the same instruction selected.
        List(ids::InstructionList).SelectRow(c.selectedRow);
        f.RefreshLists(true);
        Button(ids::Reset);
        // Builds the reference from a clean run: for 7 steps, 6 are made and recorded, then the
        // seventh is made and taken back.
        for (int i = 0; i < c.steps - 1; ++i) Button(ids::Step);
        const PageView fresh = Shown();
        Button(ids::Step);
        // Without this check a step that changed nothing visible would let the comparison after
        // Back pass without proving anything.
        ASSERT_FALSE(Shown() == fresh) << "a step should change what is shown";

        ClickButton(ids::Back);
        EXPECT_EQ(Sim().stepsSinceReset(), uint64_t(c.steps - 1));
        const PageView back = Shown();
        // Rows are compared with EXPECT_EQ so a failure prints them. The pixels below go through
        // EXPECT_TRUE, which keeps a whole image out of the log.
        EXPECT_EQ(back.rows, fresh.rows) << "the lists after Back differ from a run of one step fewer";
        EXPECT_TRUE(back.pixels == fresh.pixels) << "the drawing after Back differs from a run of one step fewer";
    }
    // Back as far as the reset, and no further.
    Button(ids::Reset);
    // One step leaves exactly one to take back; after it the count is 0 and the button must be
    // disabled.
    Button(ids::Step);
    ClickButton(ids::Back);
    EXPECT_EQ(Sim().stepsSinceReset(), 0u);
    EXPECT_FALSE(f.FindWindow(ids::Back)->IsEnabled());
}

TEST_F(Lecture, PresentationKeysStepBackAndResetFromTheCanvasAndThePage) {
    LoadProgram(LoopProgram);
    Button(ids::Reset);
    struct Case {
        int key;
        // The total since the reset, not the change made by this key.
        int stepsAfter;
    };
    // Applied in order, from 0 steps.
    const Case cases[] = {{WXK_PAGEDOWN, 1}, {WXK_RIGHT, 2}, {WXK_PAGEDOWN, 3}, {WXK_PAGEUP, 2},
                          {WXK_LEFT, 1},     {WXK_RIGHT, 2}, {WXK_HOME, 0}};
    // Keys go to the window under the pointer when there is no window manager.
    input.MouseMove(f.GetScreenRect().GetPosition() + wxPoint(100, 10));
    Pump(50);
    // The instruction list too: the highlight has the teacher click its rows.
    for (wxWindow* focus : {static_cast<wxWindow*>(f.drawingCanvas()), f.FindWindow(ids::Step),
                            static_cast<wxWindow*>(&List(ids::InstructionList))}) {
        SCOPED_TRACE(focus->GetName());
        focus->SetFocus();
        Pump(100);
        // The last key, Home, returns the count to 0, so the same table can start afresh for the
        // next focused window.
        for (const Case& c : cases) {
            Key(c.key);
            EXPECT_EQ(Sim().stepsSinceReset(), uint64_t(c.stepsAfter)) << "after key " << c.key;
        }
    }
}

TEST_F(Lecture, StepInstructionIsSevenStepsOnTheSingleCycleLayout) {
    LoadProgram(LoopProgram);
    Button(ids::Reset);
    for (int instruction = 1; instruction <= 3; ++instruction) {
        ClickButton(ids::StepInstruction);
        // Checked after every click, because a final total of 21 could also come from unequal
        // instructions.
        ASSERT_EQ(Sim().stepsSinceReset(), uint64_t(7 * instruction));
    }
    const PageView byInstruction = Shown();
    Button(ids::Reset);
    // Three instructions of 7 steps each, made singly, must end in the same lists and the same
    // drawing.
    for (int i = 0; i < 21; ++i) Button(ids::Step);
    EXPECT_TRUE(Shown() == byInstruction);

    Menu(ids::LayoutPipelined);
    Pump(100);
    EXPECT_FALSE(f.FindWindow(ids::StepInstruction)->IsEnabled());
}

TEST_F(Lecture, RunToEndFinishesTheExamples) {
    struct Case {
        const char* file;
        int layoutItem;
        // Register number to the signed value its row must show at the end.
        std::map<int, int> registers;
    };
    const Case cases[] = {{"count-loop", ids::LayoutPipelined, {{1, 0}, {2, 5}}},
                          {"maximum", ids::LayoutSimple, {{1, -4}, {2, 9}, {3, 1}, {4, 9}}},
                          {"maximum", ids::LayoutForwarding, {{1, -4}, {2, 9}, {3, 1}, {4, 9}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Menu(c.layoutItem);
        f.LoadFile(wxString(CORVANE_SOURCE_DIR) + "/examples/" + c.file + ".def");
        ClickButton(ids::RunToEnd);
        // Rules out a run that stops almost at once; the register values are then checked on their
        // own.
        EXPECT_GT(Sim().stepsSinceReset(), 10u);
        for (const auto& [r, value] : c.registers)
            EXPECT_EQ(List(ids::RegisterList).RowText(r, 1), wxString::Format("%d", value)) << "$" << r;
        // The second click must leave this count unchanged, which shows that the end of the
        // program is recognised and not merely passed.
        const uint64_t steps = Sim().stepsSinceReset();
        ClickButton(ids::RunToEnd);
        EXPECT_EQ(Sim().stepsSinceReset(), steps) << "a finished program runs no further";
    }
    EXPECT_TRUE(messages.empty());

    // An endless loop: the branch at address 4 goes to 4 + 4 - 2 * 4 = 0, back to the addi.
    LoadProgram("addi $1, $1, 1\nbeq $0, $0, -2\n");
    Button(ids::Reset);
    ClickButton(ids::RunToEnd);
    // A program that does not end is stopped after exactly this many steps, and the user is told
    // once, with the limit in the text.
    EXPECT_EQ(Sim().stepsSinceReset(), 100000u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].Find("100,000"), wxNOT_FOUND) << messages[0];
}

TEST_F(Lecture, FitShowsTheWholeDrawingAtEveryWindowSize) {
    Menu(ids::LayoutPipelined);
    const Colour background = DrawingView().colours[ColourKey::Background];
    for (wxSize window : {wxSize(1280, 800), wxSize(1900, 1060)}) {
        SCOPED_TRACE(window.x);
        f.SetSize(0, 0, window.x, window.y);
        Pump(200);
        Menu(ids::ZoomFit);
        Pump(300);
        const MyGLCanvas& canvas = *f.drawingCanvas();
        // The full size of the pane, scroll bars included. The canvas can equal it in width only
        // when no vertical bar takes room.
        const wxSize room = f.drawingScroller()->GetSize();
        // The largest zoom that fits: one side of the drawing fills the pane.
        EXPECT_LE(canvas.viewZoom().Width(), room.x);
        EXPECT_LE(canvas.viewZoom().Height(), room.y);
        // Both sides being small enough would also hold for a tiny drawing, so one side must come
        // within 3 pixels of the pane.
        EXPECT_TRUE(canvas.viewZoom().Width() >= room.x - 3 || canvas.viewZoom().Height() >= room.y - 3);
        EXPECT_EQ(canvas.clientWidth(), room.x) << "no scroll bars while fitted";

        const Picture picture = Capture();
        // The rightmost and the lowest component are the first to be cut off if the zoom is too
        // large or the drawing is shifted.
        for (Component* c : {Widest(true), Widest(false)}) {
            ASSERT_NE(c, nullptr);
            // Inside the body, near its right or lower edge.
            const wxPoint at = CanvasPixel(c->x + c->boxWidth() - 1.5, c->y + 1.5);
            // Also guards the index below, which would otherwise read outside the picture.
            ASSERT_TRUE(at.x >= 0 && at.x < picture.width && at.y >= 0 && at.y < picture.height) << c->name;
            // Captured rows run from the bottom up while canvas y runs down, so the row is
            // flipped: in a picture 700 high, y 0 is row 699. Each pixel takes 3 bytes.
            const unsigned char* p = &picture.rgb[(size_t(picture.height - 1 - at.y) * picture.width + at.x) * 3];
            // Colour parts run from 0 to 1 and are scaled to bytes. The pixel counts as background
            // only if all three channels lie within 2 of it.
            EXPECT_FALSE(std::abs(p[0] - int(background.r * 255)) < 3 && std::abs(p[1] - int(background.g * 255)) < 3 &&
                         std::abs(p[2] - int(background.b * 255)) < 3)
                << c->name << " is not drawn";
        }
    }
    // The preference goes to its own file; corvane.conf keeps its 27 lines.
    std::ifstream view(ViewSettings::FileName);
    std::stringstream text;
    text << view.rdbuf();
    EXPECT_NE(text.str().find("fittowindow: 1;"), std::string::npos);
    const std::string settings = SettingsText();
    EXPECT_EQ(std::count(settings.begin(), settings.end(), '\n'), 27);
}

TEST_F(Lecture, AtZoomTwoTheMouseFindsTheComponentUnderIt) {
    for (int i = 0; i < 5; ++i) Menu(ids::ZoomIn);
    ASSERT_DOUBLE_EQ(f.drawingCanvas()->viewZoom().zoom, 2.0);
    LoadProgram(LoopProgram);
    Button(ids::Reset);
    Component* alu = Find(ComponentKind::ALU);
    ASSERT_NE(alu, nullptr);
    const double cx = alu->x + alu->boxWidth() / 2.0, cy = alu->y + alu->boxHeight() / 2.0;
    const wxPoint screen = Reveal(cx, cy);

    f.drawingCanvas()->ForgetLastItem();
    input.MouseMove(screen);
    Pump(150);
    input.MouseMove(screen + wxPoint(1, 1));
    Pump(150);
    // The way back from CanvasPixel: the real pointer position turned into world units, which must
    // land in the same component.
    const wxPoint world = f.drawingCanvas()->MouseToModel();
    EXPECT_EQ(Sim().ComponentAt(world.x, world.y), alu) << "the mouse at " << world.x << ", " << world.y;
    // The tip of the ALU covers the ALU on the screen.
    f.drawingCanvas()->ForgetLastItem();
    const TipRequest tip = f.drawingCanvas()->TipAt(world.x, world.y);
    ASSERT_TRUE(tip.open);
    EXPECT_TRUE(tip.bounds.Contains(screen)) << "tip at " << tip.bounds.x << ", " << tip.bounds.y;
    // Box width times 4.6 pixels per unit times the zoom of 2, with 2 pixels allowed for rounding.
    EXPECT_NEAR(tip.bounds.width, alu->boxWidth() * 4.6 * 2, 2);

    // A click steps, wherever it lands. (Away first, so the open tip closes.)
    DrawingView().options.showPopups = false;
    input.MouseMove(f.GetScreenRect().GetPosition() + wxPoint(100, 10));
    Pump(150);
    input.MouseMove(screen);
    Pump(60);
    input.MouseClick();
    Pump(200);
    // Exactly one: the pointer moves before the click must not count as steps.
    EXPECT_EQ(Sim().stepsSinceReset(), 1u);
    DrawingView().options.showPopups = true;
}

TEST_F(Lecture, CtrlWheelZoomsAroundThePointer) {
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool is not installed";
    // Only a drawing larger than its pane can scroll to keep the point under the pointer; a
    // maximised frame (under a window manager) would fit it whole at the first steps of zoom.
    const bool wasMaximised = f.IsMaximized();
    // Done before SetSize, so that the smaller size applies to a normal window.
    f.Maximize(false);
    f.SetSize(wxSize(1000, 750));
    Pump(200);
    Component* registers = Find(ComponentKind::Registers);
    ASSERT_NE(registers, nullptr);
    const double cx = registers->x + registers->boxWidth() / 2.0, cy = registers->y + registers->boxHeight() / 2.0;
    const wxPoint screen = Reveal(cx, cy);
    // A tip would open under the pointer and take the wheel.
    DrawingView().options.showPopups = false;
    input.MouseMove(screen);
    Pump(150);
    // X11 reports the wheel as buttons 4 (up) and 5 (down). Two steps in and one out must leave
    // the zoom above 1.
    for (const char* button : {"4", "4", "5"}) {
        const double before = f.drawingCanvas()->viewZoom().zoom;
        // Ctrl is pressed, the wheel turned and Ctrl released in one command, so the key is held
        // just for this wheel step.
        ASSERT_EQ(std::system((std::string("xdotool keydown ctrl click ") + button + " keyup ctrl").c_str()), 0);
        Pump(400);
        EXPECT_NE(f.drawingCanvas()->viewZoom().zoom, before) << "button " << button;
        const wxPoint world = f.drawingCanvas()->MouseToModel();
        // The pointer itself has not moved, so the drawing must have scrolled to keep the same
        // component beneath it.
        EXPECT_EQ(Sim().ComponentAt(world.x, world.y), registers) << "the pointer left the register file";
    }
    EXPECT_GT(f.drawingCanvas()->viewZoom().zoom, 1.0);
    EXPECT_EQ(Sim().stepsSinceReset(), 0u) << "the wheel stepped the processor";
    DrawingView().options.showPopups = true;
    if (wasMaximised) f.Maximize(true);
}

TEST_F(Lecture, SavePictureWritesPngSvgOrPdfOrSaysWhyNot) {
    const std::filesystem::path folder = std::filesystem::current_path();
    struct Case {
        std::string name;
        const char* expectedMessage;  // nullptr: saved
        std::string start;            // of a saved vector file
    };
    const Case cases[] = {{"drawing.png", nullptr, ""},
                          {"drawing.svg", nullptr, "<?xml"},
                          {"drawing.PDF", nullptr, "%PDF-"},
                          {"no-such-folder/drawing.png", "No such file or directory", ""},
                          {"no-such-folder/drawing.svg", "No such file or directory", ""},
                          {"drawing.bmp", "PNG, SVG or PDF", ""},
                          // Hidden files by their names alone: the ending is all there is.
                          {".png", nullptr, ""},
                          {".svg", nullptr, "<?xml"},
                          {".pdf", nullptr, "%PDF-"},
                          {"drawing", "PNG, SVG or PDF", ""},
                          {"sub.png/drawing", "PNG, SVG or PDF", ""}};
    Menu(ids::LayoutPipelined);
    // Away from actual size, so the PNG check below can tell a picture saved at the current zoom
    // from one saved at a fixed size.
    Menu(ids::ZoomIn);
    // One step brings up the caption "cycle 2" that the SVG check looks for.
    Button(ids::Step);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the count of one below belongs to this file alone.
        messages.clear();
        const std::string path = (folder / c.name).string();
        // Stands in for the file dialog. It refers to the path of this round, so the next round
        // must replace it before saving again.
        f.choosePictureFile = [&] { return wxString::FromUTF8(path); };
        Menu(ids::SavePicture);
        if (c.expectedMessage) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].Find(c.expectedMessage), wxNOT_FOUND) << messages[0];
            // A refused or failed save must not leave an empty or partial file behind.
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        EXPECT_TRUE(messages.empty());
        if (c.start.empty()) {
            // As on screen, at the zoom.
            wxImage image;
            ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
            EXPECT_EQ(image.GetWidth(), f.drawingCanvas()->viewZoom().Width());
            EXPECT_EQ(image.GetHeight(), f.drawingCanvas()->viewZoom().Height());
        } else {
            std::ifstream in(path, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(bytes.substr(0, c.start.size()), c.start);
            if (c.start == "<?xml") {
                // Labels and the captions shown on screen stay text.
                EXPECT_NE(bytes.find(">Registers<"), std::string::npos);
                EXPECT_NE(bytes.find(">cycle 2<"), std::string::npos);
            }
        }
        std::filesystem::remove(path);
    }
}

// Run with GDK_SCALE=2 (its own ctest entry); skipped otherwise.
TEST(HighDpi, DrawingHitTestsAndTipsAtTheDisplayScale) {
    const char* scale = std::getenv("GDK_SCALE");
    if (!scale || std::string(scale) != "2") GTEST_SKIP() << "needs GDK_SCALE=2";
    MyFrame& f = Frame();
    ResetState();
    MyGLCanvas& canvas = *f.drawingCanvas();
    ASSERT_EQ(canvas.DeviceScale(), 2.0);
    Menu(ids::ZoomFit);
    Pump(300);

    // The picture has the device pixels, and the drawing fills it as at scale 1.
    std::vector<unsigned char> rgb;
    ASSERT_TRUE(canvas.Capture(rgb));
    // Client sizes are in logical pixels, so each side doubles: a canvas of 800 by 500 gives 1600
    // * 1000 * 3 = 4,800,000 bytes.
    EXPECT_EQ(rgb.size(), size_t(canvas.clientWidth() * 2) * size_t(canvas.clientHeight() * 2) * 3);
    Component* right = Widest(true);
    // The captured picture is in device pixels, hence the extra factor of 2. The pointer position
    // further down is in logical pixels and uses the zoom alone.
    const double z = canvas.viewZoom().zoom * 2;
    // The y is not flipped here, because world y and the captured rows both start at the bottom.
    const int px = int((right->x + right->boxWidth() - 1.5) * 4.6 * z), py = int((right->y + 1.5) * 5 * z);
    const unsigned char* p = &rgb[(size_t(py) * size_t(canvas.clientWidth() * 2) + size_t(px)) * 3];
    EXPECT_FALSE(p[0] > 250 && p[1] > 250 && p[2] > 250) << right->name << " is not drawn at the display scale";

    // The mouse over a component finds it, and its tip covers it.
    Component* alu = Find(ComponentKind::ALU);
    const double cx = alu->x + alu->boxWidth() / 2.0, cy = alu->y + alu->boxHeight() / 2.0;
    const wxPoint screen = canvas.ClientToScreen(
        wxPoint(int(cx * 4.6 * canvas.viewZoom().zoom), int(canvas.clientHeight() - cy * 5 * canvas.viewZoom().zoom)));
    wxUIActionSimulator input;
    input.MouseMove(screen);
    Pump(200);
    const wxPoint world = canvas.MouseToModel();
    EXPECT_EQ(Sim().ComponentAt(world.x, world.y), alu);
    canvas.ForgetLastItem();
    const TipRequest tip = canvas.TipAt(world.x, world.y);
    ASSERT_TRUE(tip.open);
    EXPECT_TRUE(tip.bounds.Contains(screen));
}
