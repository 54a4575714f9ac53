// Colours of the drawing and the process-wide drawing state.
#pragma once

#include "settings/Settings.h"

struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
    bool set = false;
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

void setTableColour(ColourKey key, Rgba c);
const Colour& tableColour(ColourKey key);
Rgba tableColourAsRgb(ColourKey key);
// Reloads entries 1..12 from Settings::Instance().
void loadColourTable();

Colour colourLerp(const Colour& a, const Colour& b, float t);

// Turns stage numbers into ring slots; advanced by the simulator.
extern unsigned rotation;
// Stage of the instruction selected in the instruction list, -1 for none.
extern int highlightStage;
