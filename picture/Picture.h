// The datapath drawing as a picture file for slides: PNG, SVG or PDF, no display needed.
#pragma once

#include <string>

#include "picture/FramePainter.h"

class Simulator;

enum class PictureFormat { Png, Svg, Pdf };

inline constexpr double SmallestPictureScale = 0.1;
inline constexpr double LargestPictureScale = 8;

// Draws the simulator with its view state into the bytes of a file of the given format,
// PictureWidth x PictureHeight times scale (pixels for PNG and SVG, points for PDF),
// with the stage captions and cycle counter over it when asked (as the window shows them).
// False with a reason in error when the picture cannot be made.
bool RenderPicture(const Simulator& simulator, PictureFormat format, double scale, std::string& bytes,
                   std::string& error, bool withCaptions = false);
