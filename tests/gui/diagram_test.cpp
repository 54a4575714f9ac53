// Stage captions on the drawing and the pipeline diagram window, as a user
// meets them: pixels where the captions stand, the diagram following the clock.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/PipelineDiagram.h"
#include "sim/StageCaptions.h"
#include "tests/gui/GuiWorld.h"
#include "ui/DiagramWindow.h"
#include "ui/ViewControls.h"

using namespace gui;

namespace {

const char* const BranchFlush =
    "ADDI $1, $0, 1\nNOP\nNOP\nBEQ $1, $1, 3\nADDI $2, $0, 2\nADDI $3, $0, 3\nADDI $4, $0, 4\nADDI $5, $0, 5\n";

// A check item picked by the user: the event carries the new state.
void Check(int id, bool on) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetInt(on ? 1 : 0);
    event.SetEventObject(&Frame());
    Frame().ProcessWindowEvent(event);
}

// A caption's pixel box on the canvas (x right, y up from the bottom), one pixel
// wider all round than its glyphs can reach.
struct Box {
    int left, right, bottom, top;
};
// A caption's box where the canvas shows it: raised by `lift` world units into the caption strip.
Box BoxOf(const Caption& c, double lift) {
    const int x = int(c.x * CaptionPixelsPerUnitX), y = int((c.y + lift) * CaptionPixelsPerUnitY);
    return {x - 1, x + c.width + 1, y - CaptionDescent - 1, y + CaptionAscent + 1};
}

Pixel PixelAt(const Picture& p, int x, int y) {
    const unsigned char* q = &p.rgb[(size_t(y) * size_t(p.width) + size_t(x)) * 3];
    return {q[0], q[1], q[2]};
}

int CountNear(const Picture& p, const Box& b, Pixel colour, int tolerance = 40) {
    int n = 0;
    for (int y = std::max(0, b.bottom); y <= std::min(p.height - 1, b.top); ++y)
        for (int x = std::max(0, b.left); x <= std::min(p.width - 1, b.right); ++x) {
            const Pixel q = PixelAt(p, x, y);
            if (std::abs(q.r - colour.r) <= tolerance && std::abs(q.g - colour.g) <= tolerance &&
                std::abs(q.b - colour.b) <= tolerance)
                ++n;
        }
    return n;
}

int CountOther(const Picture& p, const Box& b, Pixel background) {
    const int width = std::min(p.width - 1, b.right) - std::max(0, b.left) + 1;
    const int height = std::min(p.height - 1, b.top) - std::max(0, b.bottom) + 1;
    return std::max(0, width) * std::max(0, height) - CountNear(p, b, background, 0);
}

Pixel AsPixel(Rgba c) { return {c.r, c.g, c.b}; }

// A caption's ink: its colour-table entry, darkened to read on the background.
Pixel CaptionInk(ColourKey key) {
    const ColourTable& colours = DrawingView().colours;
    const Colour c = readableOn(colours[key], colours[ColourKey::Background]);
    return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
}

// What the panel paints of its visible part.
wxImage Painted(DiagramPanel& panel) {
    const wxSize size = panel.GetClientSize();
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        int x, y;
        panel.CalcUnscrolledPosition(0, 0, &x, &y);
        panel.PaintOn(dc, x, y, size);
    }
    return bitmap.ConvertToImage();
}

}  // namespace

// With captions on, each caption's box holds its colour; with them off the same
// box is plain background: nothing else of the drawing stands where a caption does.
TEST(StageCaptionsOnScreen, StandClearOfTheDrawingInTheirColours) {
    ResetState();
    // Every caption in its own colour, not only a selected instruction's.
    DrawingView().options.highlightSingleInstruction = false;
    const Pixel background = AsPixel(DrawingView().colours.asRgb(ColourKey::Background));
    for (int layout : {ids::LayoutSimple, ids::LayoutPipelined, ids::LayoutForwarding, ids::LayoutHazard}) {
        Menu(layout);
        LoadProgram(BranchFlush);
        // The canvas takes the caption strip's height.
        Pump(100);
        for (int step = 0; step <= 8; ++step) {
            SCOPED_TRACE("layout " + std::to_string(layout) + " after " + std::to_string(step) + " steps");
            if (step > 0) Button(ids::Step);
            if (step != 0 && step != 6 && step != 8) continue;
            StageCaptions captions;
            ComputeStageCaptions(Sim(), captions);
            std::vector<const Caption*> all{&captions.cycle};
            for (int i = 0; i < captions.count; ++i) all.push_back(&captions.stages[size_t(i)]);

            Frame().drawingCanvas()->ShowCaptions(true);
            const Picture on = Capture();
            Frame().drawingCanvas()->ShowCaptions(false);
            const Picture off = Capture();
            Frame().drawingCanvas()->ShowCaptions(true);
            ASSERT_GE(off.height, 870) << "the canvas shows the whole drawing";
            for (const Caption* c : all) {
                // The cycle counter stays in its corner of the drawing.
                const double lift = c == &captions.cycle ? 0 : Frame().drawingCanvas()->CaptionShift();
                const Box box = BoxOf(*c, lift);
                EXPECT_EQ(CountOther(off, box, background), 0) << "something of the drawing under " << c->text();
                EXPECT_GE(CountNear(on, box, CaptionInk(c->colour)), 4 * int(c->length))
                    << c->text() << " is not drawn in its colour";
                if (!c->struck) continue;
                // A line of the caption's colour through the instruction text.
                const int middle = int((c->y + lift) * CaptionPixelsPerUnitY) + 3;
                const Box strike{box.left + c->textStart + 2, box.right - 2, middle, middle + 1};
                EXPECT_GE(CountNear(on, strike, CaptionInk(c->colour)), c->width - c->textStart - 4)
                    << c->text() << " is not struck through";
            }
        }
    }
}

