// What the drawing, the lists and the pop-ups show, as the Options dialog sets it.
#pragma once

#include <array>

#include "asm/Isa.h"
#include "settings/Settings.h"

struct DisplayOptions {
    // Indexed by SettingId; entries 14, 18, 19 and 20 are used.
    std::array<bool, setting::Last + 1> flags = defaultFlags();
    bool boldDataLines = true;
    bool highlightSingleInstruction = true;
    NumberFormat numberFormat = NumberFormat::Decimal;

    // The number format (first true of binary, decimal, hexadecimal; none keeps the current one),
    // then flags 14, 18, 19, 20, bold data lines and single-instruction highlighting.
    void LoadFromSettings(const Settings& settings);

private:
    static std::array<bool, setting::Last + 1> defaultFlags();
};
