/*
 * Reads the number format and the switches from the settings store, with the four shown switches
 * held in an array indexed by setting id.
 */
#include "view/DisplayOptions.h"

std::array<bool, setting::Last + 1> DisplayOptions::defaultFlags() {
    // Last + 1 entries make Last itself a valid index; ids not listed below stay false.
    std::array<bool, setting::Last + 1> f{};
    f[setting::ShowInstructionsInFields] = true;
    f[setting::ShowControlLines] = true;
    f[setting::ShowPcLines] = true;
    f[setting::ShowPopups] = true;
    return f;
}

void DisplayOptions::LoadFromSettings(const Settings& settings) {
    // The first true format wins; with none true the present one stays.
    if (settings.GetBool(setting::BinaryFormat))
        numberFormat = NumberFormat::Binary;
    else if (settings.GetBool(setting::DecimalFormat))
        numberFormat = NumberFormat::Decimal;
    else if (settings.GetBool(setting::HexadecimalFormat))
        numberFormat = NumberFormat::Hexadecimal;

    for (SettingId k :
         {setting::ShowInstructionsInFields, setting::ShowControlLines, setting::ShowPcLines, setting::ShowPopups})
        flags[k] = settings.GetBool(k);
    boldDataLines = settings.GetBool(setting::ShowBoldDataLines);
    highlightSingleInstruction = settings.GetBool(setting::HighlightSingleInstruction);
}
