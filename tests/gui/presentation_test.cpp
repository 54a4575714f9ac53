// Presentation mode under a window manager, driven with real keys: F5 makes the frame full
// screen with only the drawing, 3 zooms onto EX until the datapath's own labels read from the
// back of a room, the clicker still steps and Esc gives the window back as it was.
#include <algorithm>
#include <cstdlib>
#include <string>

#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/uiaction.h>

#include "tests/gui/GuiWorld.h"
#include "ui/PresentationMode.h"
#include "ui/ReadoutLine.h"
#include "ui/ViewControls.h"

// Last: the X11 headers define names such as None and Bool.
#include <gdk/gdkx.h>

using namespace gui;

namespace {

bool UnderWindowManager() {
    GdkScreen* screen = gdk_screen_get_default();
    return screen && GDK_IS_X11_SCREEN(screen) &&
           std::string(gdk_x11_screen_get_window_manager_name(screen)) != "unknown";
}

template <typename Done>
bool PumpUntil(Done done, int ms) {
    for (int waited = 0; waited < ms; waited += 20) {
        if (done()) return true;
        Pump(20);
    }
    return done();
}

// The height in device pixels of the label drawn at the middle of a part's box: the rows of
// text-coloured ink in the box that touch the row through the label's anchor without a gap.
// The text colour is made one nothing else has, so only labels count.
int LabelHeight(const Component& part) {
    MyGLCanvas& canvas = *Frame().drawingCanvas();
    const Rgba saved = DrawingView().colours.asRgb(ColourKey::Text);
    DrawingView().colours.set(ColourKey::Text, Rgba{255, 0, 255, 255});
    std::vector<unsigned char> rgb;
    const bool drawn = canvas.Capture(rgb);
    DrawingView().colours.set(ColourKey::Text, saved);
    if (!drawn) {
        ADD_FAILURE() << "the canvas could not draw";
        return 0;
    }
    const int width = canvas.DeviceWidth(), height = canvas.DeviceHeight();
    const double x = 4.6 * canvas.viewZoom().zoom * canvas.DeviceScale();
    const double y = 5.0 * canvas.viewZoom().zoom * canvas.DeviceScale();
    const int left = std::max(0, int(part.x * x)), right = std::min(width - 1, int((part.x + part.boxWidth()) * x));
    const int bottom = std::max(0, int(part.y * y)), top = std::min(height - 1, int((part.y + part.boxHeight()) * y));
    auto inkRow = [&](int row) {
        for (int col = left; col <= right; ++col) {
            const unsigned char* p = &rgb[(size_t(row) * size_t(width) + size_t(col)) * 3];
            if (p[0] > 200 && p[1] < 90 && p[2] > 200) return true;
        }
        return false;
    };
    // The label's block: from its middle up and down to the first row without ink.
    int middle = -1;
    for (int d = 0; d <= (top - bottom) / 2 && middle < 0; ++d)
        for (int row : {(top + bottom) / 2 + d, (top + bottom) / 2 - d})
            if (row >= bottom && row <= top && inkRow(row)) {
                middle = row;
                break;
            }
    if (middle < 0) return 0;
    int low = middle, high = middle;
    while (low - 1 >= bottom && inkRow(low - 1)) --low;
    while (high + 1 <= top && inkRow(high + 1)) ++high;
    return high - low + 1;
}

class Presentation : public ::testing::Test {
protected:
    MyFrame& f = Frame();
    wxUIActionSimulator input;

    void SetUp() override {
        if (!UnderWindowManager()) GTEST_SKIP() << "needs a window manager (ctest's gui_tests_window_manager)";
        ResetState();
        f.viewControl()->ShowDiagram(false);
        f.LoadFile(CORVANE_SOURCE_DIR "/examples/data-hazard.def");
        Menu(ids::LayoutPipelined);
        Menu(ids::ZoomActual);
        f.Raise();
        Pump(200);
        f.drawingCanvas()->SetFocus();
        Pump(100);
    }
    void TearDown() override {
        if (!UnderWindowManager()) return;
        if (f.presentation()->active()) f.presentation()->Leave();
        PumpUntil([&] { return !f.IsFullScreen(); }, 2000);
        Pump(300);
    }
    void Key(int code) {
        input.Char(code);
        Pump(150);
    }
};

}  // namespace

