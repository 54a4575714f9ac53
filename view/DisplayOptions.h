// What the drawing, the lists and the pop-ups show, as the Options dialog sets it.
// view/DisplayKeys.h says which line of the settings file holds each option.
#pragma once

#include "asm/Isa.h"

struct DisplayOptions {
    bool showInstructionsInFields = true;
    bool showControlLines = true;
    bool showPcLines = true;
    bool showPopups = true;
    bool boldDataLines = true;
    bool highlightSingleInstruction = true;
    NumberFormat numberFormat = NumberFormat::Decimal;

    friend bool operator==(const DisplayOptions&, const DisplayOptions&) = default;
};
