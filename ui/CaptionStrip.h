// The strip above the drawing that holds the stage captions, the hint and the hazard
// lines, so no wire runs through them and they cover no part.
#pragma once

struct StageCaptions;

struct CaptionStrip {
    double pixels = 0;  // its height at zoom 1
    double shift = 0;   // world units added to a caption's y to put it in the strip
};

// Room for the captions as they are now, and never less than the stage captions' lines
// and one more, so the drawing does not jump when a hazard line comes and goes.
CaptionStrip CaptionStripFor(const StageCaptions& captions);
