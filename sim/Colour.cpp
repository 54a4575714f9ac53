/*
 * Holds the process-wide colour table, which loadColourTable fills from the settings through
 * setTableColour and the getters read by key.
 */
#include "sim/Colour.h"

#include <array>

unsigned rotation = 0;
int highlightStage = 0;

namespace {
// Index 0 stays unset; it answers keys outside 1..12.
std::array<Colour, 13> colourTable{};

size_t slot(ColourKey key) {
    const int k = int(key);
    return (k >= 1 && k <= 12) ? size_t(k) : 0;
}
}  // namespace

void setTableColour(ColourKey key, Rgba c) {
    const size_t i = slot(key);
    // Dropping bad keys here keeps the shared fallback entry unset.
    if (i == 0) return;
    // The alpha passed in is ignored; a channel of 51 is stored as 0.2.
    colourTable[i] = Colour{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f, true};
}

const Colour& tableColour(ColourKey key) {
    return colourTable[slot(key)];
}

Rgba tableColourAsRgb(ColourKey key) {
    const Colour& c = tableColour(key);
    // An unset entry comes out as opaque black.
    return Rgba{uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255), 255};
}

void loadColourTable() {
    const Settings& settings = Settings::Instance();
    for (int k = 1; k <= 12; ++k) setTableColour(ColourKey(k), settings.GetColour(k));
}

Colour colourLerp(const Colour& a, const Colour& b, float t) {
    // t is not clamped: 0 gives a, 1 gives b, values beyond extrapolate.
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t, true};
}
