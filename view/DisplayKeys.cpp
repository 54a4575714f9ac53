/*
 * Moves display options and colours between the settings store and the view by walking the key
 * tables, so a new switch or colour needs a table row and no code here.
 */
#include "view/DisplayKeys.h"

void LoadDisplayOptions(const Settings& settings, DisplayOptions& options) {
    if (settings.GetBool(setting::BinaryFormat))
        options.numberFormat = NumberFormat::Binary;
    else if (settings.GetBool(setting::DecimalFormat))
        options.numberFormat = NumberFormat::Decimal;
    else if (settings.GetBool(setting::HexadecimalFormat))
        options.numberFormat = NumberFormat::Hexadecimal;
    // Each row pairs a setting id with a pointer to member, which picks the switch to write in
    // options.
    for (const OptionKey& k : OptionKeys) options.*k.option = settings.GetBool(k.id);
}

void StoreDisplayOptions(Settings& settings, const DisplayOptions& options) {
    for (const OptionKey& k : OptionKeys) settings.SetBool(k.id, options.*k.option);
}

ColourTable LoadColourTable(const Settings& settings) {
    ColourTable table;
    // Keys missing from ColourKeys would stay unset in the table.
    for (const ColourSetting& c : ColourKeys) table.set(c.key, settings.GetColour(c.id));
    return table;
}