TEST_F(Presentation, F5ShowsOnlyTheDrawingThreeZoomsOntoExAndEscLeaves) {
    const wxRect windowBefore = f.GetScreenRect();
    ASSERT_TRUE(f.simulatorSplit()->IsSplit());
    const int labelBefore = LabelHeight(*Find(ComponentKind::ALU, "ALU"));

    Key(WXK_F5);
    ASSERT_TRUE(PumpUntil([&] { return f.IsFullScreen(); }, 3000)) << "F5 did not make the window full screen";
    ASSERT_TRUE(f.presentation()->active());
    Pump(500);
    EXPECT_FALSE(f.simulatorSplit()->IsSplit()) << "the left panel is still there";
    EXPECT_FALSE(f.GetMenuBar()->IsShownOnScreen()) << "the menu bar is still there";
    const wxRect screen = f.GetScreenRect();
    EXPECT_GE(screen.width, 1900);
    EXPECT_GE(f.drawingScroller()->GetScreenRect().width, 1900) << "the drawing has the screen's width";
    EXPECT_TRUE(f.GetMenuBar()->IsChecked(ids::PresentationMode));

    Key('3');
    Pump(600);
    MyGLCanvas& canvas = *f.drawingCanvas();
    EXPECT_GE(canvas.viewZoom().zoom, PresentationMode::StageZoom - 1e-9);
    if (std::getenv("CORVANE_SHOT")) std::system("import -window root /tmp/presentation-ex.png");
    // The ALU is on the screen, in the pane, and its label reads from the back of the room.
    Component& alu = *Find(ComponentKind::ALU, "ALU");
    const wxRect shown = f.drawingScroller()->GetScreenRect();
    const wxPoint middle = canvas.ModelToScreen(int(alu.x) + alu.boxWidth() / 2, int(alu.y) + alu.boxHeight() / 2);
    EXPECT_TRUE(shown.Contains(middle)) << "the ALU is not in view at " << middle.x << "," << middle.y;
    const int label = LabelHeight(alu);
    EXPECT_GE(label / canvas.DeviceScale(), 18) << "the ALU's label is " << label << " device pixels high";
    EXPECT_LT(labelBefore, 18) << "at 100 % the label is small: the zoom made it large";

    // The mouse at rest on the ALU: its pop-up and the line under the drawing; a right click
    // leaves the left panel hidden.
    canvas.ForgetLastItem();
    input.MouseMove(middle + wxPoint(3, 0));
    Pump(100);
    input.MouseMove(middle);
    ASSERT_TRUE(PumpUntil([&] { return canvas.tipOpen(); }, 2000)) << "no pop-up over the ALU";
    EXPECT_NE(f.readout()->text().find("ALU"), std::string::npos) << f.readout()->text();
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    Pump(300);
    EXPECT_FALSE(f.simulatorSplit()->IsSplit()) << "a right click brought the left panel back";
    EXPECT_TRUE(f.IsFullScreen());
    f.drawingCanvas()->SetFocus();
    Pump(100);

    // The clicker steps, and back, while presenting.
    const uint64_t steps = Sim().stepsSinceReset();
    Key(WXK_PAGEDOWN);
    EXPECT_EQ(Sim().stepsSinceReset(), steps + 1) << "Page Down did not step";
    Key(WXK_PAGEUP);
    EXPECT_EQ(Sim().stepsSinceReset(), steps) << "Page Up did not go back";

    // 0: the whole datapath again, fitted.
    Key('0');
    Pump(600);
    EXPECT_TRUE(canvas.viewZoom().fit);
    EXPECT_LE(canvas.viewZoom().Height(), f.drawingScroller()->GetClientSize().y + 1);

    Key(WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !f.IsFullScreen(); }, 3000)) << "Esc did not leave full screen";
    Pump(500);
    EXPECT_FALSE(f.presentation()->active());
    EXPECT_TRUE(f.simulatorSplit()->IsSplit()) << "the left panel did not come back";
    EXPECT_TRUE(f.GetMenuBar()->IsShownOnScreen());
    EXPECT_FALSE(f.GetMenuBar()->IsChecked(ids::PresentationMode));
    EXPECT_DOUBLE_EQ(canvas.viewZoom().zoom, 1.0) << "the zoom chosen before is back";
    EXPECT_NEAR(f.GetScreenRect().width, windowBefore.width, 40);
}

// Keys 1 to 5 each zoom onto their stage: its middle comes to the middle of the pane, as far as
// the drawing's edges let it.
TEST_F(Presentation, EachStageKeyBringsItsStageToTheMiddle) {
    Key(WXK_F5);
    ASSERT_TRUE(PumpUntil([&] { return f.IsFullScreen(); }, 3000));
    Pump(400);
    MyGLCanvas& canvas = *f.drawingCanvas();
    double lastX = -1;
    for (int stage = 0; stage < 5; ++stage) {
        SCOPED_TRACE("key " + std::to_string(stage + 1));
        Key('1' + stage);
        Pump(500);
        const WorldBox box = StageBox(Sim(), stage);
        double x = 0, y = 0;
        canvas.WorldAtCentre(x, y);
        // The scroll stops at the drawing's edges: a stage near one sits off the middle.
        const double half = f.drawingScroller()->GetClientSize().x / (2 * 4.6 * canvas.viewZoom().zoom);
        EXPECT_NEAR(x, std::clamp((box.left + box.right) / 2, half, ViewZoom::WorldWide - half), 3);
        EXPECT_GE(x, lastX) << "stages lie left to right";
        lastX = x;
    }
}
