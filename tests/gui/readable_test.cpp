// Readable from the back of a lecture room: the text size preference, caption
// colours that read on white, the diagram's zoom and place, and a drawing that
// fills a large window until the user picks a zoom.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/tipwin.h>
#include <wx/uiaction.h>

#include "settings/ViewSettings.h"
#include "sim/StageCaptions.h"
#include "tests/gui/GuiWorld.h"
#include "ui/DiagramWindow.h"
#include "ui/ViewControls.h"

using namespace gui;

namespace {

const char* const HazardProgram = "ADDI $1, $0, 10\nADDI $2, $0, 20\nADD $3, $1, $2\nSUB $3, $3, $1\nSW $3, 0($0)\n";

void TextSize(int percent) {
    for (size_t i = 0; i < std::size(ids::TextSizes); ++i)
        if (ViewSettings::TextPercents[i] == percent) Menu(ids::TextSizes[i]);
    // The caption strip takes its new height and the canvas follows.
    MyGLCanvas& canvas = *Frame().drawingCanvas();
    for (int i = 0; i < 50 && canvas.clientHeight() < canvas.viewZoom().Height(); ++i) Pump(20);
    Pump(100);
}

// Rows (in picture coordinates) of the pixels that differ between two pictures of the same
// size inside a column range: the height of what was drawn on top.
struct Rows {
    int low = 1 << 30, high = -1;
    int height() const { return high < low ? 0 : high - low + 1; }
};
Rows DifferingRows(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int width, int left,
                   int right, int bottom, int top) {
    Rows rows;
    const int height = int(a.size() / 3 / size_t(width));
    for (int y = std::max(0, bottom); y <= std::min(height - 1, top); ++y)
        for (int x = std::max(0, left); x <= std::min(width - 1, right); ++x) {
            const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) {
                rows.low = std::min(rows.low, y);
                rows.high = std::max(rows.high, y);
            }
        }
    return rows;
}

// The captions' glyph heights on the canvas: what captions add to the drawing, caption by caption.
std::vector<int> CaptionHeights() {
    MyGLCanvas& canvas = *Frame().drawingCanvas();
    StageCaptions captions;
    ComputeStageCaptions(Sim(), captions);
    std::vector<unsigned char> on, off;
    canvas.ShowCaptions(true);
    EXPECT_TRUE(canvas.Capture(on));
    canvas.ShowCaptions(false);
    EXPECT_TRUE(canvas.Capture(off));
    canvas.ShowCaptions(true);
    std::vector<int> heights;
    std::vector<const Caption*> all{&captions.cycle};
    for (int i = 0; i < captions.count; ++i) all.push_back(&captions.stages[size_t(i)]);
    const double scale = DrawingView().textScale;
    for (const Caption* c : all) {
        // Stage captions stand in the strip above the drawing; the counter in its corner.
        const double lift = c == &captions.cycle ? 0 : canvas.CaptionShift();
        const int x = int(c->x * CaptionPixelsPerUnitX), y = int((c->y + lift) * CaptionPixelsPerUnitY);
        heights.push_back(DifferingRows(on, off, canvas.DeviceWidth(), x, x + c->width,
                                        y - int(CaptionDescent * scale) - 2, y + int(CaptionAscent * scale) + 2)
                              .height());
    }
    return heights;
}

// Rows of dark pixels in the diagram's first row, painted as the panel paints.
int DiagramTextHeight(DiagramPanel& panel) {
    const wxSize size(1200, 400);
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        panel.PaintOn(dc, 0, 0, size);
    }
    const wxImage image = bitmap.ConvertToImage();
    // Row 0: its address, its instruction and the text in its cells.
    const int top = panel.headerHeight(), bottom = top + panel.rowHeight();
    Rows rows;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < size.x; ++x)
            if (image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100) {
                rows.low = std::min(rows.low, y);
                rows.high = std::max(rows.high, y);
            }
    return rows.height();
}

class Readable : public ::testing::Test {
protected:
    MyFrame& f = Frame();
    wxUIActionSimulator input;

