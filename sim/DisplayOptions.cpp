/*
 * Gives the shared display state its starting values; entries that defaultFlags does not set stay
 * false, because the array is value-initialised before the four are turned on.
 */
#include "sim/DisplayOptions.h"

namespace {
std::array<bool, setting::Last + 1> defaultFlags() {
    std::array<bool, setting::Last + 1> f{};
    f[setting::ShowInstructionsInFields] = true;
    f[setting::ShowControlLines] = true;
    f[setting::ShowPcLines] = true;
    f[setting::ShowPopups] = true;
    return f;
}
}  // namespace

std::array<bool, setting::Last + 1> DisplayOptions::flags = defaultFlags();
bool DisplayOptions::boldDataLines = true;
bool DisplayOptions::highlightSingleInstruction = true;
NumberFormat DisplayOptions::numberFormat = NumberFormat::Decimal;
