// Colours of the drawing: the twelve-entry table keyed like the colour settings.
#pragma once

#include <array>

#include "settings/Settings.h"

struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
    bool set = false;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// Colour-table keys; the same numbers as the colour settings 1..12.
enum class ColourKey : int {
    ComponentBody = 1,
    PipelineRegisterBody = 2,
    Stage1 = 3,
    Stage2 = 4,
    Stage3 = 5,
    Stage4 = 6,
    Stage5 = 7,
    Text = 8,
    ComponentFade = 9,
    Border = 10,
    InactiveLink = 11,
    Background = 12,
};

class ColourTable {
public:
    // Every colour from the settings store (its defaults when it read no file);
    // view/DisplayKeys.h pairs keys with settings.
    static ColourTable FromSettings(const Settings& settings);

    // Stores an 8-bit colour as floats with alpha 1; keys outside 1..12 are ignored.
    void set(ColourKey key, Rgba c);
    // An unset colour for keys outside 1..12.
    const Colour& operator[](ColourKey key) const { return entries[slot(key)]; }
    // 8-bit RGB, truncated, alpha 255.
    Rgba asRgb(ColourKey key) const;

private:
    static size_t slot(ColourKey key) {
        const int k = int(key);
        return (k >= 1 && k <= 12) ? size_t(k) : 0;
    }
    std::array<Colour, 13> entries{};  // entry 0 stays unset
};

Colour colourLerp(const Colour& a, const Colour& b, float t);

// WCAG 2 relative luminance of a colour (0 black .. 1 white) and the contrast
// ratio of two colours (1 .. 21), alpha ignored.
double relativeLuminance(const Colour& c);
double contrastRatio(const Colour& a, const Colour& b);

// Text in the hue of ink that reads on background: ink itself when its contrast
// is at least minimum, else the least darkening (or, on a dark background,
// lightening) of it that reaches minimum. 4.5 is WCAG's level for normal text.
inline constexpr double ReadableContrast = 4.5;
Colour readableOn(const Colour& ink, const Colour& background, double minimum = ReadableContrast);

// Stage-colour presets offered beside the colour buttons: the five stage colours and the
// wire width (percent of the normal one) that goes with them. Standard is the settings'
// own defaults; Projector reads on a projected white background (thicker wires);
// Colour-blind safe keeps its colours apart under protanopia, deuteranopia and tritanopia.
struct StagePalette {
    const char* name;
    std::array<Rgba, 5> stages;
    int wirePercent;
};
inline constexpr std::array<StagePalette, 3> StagePalettes{{
    {"Standard", {{{255, 0, 0, 255}, {0, 255, 0, 255}, {255, 0, 255, 255}, {0, 0, 255, 255}, {0, 255, 255, 255}}}, 100},
    {"Projector",
     {{{0xBB, 0x00, 0x33, 255},
       {0x11, 0x88, 0x11, 255},
       {0xBB, 0x00, 0xFF, 255},
       {0x11, 0x77, 0xAA, 255},
       {0x99, 0x66, 0x00, 255}}},
     200},
    {"Colour-blind safe",
     {{{0xAA, 0x55, 0x77, 255},
       {0x22, 0x55, 0x00, 255},
       {0x55, 0x00, 0x66, 255},
       {0x44, 0x88, 0xEE, 255},
       {0x88, 0x99, 0x00, 255}}},
     150},
}};
// The preset whose stage colours these are (alpha ignored), or -1.
int StagePaletteOf(const std::array<Rgba, 5>& stages);