    void SetUp() override {
        ResetState();
        Menu(ids::ZoomActual);
        DrawingView().options.highlightSingleInstruction = false;
        Pump(50);
    }
    void TearDown() override {
        TextSize(100);
        View().ShowDiagram(false);
        DrawingView().options.highlightSingleInstruction = true;
        Pump(50);
    }
};

}  // namespace

// 200 % makes every caption, the cycle counter and the diagram's text at least twice as tall
// as at 100 %, measured in the pixels drawn; the choice is a radio item kept in the view file.
TEST_F(Readable, TextSizeDoublesCaptionsAndDiagramText) {
    Menu(ids::LayoutPipelined);
    LoadProgram(HazardProgram);
    for (int i = 0; i < 4; ++i) Button(ids::Step);
    View().ShowDiagram(true);
    Pump(50);
    DiagramPanel& panel = View().window()->diagramPanel();

    TextSize(100);
    const std::vector<int> normal = CaptionHeights();
    const int normalDiagram = DiagramTextHeight(panel);
    TextSize(200);
    EXPECT_TRUE(f.GetMenuBar()->IsChecked(ids::TextSizes[2]));
    EXPECT_FALSE(f.GetMenuBar()->IsChecked(ids::TextSizes[0]));
    EXPECT_NE(ViewFileText().find("textpercent: 200;"), std::string::npos) << ViewFileText();
    const std::vector<int> large = CaptionHeights();
    const int largeDiagram = DiagramTextHeight(panel);

    ASSERT_EQ(normal.size(), 6u);
    for (size_t i = 0; i < normal.size(); ++i) {
        SCOPED_TRACE("caption " + std::to_string(i));
        EXPECT_GE(normal[i], 7) << "the caption is drawn at 100 %";
        EXPECT_GE(large[i], 2 * normal[i]);
    }
    EXPECT_GE(normalDiagram, 7);
    EXPECT_GE(largeDiagram, 2 * normalDiagram);
    EXPECT_EQ(panel.rowHeight(), 2 * DiagramPanel::RowHeight) << "the cells grow with the text";

    TextSize(150);
    EXPECT_TRUE(f.GetMenuBar()->IsChecked(ids::TextSizes[1]));
    EXPECT_DOUBLE_EQ(DrawingView().textScale, 1.5);
    // corvane.conf keeps its 27 lines.
    const std::string settings = SettingsText();
    EXPECT_EQ(std::count(settings.begin(), settings.end(), '\n'), 27);
}

// Pop-ups grow with the text size too.
TEST_F(Readable, TipsGrowWithTheTextSize) {
    LoadProgram(HazardProgram);
    MyGLCanvas& canvas = *f.drawingCanvas();
    Component* alu = Find(ComponentKind::ALU);
    ASSERT_NE(alu, nullptr);
    const wxPoint at = canvas.ModelToScreen(int(alu->x) + alu->boxWidth() / 2, int(alu->y) + alu->boxHeight() / 2);
    auto openTip = [&] {
        canvas.ForgetLastItem();
        input.MouseMove(at);
        Pump(40);
        input.MouseMove(at + wxPoint(1, 0));
        Pump(100);
        EXPECT_TRUE(canvas.tipOpen());
    };
    auto tipHeight = [&] {
        openTip();
        int height = 0;
        for (wxWindow* child : canvas.GetChildren())
            if (auto* tip = wxDynamicCast(child, wxTipWindow); tip && tip->IsShown()) height = tip->GetSize().y;
        // Away from the ALU: the tip closes.
        input.MouseMove(f.GetScreenRect().GetPosition() + wxPoint(100, 10));
        Pump(100);
        EXPECT_FALSE(canvas.tipOpen());
        return height;
    };
    TextSize(100);
    const int normal = tipHeight();
    TextSize(200);
    const int large = tipHeight();
    EXPECT_GT(normal, 0);
    EXPECT_GE(large, normal * 3 / 2) << normal << " then " << large;

    // A click with the larger tip open still steps, once.
    openTip();
    const uint64_t steps = Sim().stepsSinceReset();
    input.MouseClick();
    Pump(150);
    EXPECT_FALSE(canvas.tipOpen());
    EXPECT_EQ(Sim().stepsSinceReset(), steps + 1);
}

