// Which line of the settings file holds each display option and each colour of the view.
#pragma once

#include "settings/Settings.h"
#include "view/Colour.h"
#include "view/DisplayOptions.h"

struct OptionKey {
    SettingId id;
    bool DisplayOptions::*option;
};
// The switches of DisplayOptions, in the order the Options dialog applies them.
inline constexpr OptionKey OptionKeys[] = {
    {setting::ShowInstructionsInFields, &DisplayOptions::showInstructionsInFields},
    {setting::ShowControlLines, &DisplayOptions::showControlLines},
    {setting::ShowPcLines, &DisplayOptions::showPcLines},
    {setting::ShowPopups, &DisplayOptions::showPopups},
    {setting::ShowBoldDataLines, &DisplayOptions::boldDataLines},
    {setting::HighlightSingleInstruction, &DisplayOptions::highlightSingleInstruction},
};

struct ColourSetting {
    SettingId id;
    ColourKey key;
};
inline constexpr ColourSetting ColourKeys[] = {
    {setting::ComponentColour, ColourKey::ComponentBody},
    {setting::PipeRegColour, ColourKey::PipelineRegisterBody},
    {setting::Stage1Colour, ColourKey::Stage1},
    {setting::Stage2Colour, ColourKey::Stage2},
    {setting::Stage3Colour, ColourKey::Stage3},
    {setting::Stage4Colour, ColourKey::Stage4},
    {setting::Stage5Colour, ColourKey::Stage5},
    {setting::TextColour, ColourKey::Text},
    {setting::FadeColour, ColourKey::ComponentFade},
    {setting::BorderColour, ColourKey::Border},
    {setting::InactiveLinkColour, ColourKey::InactiveLink},
    {setting::BackgroundColour, ColourKey::Background},
};

// The number format (first true of binary, decimal, hexadecimal; none keeps the current one)
// and every switch.
void LoadDisplayOptions(const Settings& settings, DisplayOptions& options);
// Every switch; the number format has settings of its own, kept by the Format menu.
void StoreDisplayOptions(Settings& settings, const DisplayOptions& options);
// All twelve colours (the store's defaults when it read no file).
ColourTable LoadColourTable(const Settings& settings);
