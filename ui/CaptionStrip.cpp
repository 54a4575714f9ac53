/*
 * Measures how tall the captions stand from the top of the highest to the foot of the lowest, and
 * turns that into a strip height and an upward shift.
 */
#include "ui/CaptionStrip.h"

#include <algorithm>

#include "sim/StageCaptions.h"
#include "ui/ViewZoom.h"

namespace {
constexpr double MarginPixels = 3;
}  // namespace

CaptionStrip CaptionStripFor(const StageCaptions& captions) {
    const double scale = captions.scale;
    const double ascent = (CaptionAscent + 0.25) * scale / CaptionPixelsPerUnitY;
    const double descent = (CaptionDescent + 0.25) * scale / CaptionPixelsPerUnitY;
    // Captions without text leave these limits untouched; if none has text, top stays below bottom
    // and the strip is zero.
    double top = -1e9, bottom = 1e9;
    auto take = [&](const Caption& c) {
        if (c.length == 0) return;
        top = std::max(top, c.y + ascent);
        bottom = std::min(bottom, c.y - descent);
    };
    for (int i = 0; i < captions.count; ++i) take(captions.stages[size_t(i)]);
    take(captions.hint);
    take(captions.hintMore);
    take(captions.wrong);
    take(captions.wrongMore);
    if (top < bottom) return {};
    // Larger text may put the stage captions on two lines: room for those and one line under them.
    const double lineHeight = scale * (CaptionAscent + CaptionDescent + 2);
    const double least = (scale > 1 ? 3 : 2) * lineHeight;
    const double text = std::max((top - bottom) * CaptionPixelsPerUnitY, least);
    CaptionStrip strip;
    strip.pixels = text + 2 * MarginPixels;
    // Added to top, this puts the highest caption's upper edge MarginPixels below the strip's
    // upper edge.
    strip.shift = ViewZoom::WorldHigh + (strip.pixels - MarginPixels) / CaptionPixelsPerUnitY - top;
    return strip;
}