// Captions keep their instruction's hue, dark enough to read on white; the wires keep the table's colours.
TEST_F(Readable, CaptionsReadOnWhiteAndWiresKeepTheirColours) {
    Menu(ids::LayoutPipelined);
    LoadProgram(HazardProgram);
    for (int i = 0; i < 4; ++i) Button(ids::Step);
    StageCaptions captions;
    ComputeStageCaptions(Sim(), captions);
    const Picture picture = Capture();
    const ColourTable& colours = DrawingView().colours;
    auto count = [&](Rgba c, int left, int right, int bottom, int top) {
        int n = 0;
        for (int y = std::max(0, bottom); y <= std::min(picture.height - 1, top); ++y)
            for (int x = std::max(0, left); x <= std::min(picture.width - 1, right); ++x) {
                const unsigned char* p = &picture.rgb[(size_t(y) * size_t(picture.width) + size_t(x)) * 3];
                if (std::abs(p[0] - c.r) <= 2 && std::abs(p[1] - c.g) <= 2 && std::abs(p[2] - c.b) <= 2) ++n;
            }
        return n;
    };
    for (int s = 0; s < 5; ++s) {
        const Caption& c = captions.stages[size_t(s)];
        SCOPED_TRACE(std::string(c.text()));
        ASSERT_NE(c.colour, ColourKey::Text) << "every stage holds an instruction";
        const Colour shade = readableOn(colours[c.colour], colours[ColourKey::Background]);
        ASSERT_GE(contrastRatio(shade, colours[ColourKey::Background]), ReadableContrast);
        const Rgba ink{uint8_t(shade.r * 255 + 0.5f), uint8_t(shade.g * 255 + 0.5f), uint8_t(shade.b * 255 + 0.5f),
                       255};
        const int x = int(c.x * CaptionPixelsPerUnitX);
        const int y = int((c.y + f.drawingCanvas()->CaptionShift()) * CaptionPixelsPerUnitY);
        EXPECT_GE(count(ink, x, x + c.width, y - CaptionDescent, y + CaptionAscent), 3 * int(c.length))
            << "caption in its readable shade";
        // The stage's wires, below the caption strip, in the table's own colour.
        EXPECT_GE(count(colours.asRgb(c.colour), 0, picture.width, 0, y - CaptionDescent - 2), 20)
            << "wires in the table colour";
    }
}

