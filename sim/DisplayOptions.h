// Display state shared by the drawing, the lists and the pop-ups.
#pragma once

#include <array>

#include "asm/Isa.h"
#include "settings/Settings.h"

struct DisplayOptions {
    // Indexed by SettingId; entries 14, 18, 19 and 20 are used.
    static std::array<bool, setting::Last + 1> flags;
    static bool boldDataLines;
    static bool highlightSingleInstruction;
    static NumberFormat numberFormat;

    // The number format (first true of binary, decimal, hexadecimal; none keeps the current one),
    // then flags 14, 18, 19, 20, bold data lines and single-instruction highlighting.
    static void LoadFromSettings(const Settings& settings);
};
