// The stage-colour presets, judged from the colours alone with colour science written
// here: WCAG contrast on the background, CIEDE2000 differences in CIELAB, and the
// colours as people with protanopia, deuteranopia and tritanopia see them (Machado,
// Oliveira and Fernandes 2009, severity 1, applied to linear RGB).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "view/Colour.h"

namespace {

// Takes colours from 8-bit sRGB to linear light, then either to luminance for contrast or to
// CIELAB, where DeltaE2000 measures how far apart two of them look. AsSeen puts a colour-vision
// matrix between the linear and Lab steps, and SmallestDifference runs it over every pairing of
// the stage colours and the inactive wires' colour. The first test holds this arithmetic to known
// figures; later ones use it to hold presets to thresholds. The background and inactive colours
// come from one shared Settings object, so changing a default can fail a preset that was not
// touched.
struct Rgb {
    double r, g, b;  // linear, 0..1
};
struct Lab {
    double L, a, b;
};
using Matrix = std::array<std::array<double, 3>, 3>;

// Undoes the sRGB curve: a short straight segment near black, a power curve above it. Channel 10
// is 0.0392 and gives 0.0030 by division; channel 128 is 0.502 and gives about 0.216 by the power.
double ToLinear(uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Rgb Linear(Rgba c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }

double Luminance(Rgba c) {
    const Rgb l = Linear(c);
    return 0.2126 * l.r + 0.7152 * l.g + 0.0722 * l.b;
}

// Puts the lighter colour on top, so the order of arguments does not matter and the result runs
// from 1 to 21 (white on black: 1.05 / 0.05). Alpha plays no part.
double Contrast(Rgba a, Rgba b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Linear sRGB (D65) to CIELAB with the D65 white.
Lab ToLab(Rgb c) {
    const double x = 0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b;
    const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
    const double z = 0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b;
    auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        // The straight line replaces the cube root near zero, where the root is too steep. f(0) is
        // 4/29, which makes black come out at L = 116 * 4/29 - 16 = 0.
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    const double fx = f(x / 0.95047), fy = f(y / 1.0), fz = f(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// CIEDE2000 with kL = kC = kH = 1 (Sharma, Wu and Dalal 2005).
double DeltaE2000(const Lab& p, const Lab& q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cMean = (c1 + c2) / 2;
    // g stretches the a axis for dull colours: 0.5 for greys, close to 0 for vivid ones. With two
    // greys c7 is 0, and the 25^7 term keeps the division defined.
    const double c7 = std::pow(cMean, 7), g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double C1 = std::hypot(a1, p.b), C2 = std::hypot(a2, q.b);
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = Degrees(std::atan2(b, a));
        // Moves atan2's negative angles up so that hues lie in 0 to 360, which the single wraps by
        // 360 and 180 below rely on.
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L, dC = C2 - C1;
    double dh = 0;
    // A grey has no hue, so its hue difference stays 0. Otherwise the shorter way round is taken:
    // from 350 to 10 the raw -340 becomes 20.
    if (C1 * C2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(C1 * C2) * std::sin(Radians(dh / 2));
    const double L = (p.L + q.L) / 2, C = (C1 + C2) / 2;
    double h = h1 + h2;
    // Hues more than 180 apart need the mean on the other side of the circle: 350 and 20 average
    // to 185, which becomes 5. If one colour is grey its hue is 0, so the plain sum is already the
    // other colour's hue.
    if (C1 * C2 != 0) {
        h = (h1 + h2) / 2;
        if (std::abs(h1 - h2) > 180) h += h < 180 ? 180 : -180;
    }
    const double t = 1 - 0.17 * std::cos(Radians(h - 30)) + 0.24 * std::cos(Radians(2 * h)) +
                     0.32 * std::cos(Radians(3 * h + 6)) - 0.20 * std::cos(Radians(4 * h - 63));
    // Peaks at 30 degrees for a mean hue of 275, in the blues, and fades quickly on both sides;
    // through rt it ties the chroma and hue differences together there.
    const double theta = 30 * std::exp(-std::pow((h - 275) / 25, 2));
    const double C7 = std::pow(C, 7), rc = 2 * std::sqrt(C7 / (C7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * (L - 50) * (L - 50) / std::sqrt(20 + (L - 50) * (L - 50));
    const double sc = 1 + 0.045 * C, sh = 1 + 0.015 * C * t;
    const double rt = -std::sin(Radians(2 * theta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

struct Vision {
    const char* name;
    bool simulated;
    Matrix m;
};
// The tests pick entries by position, normal vision as 0 and tritanopia as 3, so keep the order.
// Each matrix row adds up to about 1, which leaves greys as they are.
const Vision Visions[] = {
    {"normal vision", false, {}},
    {"protanopia",
     true,
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     true,
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     true,
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

Lab AsSeen(Rgba c, const Vision& v) {
    Rgb l = Linear(c);
    if (v.simulated) {
        const double in[3] = {l.r, l.g, l.b};
        double out[3];
        // Saturated colours can leave the 0 to 1 range: pure green under protanopia gives red
        // 1.052583, cut to 1, and pure blue gives -0.204868, cut to 0.
        for (int i = 0; i < 3; ++i)
            out[i] = std::clamp(v.m[i][0] * in[0] + v.m[i][1] * in[1] + v.m[i][2] * in[2], 0.0, 1.0);
        l = {out[0], out[1], out[2]};
    }
    return ToLab(l);
}

// The smallest difference among the five colours and the inactive wires' colour, and which pair it is.
double SmallestDifference(const std::array<Rgba, 5>& stages, Rgba inactive, const Vision& v, std::string* pair) {
    std::vector<Rgba> all(stages.begin(), stages.end());
    // The inactive colour goes last, at index 5, which is how the message below tells it from a
    // stage.
    all.push_back(inactive);
    double smallest = 1e9;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const double d = DeltaE2000(AsSeen(all[i], v), AsSeen(all[j], v));
            if (d < smallest) {
                smallest = d;
                *pair = (i < 5 ? "stage " + std::to_string(i + 1) : "inactive") + " and " +
                        (j < 5 ? "stage " + std::to_string(j + 1) : "inactive wires");
            }
        }
    return smallest;
}

const StagePalette& Named(const std::string& name) {
    for (const StagePalette& p : StagePalettes)
        if (name == p.name) return p;
    // ADD_FAILURE marks the test failed but lets it run on, so a preset must still be returned.
    ADD_FAILURE() << "no preset " << name;
    return StagePalettes[0];
}

const Settings& Defaults() {
    static const Settings defaults("/nonexistent-folder/corvane.conf");
    return defaults;
}

}  // namespace

// The colour science itself, on published CIEDE2000 test pairs and on figures known for the
// default colours (green and cyan hardly show on white; tritanopes barely tell some apart).
TEST(StagePalettes, ColourScienceAgreesWithPublishedFigures) {
    struct Pair {
        Lab p, q;
        double expected;
    };
    // The last two pairs differ only in the second a, 0.0009 against 0.0011. That moves the hues
    // from just under to just over 180 apart, so they exercise both branches of the mean hue.
    const Pair pairs[] = {{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
                          {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
                          {{50, 2.5, 0}, {50, 3.2592, 0.3350}, 1.0000},
                          {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
                          {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
                          {{50, -0.001, 2.49}, {50, 0.0009, -2.49}, 4.8045},
                          {{50, -0.001, 2.49}, {50, 0.0011, -2.49}, 4.7461}};
    for (const Pair& pair : pairs) {
        EXPECT_NEAR(DeltaE2000(pair.p, pair.q), pair.expected, 5e-4);
        // Swapping the colours flips the sign of every difference, and the distance must not
        // change.
        EXPECT_NEAR(DeltaE2000(pair.q, pair.p), pair.expected, 5e-4);
    }
    const Lab white = ToLab({1, 1, 1});
    EXPECT_NEAR(white.L, 100, 1e-3);
    EXPECT_NEAR(white.a, 0, 1e-2);
    EXPECT_NEAR(white.b, 0, 1e-2);

    const Rgba background = Defaults().GetColour(setting::BackgroundColour);
    // On white, green gives 1.05 / (0.7152 + 0.05) = 1.37, so this also depends on the default
    // background.
    EXPECT_NEAR(Contrast({0, 255, 0, 255}, background), 1.37, 0.01);
    EXPECT_NEAR(Contrast({0, 255, 255, 255}, background), 1.25, 0.01);
    // Each simulated vision keeps white white and black black.
    for (const Vision& v : Visions) {
        EXPECT_NEAR(AsSeen({255, 255, 255, 255}, v).L, 100, 0.5) << v.name;
        EXPECT_NEAR(AsSeen({0, 0, 0, 255}, v).L, 0, 1e-9) << v.name;
    }
    std::string pair;
    EXPECT_NEAR(SmallestDifference(Named("Standard").stages, Defaults().GetColour(setting::InactiveLinkColour),
                                   Visions[3], &pair),
                9.3, 0.1)
        << pair;
}

// Walks the stage settings by adding to Stage1Colour, so their five identifiers must stay
// consecutive and in stage order.
TEST(StagePalettes, StandardIsTheSettingsDefaults) {
    ASSERT_EQ(std::string(StagePalettes[0].name), "Standard");
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(StagePalettes[0].stages[size_t(s)], Defaults().GetColour(setting::Stage1Colour + s)) << s;
    EXPECT_EQ(StagePalettes[0].wirePercent, 100);
}

// 4.5 is the WCAG AA ratio for normal text. Separation is judged for normal vision only.
TEST(StagePalettes, ProjectorReadsOnTheBackgroundAndKeepsItsColoursApart) {
    const StagePalette& projector = Named("Projector");
    const Rgba background = Defaults().GetColour(setting::BackgroundColour);
    for (int s = 0; s < 5; ++s) EXPECT_GE(Contrast(projector.stages[size_t(s)], background), 4.5) << "stage " << s + 1;
    std::string pair;
    EXPECT_GE(
        SmallestDifference(projector.stages, Defaults().GetColour(setting::InactiveLinkColour), Visions[0], &pair), 20)
        << pair;
    EXPECT_GT(projector.wirePercent, 100) << "thicker wires";
}

TEST(StagePalettes, ColourBlindSafeStaysApartUnderEachColourVision) {
    const StagePalette& safe = Named("Colour-blind safe");
    const Rgba background = Defaults().GetColour(setting::BackgroundColour);
    for (int s = 0; s < 5; ++s) EXPECT_GE(Contrast(safe.stages[size_t(s)], background), 3) << "stage " << s + 1;
    for (const Vision& v : Visions) {
        std::string pair;
        EXPECT_GE(SmallestDifference(safe.stages, Defaults().GetColour(setting::InactiveLinkColour), v, &pair), 15)
            << v.name << ": " << pair;
    }
}

// Works on a copy of each preset. Flipping the lowest green bit shifts the channel by one without
// overflow, so the match must be exact, and no other preset may lie that close.
TEST(StagePalettes, ColoursAreKnownAsTheirPreset) {
    for (size_t p = 0; p < StagePalettes.size(); ++p) {
        std::array<Rgba, 5> stages = StagePalettes[p].stages;
        EXPECT_EQ(StagePaletteOf(stages), int(p));
        stages[4].a = 0;
        EXPECT_EQ(StagePaletteOf(stages), int(p)) << "alpha is not a colour";
        stages[2].g ^= 1;
        EXPECT_EQ(StagePaletteOf(stages), -1);
    }
}