// Ctrl + wheel and Ctrl + plus, minus and 0 zoom the diagram in its own window; the zoom is kept.
TEST_F(Readable, DiagramZoomsWithCtrlWheelAndKeys) {
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool is not installed";
    Menu(ids::LayoutPipelined);
    LoadProgram(HazardProgram);
    for (int i = 0; i < 4; ++i) Button(ids::Step);
    View().ShowDiagram(true);
    Pump(100);
    DiagramWindow& window = *View().window();
    DiagramPanel& panel = window.diagramPanel();
    const wxRect area = panel.GetScreenRect();
    input.MouseMove(area.GetPosition() + wxPoint(area.width / 2, area.height / 2));
    Pump(100);
    window.Raise();
    panel.SetFocus();
    Pump(100);

    // Back to 100 % first, by the key.
    ASSERT_EQ(std::system("xdotool key ctrl+0"), 0);
    Pump(200);
    ASSERT_EQ(window.zoomPercent(), 100);
    struct Step {
        const char* command;
        bool larger;
    };
    const Step steps[] = {{"xdotool keydown ctrl click 4 keyup ctrl", true},
                          {"xdotool keydown ctrl click 5 keyup ctrl", false},
                          {"xdotool key ctrl+plus", true},
                          {"xdotool key ctrl+equal", true},
                          {"xdotool key ctrl+minus", false},
                          {"xdotool key ctrl+KP_Add", true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        const int before = window.zoomPercent(), cell = panel.cellWidth();
        ASSERT_EQ(std::system(step.command), 0);
        Pump(250);
        if (step.larger) {
            EXPECT_GT(window.zoomPercent(), before);
            EXPECT_GT(panel.cellWidth(), cell);
        } else {
            EXPECT_LT(window.zoomPercent(), before);
            EXPECT_LT(panel.cellWidth(), cell);
        }
        EXPECT_NE(ViewFileText().find("diagramzoompercent: " + std::to_string(window.zoomPercent()) + ";"),
                  std::string::npos);
    }
    EXPECT_EQ(Sim().stepsSinceReset(), 4u) << "the keys and wheel only zoomed";
    ASSERT_EQ(std::system("xdotool key ctrl+0"), 0);
    Pump(200);
    EXPECT_EQ(window.zoomPercent(), 100);
    EXPECT_EQ(panel.cellWidth(), DiagramPanel::CellWidth);
    // The frame's accelerators are still exactly Ctrl+B, Ctrl+D and Ctrl+H.
    EXPECT_EQ(Frame().GetMenuBar()->FindItem(ids::TextSizes[0])->GetAccel(), nullptr);
}

// Opened with the main window as large as the screen, the diagram covers neither the menu
// bar nor the Step and Back buttons; where the user moves it is where it opens next time.
TEST_F(Readable, DiagramWindowKeepsClearOfTheMenuAndTheStepButtons) {
    const wxRect old = f.GetRect();
    f.SetSize(0, 0, 1920, 1080);
    Pump(200);
    View().ShowDiagram(true);
    Pump(200);
    DiagramWindow& window = *View().window();
    const wxRect diagram = window.GetScreenRect();
    EXPECT_TRUE(wxRect(0, 0, 1920, 1080).Contains(diagram));
    for (int id : {ids::Step, ids::Back, ids::Reset, ids::StepInstruction, ids::RunToEnd}) {
        wxWindow* button = f.FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(diagram.Intersects(button->GetScreenRect())) << "covers button " << id;
    }
    EXPECT_FALSE(diagram.Intersects(f.GetMenuBar()->GetScreenRect())) << "covers the menu bar";
    EXPECT_FALSE(diagram.Intersects(f.controlPanel()->GetScreenRect())) << "covers the left panel";

    // Moved by the user: it opens there next time.
    window.Move(200, 150);
    Pump(200);
    const wxRect moved = window.GetRect();
    View().ShowDiagram(false);
    EXPECT_NE(ViewFileText().find("diagramx: " + std::to_string(moved.x) + ";"), std::string::npos) << ViewFileText();
    View().ShowDiagram(true);
    Pump(200);
    EXPECT_NEAR(window.GetRect().x, moved.x, 40);
    EXPECT_NEAR(window.GetRect().y, moved.y, 40);
    View().ShowDiagram(false);
    f.SetSize(old);
    Pump(100);
}

// Where the window goes for a main window of each size on a 1920 x 1080 screen.
TEST(DiagramPlacement, BesideTheMainWindowElseOverTheLowerRightOfTheDrawing) {
    const wxRect screen(0, 0, 1920, 1080);
    const wxSize size = DiagramWindow::DefaultSize;
    struct Case {
        const char* name;
        wxRect mainWindow, drawing;
        const wxRect* remembered;
        wxRect expected;
    };
    const wxRect offScreen(3000, -400, 900, 320), tooLarge(100, 100, 2500, 1500);
    const Case cases[] = {
        {"room on the right", {0, 0, 1000, 800}, {300, 60, 700, 740}, nullptr, {1000, 480, 900, 320}},
        {"room on the left only", {1000, 100, 920, 900}, {1300, 160, 620, 840}, nullptr, {100, 680, 900, 320}},
        {"room below only", {0, 0, 1920, 700}, {300, 60, 1620, 640}, nullptr, {0, 700, 900, 320}},
        {"maximised", {0, 0, 1920, 1080}, {310, 60, 1610, 1020}, nullptr, {1020, 760, 900, 320}},
        {"remembered off the screen", {0, 0, 1920, 1080}, {310, 60, 1610, 1020}, &offScreen, {1020, 0, 900, 320}},
        {"remembered larger than the screen", {0, 0, 800, 600}, {300, 60, 500, 540}, &tooLarge, screen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxRect place = DiagramPlace(screen, c.mainWindow, c.drawing, size, c.remembered);
        EXPECT_EQ(place, c.expected) << place.x << "," << place.y << " " << place.width << "x" << place.height;
        EXPECT_TRUE(screen.Contains(place));
        if (!c.remembered) {
            // Clear of the menu (the main window's top 60 pixels) and the left panel.
            EXPECT_FALSE(place.Intersects(wxRect(c.mainWindow.x, c.mainWindow.y, c.mainWindow.width, 60)));
            EXPECT_FALSE(place.Intersects(
                wxRect(c.mainWindow.x, c.mainWindow.y, c.drawing.x - c.mainWindow.x, c.mainWindow.height)));
        }
    }
}

// A second main window, started with a view file in which no zoom was chosen: the drawing
// fills a large window and follows its size, a small one stays at 100 %; once a zoom is
// chosen it is kept, also for the next start.
TEST(AutomaticZoom, FitsLargeWindowsUntilAZoomIsChosen) {
    Frame();
    const std::string saved = ViewFileText();
    {
        std::ofstream out(ViewSettings::FileName, std::ios::trunc);
        // Without the stage explanations, which take a part of the window's height from the drawing.
        out << "zoomchosen: 0;\nfittowindow: 0;\nzoompercent: 100;\nshowexplanation: 0;\n";
    }
    auto* second = new MyFrame("Corvane", wxPoint(0, 0), wxSize(450, 340));
    second->Show(true);
    second->SetSize(0, 0, 1900, 1060);
    second->AfterShow();
    for (int i = 0; i < 200 && !second->drawingCanvas()->drawn(); ++i) Pump(10);
    Pump(300);
    MyGLCanvas& canvas = *second->drawingCanvas();
    auto fitted = [&] {
        const wxSize room = second->drawingScroller()->GetSize();
        return canvas.viewZoom().Width() <= room.x && canvas.viewZoom().Height() <= room.y &&
               (canvas.viewZoom().Width() >= room.x - 3 || canvas.viewZoom().Height() >= room.y - 3);
    };
    ASSERT_GT(second->drawingScroller()->GetSize().x, ViewZoom::PixelsWide);
    ASSERT_GT(second->drawingScroller()->GetSize().y, ViewZoom::PixelsHigh);
    EXPECT_GT(canvas.viewZoom().zoom, 1.0);
    EXPECT_TRUE(fitted()) << canvas.viewZoom().zoom;

    // It follows the window while no zoom is chosen.
    const double large = canvas.viewZoom().zoom;
    second->SetSize(0, 0, 1800, 1040);
    Pump(400);
    EXPECT_LT(canvas.viewZoom().zoom, large);
    EXPECT_TRUE(fitted()) << canvas.viewZoom().zoom;
    second->SetSize(0, 0, 1000, 700);
    Pump(400);
    EXPECT_EQ(canvas.viewZoom().zoom, 1.0) << "a small pane keeps 100 %";

    // A chosen zoom stays whatever the window's size, and is written for the next start.
    second->SetSize(0, 0, 1900, 1060);
    Pump(400);
    wxCommandEvent zoomIn(wxEVT_MENU, ids::ZoomActual);
    second->ProcessWindowEvent(zoomIn);
    wxCommandEvent in(wxEVT_MENU, ids::ZoomIn);
    second->ProcessWindowEvent(in);
    Pump(200);
    const double chosen = canvas.viewZoom().zoom;
    EXPECT_GT(chosen, 1.0);
    second->SetSize(0, 0, 1700, 1000);
    Pump(400);
    EXPECT_EQ(canvas.viewZoom().zoom, chosen);
    EXPECT_NE(ViewFileText().find("zoomchosen: 1;"), std::string::npos) << ViewFileText();
    EXPECT_NE(ViewFileText().find("fittowindow: 0;"), std::string::npos);
    second->Destroy();
    Pump(100);

    std::ofstream out(ViewSettings::FileName, std::ios::trunc);
    out << saved;
}