TEST(StageCaptionsOnScreen, MenuItemTurnsThemOffAndTheChoiceIsKept) {
    ResetState();
    DrawingView().options.highlightSingleInstruction = false;
    Menu(ids::LayoutPipelined);
    LoadProgram(BranchFlush);
    StageCaptions captions;
    ComputeStageCaptions(Sim(), captions);
    const Box box = BoxOf(captions.stages[0], Frame().drawingCanvas()->CaptionShift());
    const Pixel colour = CaptionInk(captions.stages[0].colour);
    ASSERT_GT(CountNear(Capture(), box, colour), 0);

    Check(ids::ViewCaptions, false);
    EXPECT_FALSE(Frame().GetMenuBar()->IsChecked(ids::ViewCaptions));
    EXPECT_EQ(CountNear(Capture(), box, colour), 0);
    EXPECT_NE(ViewFileText().find("showstagecaptions: 0;"), std::string::npos) << ViewFileText();
    Check(ids::ViewCaptions, true);
    EXPECT_GT(CountNear(Capture(), box, colour), 0);
    EXPECT_NE(ViewFileText().find("showstagecaptions: 1;"), std::string::npos);

    // corvane.conf keeps its lines; the new choices live only in their own file.
    std::istringstream conf(SettingsText());
    int lines = 0;
    for (std::string line; std::getline(conf, line);) {
        ++lines;
        EXPECT_EQ(line.find("stagecaptions"), std::string::npos);
    }
    EXPECT_EQ(lines, 27);
}

// The diagram window follows Step, Reset, layout changes and loading, keeps
// the current cycle in view and colours each cell with its instruction's colour.
TEST(DiagramWindowOnScreen, FollowsStepResetLayoutAndLoad) {
    ResetState();
    Menu(ids::LayoutPipelined);
    LoadProgram(BranchFlush);
    Check(ids::ViewDiagram, false);
    ASSERT_FALSE(View().window()->IsShown());

    Button(ids::DiagramButton);
    Pump(50);
    DiagramWindow& window = *View().window();
    ASSERT_TRUE(window.IsShown());
    EXPECT_TRUE(Frame().GetMenuBar()->IsChecked(ids::ViewDiagram));
    EXPECT_NE(ViewFileText().find("showpipelinediagram: 1;"), std::string::npos);
    DiagramPanel& panel = window.diagramPanel();
    const PipelineDiagram& diagram = View().diagram();
    EXPECT_EQ(diagram.cycle(), 1u);

    for (int i = 0; i < 6; ++i) Button(ids::Step);
    Pump(30);
    EXPECT_EQ(diagram.cycle(), 7u);
    ASSERT_EQ(diagram.rows().size(), 7u);
    EXPECT_TRUE(panel.IsCycleVisible(7));

    // What the panel paints: the stage cell on the row's colour, the flushed cell struck.
    const wxImage image = Painted(panel);
    auto colourAt = [&](const wxRect& r, int dx, int dy) {
        return Pixel{image.GetRed(r.x + dx, r.y + dy), image.GetGreen(r.x + dx, r.y + dy),
                     image.GetBlue(r.x + dx, r.y + dy)};
    };
    const DiagramRow& first = diagram.rows()[0];
    const wxRect wb = panel.CellRect(0, 5);
    EXPECT_EQ(colourAt(wb, 4, 3), AsPixel(DrawingView().colours.asRgb(first.colour))) << "row 0's WB cell";
    const DiagramRow& flushed = diagram.rows()[5];
    ASSERT_EQ(diagram.CellAt(5, 7).mark, CellMark::Flushed);
    const wxRect cell = panel.CellRect(5, 7);
    EXPECT_EQ(colourAt(cell, 4, 3), AsPixel(DrawingView().colours.asRgb(flushed.colour)));
    EXPECT_NE(colourAt(cell, 5, cell.height / 2), colourAt(cell, 5, 3)) << "the flushed cell is struck through";

    for (int i = 0; i < 40; ++i) Button(ids::Step);
    Pump(30);
    EXPECT_EQ(diagram.cycle(), 47u);
    EXPECT_TRUE(panel.IsCycleVisible(47)) << "scrolled to keep the current cycle in view";

    Button(ids::Reset);
    EXPECT_EQ(diagram.cycle(), 1u);
    EXPECT_EQ(diagram.rows().size(), 1u);
    EXPECT_TRUE(panel.IsCycleVisible(1));

    Menu(ids::LayoutSimple);
    EXPECT_EQ(diagram.layout(), LayoutKind::Simple);
    for (int i = 0; i < 9; ++i) Button(ids::Step);
    EXPECT_EQ(diagram.cycle(), 2u);
    EXPECT_EQ(diagram.CellAt(1, 2).passes, 3);

    LoadProgram("ADD $1, $2, $3\n");
    EXPECT_EQ(diagram.cycle(), 1u);
    ASSERT_EQ(diagram.rows().size(), 1u);
    EXPECT_EQ(RowText(diagram.rows()[0], Sim()), "ADD $1, $2, $3");

    // Closing the window hides it and unticks the menu item.
    window.Close();
    Pump(30);
    EXPECT_FALSE(window.IsShown());
    EXPECT_FALSE(Frame().GetMenuBar()->IsChecked(ids::ViewDiagram));
    EXPECT_NE(ViewFileText().find("showpipelinediagram: 0;"), std::string::npos);
}

