// The line that says why the pipelined drawing is dark, and clicks on the stage
// captions, as a teacher meets them: real clicks on Step, on rows and on captions.
#include <wx/uiaction.h>

#include "sim/StageCaptions.h"
#include "tests/gui/GuiWorld.h"
#include "ui/ViewControls.h"

using namespace gui;

namespace {

// Pixels in any instruction colour, or a darker shade of one (the wires fade).
int ColouredPixels(const Picture& p) {
    int count = 0;
    for (int key = int(ColourKey::Stage1); key <= int(ColourKey::Stage5); ++key) {
        const Rgba c = DrawingView().colours.asRgb(ColourKey(key));
        const int top = std::max({c.r, c.g, c.b});
        for (size_t i = 0; i + 2 < p.rgb.size(); i += 3) {
            const int r = p.rgb[i], g = p.rgb[i + 1], b = p.rgb[i + 2];
            const int m = std::max({r, g, b});
            if (m < 40) continue;
            if (std::abs(r * top - c.r * m) <= 4 * top && std::abs(g * top - c.g * m) <= 4 * top &&
                std::abs(b * top - c.b * m) <= 4 * top)
                ++count;
        }
    }
    return count;
}

// Pixels of the hint's band tint where its line stands (none while no hint is drawn).
int BandPixels(const Picture& p) {
    Caption line;  // a line as long as any hint
    line.x = HintLeft;
    line.y = float(HintBaseline + Frame().drawingCanvas()->CaptionShift());
    line.width = 1000;
    const CaptionBand band = HintBand(line);
    const Colour& bg = DrawingView().colours[ColourKey::Background];
    const Colour& text = DrawingView().colours[ColourKey::Text];
    // The tint (a tenth of the text colour), 85 % over the background.
    auto channel = [](float b, float t) { return int(255 * ((b + (t - b) * 0.1f) * 0.85f + b * 0.15f)); };
    const Pixel tint{channel(bg.r, text.r), channel(bg.g, text.g), channel(bg.b, text.b)};
    int n = 0;
    for (int y = int(band.bottom * 5) + 1; y < int(band.top * 5); ++y)
        for (int x = int(band.left * 4.6) + 1; x < int(band.right * 4.6); ++x) {
            const unsigned char* q = &p.rgb[(size_t(y) * size_t(p.width) + size_t(x)) * 3];
            if (std::abs(q[0] - tint.r) <= 3 && std::abs(q[1] - tint.g) <= 3 && std::abs(q[2] - tint.b) <= 3) ++n;
        }
    return n;
}

class CaptionHint : public ::testing::Test {
protected:
    MyFrame& f = Frame();
    wxUIActionSimulator input;

