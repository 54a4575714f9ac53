// The window icons, drawn at start-up: two designs at each of 48, 32, 24
// and 16 pixels, largest first.
#pragma once

#include <vector>

#include <wx/image.h>

const std::vector<wxImage>& IconImages();
