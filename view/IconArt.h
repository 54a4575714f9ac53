// The application's icons as pixels, drawn by code, so the window, the desktop's icon theme
// and the web page's manifest show one picture in every size.
#pragma once

#include <cstdint>
#include <vector>

enum class IconDesign {
    Alu,       // an ALU fed by two coloured wires: the application icon
    Pipeline,  // five pipeline stages between register slabs
};

// size x size pixels, rows from the top, four bytes each (red, green, blue, alpha).
std::vector<uint8_t> IconPixels(int size, IconDesign design);