    void SetUp() override {
        ResetState();
        // Nothing floats over the drawing or the buttons the clicks are for.
        f.viewControl()->ShowDiagram(false);
        f.Raise();
        Menu(ids::ZoomActual);
        f.LoadFile(CORVANE_SOURCE_DIR "/examples/data-hazard.def");
        Menu(ids::LayoutPipelined);
        Pump(100);
    }
    void ClickAt(wxPoint screen) {
        input.MouseMove(screen);
        Pump(60);
        input.MouseClick();
        Pump(150);
    }
    void ClickButton(int id) {
        wxWindow* button = f.FindWindow(id);
        ASSERT_NE(button, nullptr);
        ClickAt(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
    }
    void ClickRow(long row) {
        MyDatalist& list = List(ids::InstructionList);
        list.EnsureVisible(row);
        Pump(30);
        wxRect rect;
        ASSERT_TRUE(list.GetItemRect(row, rect));
        ClickAt(list.ClientToScreen(rect.GetPosition() + wxPoint(10, rect.height / 2)));
    }
    // The middle of a caption on the screen, where the caption strip shows it.
    wxPoint OnScreen(const Caption& c) {
        MyGLCanvas& canvas = *f.drawingCanvas();
        canvas.Render();
        const wxPoint at(int((c.x * 4.6 + c.width / 2.0)),
                         canvas.clientHeight() - int((c.y + canvas.CaptionShift()) * 5 + 3));
        return canvas.ClientToScreen(at);
    }
};

}  // namespace

// data-hazard, Pipelined, row 0 selected: five steps take instruction 0 out of
// write-back and the drawing goes dark; from then on, and only then, the hint
// is on screen. A click on a row in the pipeline brings the colour back.
TEST_F(CaptionHint, ShowsExactlyWhileTheHighlightLeavesNothingColoured) {
    ClickRow(0);
    ASSERT_EQ(List(ids::InstructionList).selectedAddress(), 0);
    for (int step = 0; step <= 7; ++step) {
        SCOPED_TRACE("after " + std::to_string(step) + " steps");
        if (step > 0) ClickButton(ids::Step);
        ASSERT_EQ(Sim().stepsSinceReset(), uint64_t(step));
        StageCaptions captions;
        ComputeStageCaptions(Sim(), captions);
        const Picture picture = Capture();
        const bool coloured = ColouredPixels(picture) > 0;
        EXPECT_EQ(coloured, step < 5) << "instruction 0 is in the pipeline for five cycles";
        EXPECT_EQ(captions.hint.length > 0, !coloured) << captions.hint.text();
        if (coloured)
            EXPECT_EQ(BandPixels(picture), 0) << "no band while anything is coloured";
        else
            EXPECT_GT(BandPixels(picture), 4 * captions.hint.width) << "the hint is drawn";
    }
    StageCaptions captions;
    ComputeStageCaptions(Sim(), captions);
    EXPECT_NE(captions.hint.text().find("ADDI $1, $0, 10 (address 0) is not in the pipeline"), std::string_view::npos)
        << captions.hint.text();

    // Address 12 is in the pipeline after seven steps.
    ClickRow(3);
    ASSERT_EQ(List(ids::InstructionList).selectedAddress(), 12);
    ComputeStageCaptions(Sim(), captions);
    EXPECT_EQ(captions.hint.length, 0u) << captions.hint.text();
    const Picture picture = Capture();
    EXPECT_GT(ColouredPixels(picture), 100);
    EXPECT_EQ(BandPixels(picture), 0);
}

// A click on a stage caption selects the instruction it names, and takes no step;
// a click on the drawing elsewhere still steps.
TEST_F(CaptionHint, AClickOnAStageCaptionSelectsItsRow) {
    ClickRow(0);
    for (int i = 0; i < 6; ++i) ClickButton(ids::Step);
    ASSERT_EQ(Sim().stepsSinceReset(), 6u);
    StageCaptions captions;
    ComputeStageCaptions(Sim(), captions);
    ASSERT_GT(captions.hint.length, 0u) << "dark to begin with";
    for (int s : {2, 0, 4}) {
        SCOPED_TRACE(captions.stages[size_t(s)].text());
        const Caption& c = captions.stages[size_t(s)];
        ASSERT_TRUE(c.names);
        ClickAt(OnScreen(c));
        EXPECT_EQ(Sim().stepsSinceReset(), 6u) << "no step";
        EXPECT_EQ(List(ids::InstructionList).selectedAddress(), int(c.address));
        EXPECT_EQ(Sim().stageRing().highlightStage, s);
        StageCaptions now;
        ComputeStageCaptions(Sim(), now);
        EXPECT_EQ(now.hint.length, 0u);
        EXPECT_EQ(now.stages[size_t(s)].colour, Sim().stageRing().stageColourKey(s)) << "its caption takes its colour";
    }
    // Under the captions, on the drawing: a step.
    const Caption& ex = captions.stages[2];
    ClickAt(OnScreen(ex) + wxPoint(0, 40));
    EXPECT_EQ(Sim().stepsSinceReset(), 7u);
}

// A program just loaded or parsed is coloured from its first step: its first row is
// selected, whichever row was before. After one step only address 0 has been fetched.
TEST_F(CaptionHint, ANewProgramStartsWithItsFirstInstructionSelected) {
    for (const char* how : {"load", "parse"}) {
        SCOPED_TRACE(how);
        ClickRow(3);
        ASSERT_EQ(List(ids::InstructionList).selectedAddress(), 12);
        if (std::string(how) == "load") {
            f.LoadFile(CORVANE_SOURCE_DIR "/examples/hazards.def");
        } else {
            f.programEditor()->SetValue("ADDI $1, $0, 1\nADDI $2, $0, 2\nADDI $3, $0, 3\nADDI $4, $0, 4\n");
            Button(ids::ParseButton);
        }
        Pump(100);
        EXPECT_EQ(List(ids::InstructionList).selectedAddress(), 0);
        ClickButton(ids::Step);
        ASSERT_EQ(Sim().stepsSinceReset(), 1u);
        StageCaptions captions;
        ComputeStageCaptions(Sim(), captions);
        EXPECT_EQ(captions.hint.length, 0u) << captions.hint.text();
        EXPECT_GT(ColouredPixels(Capture()), 20) << "the fetched first instruction is not coloured";
    }
}
