// Text for a drawing that is zoomed or on a high-density display, where the
// bitmap font would stay at its one size.
#pragma once

#include <string_view>

// Draws text at the current raster position, as the bitmap font would, with
// GLUT's stroke font sized like the bitmap font times scale. Nothing is drawn
// when the raster position is outside the viewport (as with the bitmap font).
void drawStrokeText(std::string_view text, double scale);
