#include "view/Colour.h"

ColourTable ColourTable::FromSettings(const Settings& settings) {
    ColourTable table;
    for (int k = 1; k <= 12; ++k) table.set(ColourKey(k), settings.GetColour(k));
    return table;
}

void ColourTable::set(ColourKey key, Rgba c) {
    const size_t i = slot(key);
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
