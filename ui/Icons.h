// The window icons, drawn at start-up: two designs at each of 48, 32, 24
// and 16 pixels, largest first.
#pragma once

#include <vector>

#include <wx/image.h>

const std::vector<wxImage>& IconImages();

// The first design (the About box icon) drawn at any size, for the desktop's
// icon theme; at 48, 32, 24 and 16 it is the window icon of that size.
wxImage ApplicationIcon(int size);
