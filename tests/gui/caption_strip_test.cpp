// The stage captions, the hint and the hazard line stand in a strip of their own above the
// drawing: no wire runs through them and they cover no part, at every text size and zoom.
// Measured on the canvas's own pixels.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/ViewSettings.h"
#include "sim/StageCaptions.h"
#include "tests/gui/GuiWorld.h"
#include "ui/ViewControls.h"

using namespace gui;

namespace {

struct Shot {
    std::vector<unsigned char> rgb;  // bottom row first
    int width = 0, height = 0;
    // Ink: far from the white background in some channel. The hint's pale band is not ink;
    // every wire colour and every caption's text is.
    bool Ink(int x, int y) const {
        const unsigned char* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return std::min({p[0], p[1], p[2]}) < 175;
    }
};

Shot Take() {
    MyGLCanvas& canvas = *Frame().drawingCanvas();
    Shot shot;
    EXPECT_TRUE(canvas.Capture(shot.rgb));
    shot.width = canvas.DeviceWidth();
    shot.height = canvas.DeviceHeight();
    return shot;
}

// The strip's rows in the picture (bottom row first), device pixels: [low, high).
struct Band {
    int low = 0, high = 0;
};
Band StripRows() {
    MyGLCanvas& canvas = *Frame().drawingCanvas();
    const wxRect strip = canvas.CaptionStripRect();
    const double device = canvas.DeviceScale();
    return {int(std::lround((canvas.clientHeight() - strip.GetBottom() - 1) * device)),
            int(std::lround((canvas.clientHeight() - strip.y) * device))};
}

// The longest run of ink along a row and up a column inside the strip.
struct Runs {
    int across = 0, up = 0, ink = 0;
};
Runs InkRuns(const Shot& shot, Band band) {
    Runs runs;
    for (int y = band.low; y < std::min(band.high, shot.height); ++y)
        for (int x = 0, run = 0; x < shot.width; ++x) {
            run = shot.Ink(x, y) ? run + 1 : 0;
            runs.ink += run > 0;
            runs.across = std::max(runs.across, run);
        }
    for (int x = 0; x < shot.width; ++x)
        for (int y = band.low, run = 0; y < std::min(band.high, shot.height); ++y) {
            run = shot.Ink(x, y) ? run + 1 : 0;
            runs.up = std::max(runs.up, run);
        }
    return runs;
}

void TextSize(int percent) {
    for (size_t i = 0; i < std::size(ids::TextSizes); ++i)
        if (ViewSettings::TextPercents[i] == percent) Menu(ids::TextSizes[i]);
    Pump(150);
}

}  // namespace

// data-hazard on the pipelined layout: a step that marks a hazard in EX (the line under the
// stage captions), and one where the highlighted instruction has left the pipeline (the hint
// in its band). Both at 100, 150 and 200 % text and at 100 % and fitted zoom: the strip holds
// ink, none of it a wire's run across or up the strip, and the drawing under the strip is the
// same pixel for pixel as with captions off (but for the cycle counter in its corner).
TEST(CaptionStrip, NoWireCrossesItAndItCoversNoPart) {
    ResetState();
    MyFrame& f = Frame();
    f.viewControl()->ShowDiagram(false);
    f.LoadFile(CORVANE_SOURCE_DIR "/examples/data-hazard.def");
    Menu(ids::LayoutPipelined);
    List(ids::InstructionList).SelectRow(0);
    f.ColourInstructionRows();
    MyGLCanvas& canvas = *f.drawingCanvas();

    struct Moment {
        const char* what;
        bool (*shown)(const StageCaptions&);
    };
    const Moment moments[] = {{"a hazard line", [](const StageCaptions& c) { return c.wrong.length > 0; }},
                              {"the hint", [](const StageCaptions& c) { return c.hint.length > 0; }}};
    for (const Moment& moment : moments) {
        Button(ids::Reset);
        StageCaptions captions;
        for (int i = 0; i < 12; ++i) {
            ComputeStageCaptions(Sim(), captions);
            if (moment.shown(captions)) break;
            Button(ids::Step);
        }
        ASSERT_TRUE(moment.shown(captions)) << moment.what << " never shows";
        for (int percent : {100, 150, 200})
            for (int zoom : {ids::ZoomActual, ids::ZoomFit}) {
                SCOPED_TRACE(std::string(moment.what) + " at " + std::to_string(percent) + " %" +
                             (zoom == ids::ZoomFit ? ", fitted" : ", 100 % zoom"));
                TextSize(percent);
                Menu(zoom);
                Pump(150);
                const double scale = percent / 100.0, pixels = canvas.viewZoom().zoom * canvas.DeviceScale();
                const Band band = StripRows();
                ASSERT_GT(band.high - band.low, int(scale * 13 * pixels)) << "a strip a line high at least";
                const Shot on = Take();
                const Runs runs = InkRuns(on, band);
                EXPECT_GT(runs.ink, int(200 * scale * pixels)) << "the captions stand in the strip";
                // Letters of the stroke font touch at some sizes, but no word makes a run as long as a
                // wire across the strip; a glyph is no higher than a line.
                EXPECT_LT(runs.across, int(std::ceil(60 * scale * pixels))) << "a line across the strip";
                EXPECT_LE(runs.up, int(std::ceil((CaptionAscent + CaptionDescent + 1) * scale * pixels)))
                    << "a line up through the strip";

                canvas.ShowCaptions(false);
                const Shot off = Take();
                canvas.ShowCaptions(true);
                Pump(100);
                ASSERT_EQ(off.width, on.width);
                ASSERT_EQ(off.height, on.height);
                // The counter's corner: its text at the size, with a margin.
                ComputeStageCaptions(Sim(), captions);
                const int counterRight =
                    int((captions.cycle.x * CaptionPixelsPerUnitX + captions.cycle.width + 2) * pixels);
                const int counterTop =
                    int((captions.cycle.y * CaptionPixelsPerUnitY + CaptionAscent * scale + 2) * pixels);
                long differing = 0;
                for (int y = 0; y < band.low; ++y)
                    for (int x = 0; x < on.width; ++x) {
                        if (x <= counterRight && y <= counterTop) continue;
                        const size_t i = (size_t(y) * size_t(on.width) + size_t(x)) * 3;
                        differing += !std::equal(&on.rgb[i], &on.rgb[i] + 3, &off.rgb[i]);
                    }
                EXPECT_EQ(differing, 0) << "the captions draw over the datapath";
            }
    }
    TextSize(100);
    Menu(ids::ZoomActual);
}