// A load's word needed at once on the forwarding layout: the ADD's EX cell gets a red
// frame, pointing at it tells the values, and the footer counts the run.
TEST(DiagramWindowOnScreen, MarksAWrongValueAndShowsTheFigures) {
    ResetState();
    Menu(ids::LayoutForwarding);
    LoadProgram("LW $1, 8($0)\nADD $2, $1, $1\nADD $3, $0, $0\n");
    Button(ids::DiagramButton);
    Pump(50);
    DiagramWindow& window = *View().window();
    ASSERT_TRUE(window.IsShown());
    EXPECT_EQ(window.runFigures().GetLabel(),
              wxString::FromUTF8("Cycles: 1   Completed: 0   CPI: \u2014   Stalls: 0   Flushed: 0"));
    for (int i = 0; i < 5; ++i) Button(ids::Step);
    Pump(50);
    const PipelineDiagram& diagram = View().diagram();
    ASSERT_EQ(diagram.CellAt(1, 4).mark, CellMark::Hazard);
    EXPECT_EQ(window.runFigures().GetLabel(), "Cycles: 6   Completed: 2   CPI: 3.00   Stalls: 0   Flushed: 0");
    EXPECT_TRUE(window.runFigures().IsShown());
    EXPECT_GT(window.runFigures().GetSize().y, 0);

    DiagramPanel& panel = window.diagramPanel();
    const wxRect marked = panel.CellRect(1, 4), plain = panel.CellRect(2, 5);
    EXPECT_EQ(panel.HazardTextAt({marked.x + marked.width / 2, marked.y + marked.height / 2}),
              "cycle 4: ADD $2, $1, $1 uses $1 = 8, but the program meant 0 (load-use hazard)");
    EXPECT_EQ(panel.HazardTextAt({plain.x + plain.width / 2, plain.y + plain.height / 2}), "");

    const wxImage image = Painted(panel);
    auto redAt = [&](const wxRect& r, int dx, int dy) {
        const int x = r.x + dx, y = r.y + dy;
        return image.GetRed(x, y) == 140 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
    };
    // The frame's left edge halfway down, and the top edge; not the EX cell of the row after it.
    EXPECT_TRUE(redAt(marked, 1, marked.height / 2));
    EXPECT_TRUE(redAt(marked, marked.width / 2, 1));
    EXPECT_FALSE(redAt(plain, 1, plain.height / 2));
}

// A branch taken on a stale value: its MEM cell is framed and tells why, and a line under the
// figures says from which cycle the run no longer follows the program, gone after Reset.
TEST(DiagramWindowOnScreen, SaysWhereTheRunLeavesTheProgram) {
    ResetState();
    Menu(ids::LayoutPipelined);
    LoadProgram("ADDI $1, $0, 1\nBEQ $1, $0, 2\nADDI $2, $0, 5\n");
    Button(ids::DiagramButton);
    Pump(50);
    DiagramWindow& window = *View().window();
    ASSERT_TRUE(window.IsShown());
    for (int i = 0; i < 3; ++i) Button(ids::Step);
    Pump(30);
    EXPECT_FALSE(window.divergedLine().IsShown());
    Button(ids::Step);
    Pump(30);
    EXPECT_TRUE(window.divergedLine().IsShown());
    EXPECT_EQ(window.divergedLine().GetLabel(),
              "From cycle 5 on the run no longer follows the program: nothing after that is marked.");
    DiagramPanel& panel = window.diagramPanel();
    const wxRect mem = panel.CellRect(1, 5);
    EXPECT_EQ(panel.HazardTextAt({mem.x + mem.width / 2, mem.y + mem.height / 2}),
              "cycle 5: BEQ $1, $0, 2 branches the other way than in the program (its operands were wrong)");
    Button(ids::Reset);
    Pump(30);
    EXPECT_FALSE(window.divergedLine().IsShown());
}
