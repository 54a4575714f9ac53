/*
 * Turns 8-bit colours into floats and back, blends them, and finds text colours that read on a
 * given background. The contrast code builds in layers: contrastRatio compares the luminances of
 * two colours, and readableOn calls it repeatedly on mixes made by colourLerp.
 */
#include "view/Colour.h"

#include <algorithm>
#include <cmath>

#include "view/DisplayKeys.h"

ColourTable ColourTable::FromSettings(const Settings& settings) { return LoadColourTable(settings); }

void ColourTable::set(ColourKey key, Rgba c) {
    const size_t i = slot(key);
    // Slot 0 answers lookups with unknown keys, so writing it would make those look set.
    if (i == 0) return;
    entries[i] = Colour{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f, true};
}

Rgba ColourTable::asRgb(ColourKey key) const {
    const Colour& c = (*this)[key];
    return Rgba{uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255), 255};
}

Colour colourLerp(const Colour& a, const Colour& b, float t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t, true};
}

namespace {
double linear(float channel) {
    const double c = std::clamp(double(channel), 0.0, 1.0);
    // Undoes the sRGB curve, which is straight near black; 0.5 comes out near 0.214.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
}  // namespace

double relativeLuminance(const Colour& c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }

double contrastRatio(const Colour& a, const Colour& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // The 0.05 keeps the divisor above zero for black: white and black give 1.05 / 0.05 = 21, in
    // either order.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour readableOn(const Colour& ink, const Colour& background, double minimum) {
    if (contrastRatio(ink, background) >= minimum) return ink;
    // Scaling the channels towards black keeps the hue; mixing with white keeps it too.
    const Colour black{0, 0, 0, ink.a, true}, white{1, 1, 1, ink.a, true};
    const bool darken = contrastRatio(black, background) >= contrastRatio(white, background);
    const Colour& end = darken ? black : white;
    // The least step towards the end that reads: contrast grows with the step.
    float low = 0, high = 1;
    // high moves only to mixes that passed, so it ends on the readable side; if none passes it
    // stays 1 and the result is plain black or white.
    for (int i = 0; i < 24; ++i) {
        const float middle = (low + high) / 2;
        if (contrastRatio(colourLerp(ink, end, middle), background) >= minimum)
            high = middle;
        else
            low = middle;
    }
    Colour shade = colourLerp(ink, end, high);
    shade.a = ink.a;
    return shade;
}

int StagePaletteOf(const std::array<Rgba, 5>& stages) {
    for (size_t p = 0; p < StagePalettes.size(); ++p) {
        bool same = true;
        for (size_t s = 0; s < stages.size(); ++s) {
            const Rgba a = stages[s], b = StagePalettes[p].stages[s];
            same = same && a.r == b.r && a.g == b.g && a.b == b.b;
        }
        // One differing channel in one stage is enough to reject a preset.
        if (same) return int(p);
    }
    return -1;
}
