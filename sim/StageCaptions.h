// What the captions on the drawing say and where they stand: a caption per
// pipeline stage (or one for the single-cycle datapath) and a cycle counter.
// Plain data, worked out without a display; the canvas draws it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/Types.h"
#include "view/Colour.h"

class Simulator;

// The single-cycle PC takes its next value every seventh pass.
inline constexpr int PassesPerInstruction = 7;

// The canvas's default scale: one world unit is 4.6 x 5 pixels.
inline constexpr float CaptionPixelsPerUnitX = 4.6f;
inline constexpr float CaptionPixelsPerUnitY = 5.0f;

struct Caption {
    std::array<char, 320> buffer{};  // the whole line, e.g. "EX: ADD $3, $1, $2"
    size_t length = 0;
    ColourKey colour = ColourKey::Text;
    bool bubble = false;  // "(bubble)": flushed earlier, or nothing in the stage
    bool struck = false;  // discarded by the IF/ID reset in this cycle: drawn struck through
    // The instruction the caption names, which a click on it selects.
    bool names = false;
    uint64_t address = 0;
    // Start of the text's baseline in world units, and pixel extents at the default zoom and
    // the view's text scale (an upper bound there: the larger sizes are drawn in a narrower font).
    float x = 0, y = 0;
    int width = 0;      // pixels of the whole line
    int textStart = 0;  // pixels from the start to the instruction text (what a strike covers)

    std::string_view text() const { return {buffer.data(), length}; }
};

struct StageCaptions {
    std::array<Caption, 5> stages;  // IF..WB on the pipelined layouts
    int count = 0;                  // 5 pipelined, 1 single-cycle
    Caption cycle;                  // "cycle 12", lower-left corner
    // Why the drawing shows no instruction's colour and what to do about it, on a
    // line of its own under the stage captions; empty while anything is coloured.
    Caption hint;
    // The hint's second line, when one line at the text size cannot hold it; empty otherwise.
    Caption hintMore;
    // The marks against the program of the instruction in EX, e.g. "ADD $2, $1, $1 uses $1 = 8,
    // but the program meant 7 (load-use hazard)", in its colour on a line of its own under the
    // stage captions (and under the hint); a second line when one cannot hold it. Empty when none.
    // Once the run has left the program: "From cycle 8 on the run no longer follows the program:
    // nothing after that is marked.", after the branch that left it in its cycle.
    Caption wrong;
    Caption wrongMore;
    double scale = 1;  // the view's text size the extents are measured at
};

// Fills out from the simulator's state; allocates nothing. Colours follow the
// wires': with "Highlight single instruction" on a pipelined layout only the
// selected instruction's caption is in its colour, the others in the text colour.
// Stage captions never overlap: at larger text sizes they move apart, and when a
// line cannot hold them all, the later ones go on a second line below.
void ComputeStageCaptions(const Simulator& sim, StageCaptions& out);

// True when the single-instruction highlight leaves every wire and caption
// without an instruction's colour that they would have without it: the selected
// instruction is not in the pipeline (or nothing is selected) while others are.
// The single-cycle drawing ignores the highlight, so never there.
bool HighlightLeavesNothingColoured(const Simulator& sim);

// The stage caption under a point of the drawing (world units), -1 for none.
int StageCaptionAt(const StageCaptions& captions, double x, double y);

// Where the hint's line starts at the normal text size: between the two highest wires
// of both pipelined layouts (y 168 and 171), right of the forwarding layout's PC loop
// (x 2). Larger text puts it a line below the lowest line of stage captions.
inline constexpr float HintBaseline = 168.8f;
inline constexpr float HintLeft = 4.0f;

// The hint's band: its text at the text size `scale` with a margin, in world units.
struct CaptionBand {
    float left = 0, bottom = 0, right = 0, top = 0;
};
CaptionBand HintBand(const Caption& hint, double scale = 1.0);

// Cycles are counted from 1 at the last reset; on the single-cycle layout a cycle
// is one instruction (seven steps).
uint64_t CurrentCycle(const Simulator& sim);
// The cycle after that many steps since a reset on the layout.
uint64_t CycleAfterSteps(LayoutKind layout, uint64_t steps);

// Width in pixels of text in the drawing's bitmap font (GLUT Helvetica 10).
int CaptionTextWidth(std::string_view text);
// Glyph rows above and below the baseline, in pixels.
inline constexpr int CaptionAscent = 10;
inline constexpr int CaptionDescent = 3;
