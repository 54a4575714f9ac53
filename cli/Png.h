// Pictures of the datapath as the canvas draws it, for slides and the help book.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Simulator;

inline constexpr int PngWidth = 1150;
inline constexpr int PngHeight = 870;

// Colour table and display options from the settings file in the working folder
// (built-in defaults when there is none), as the main window sets them at start.
void ApplyDisplaySettings();

// Draws the datapath off screen at PngWidth x PngHeight into rows of RGB bytes, top row
// first. Needs an X display (GLUT's fonts); false with a message in error otherwise.
bool RenderDatapath(Simulator& simulator, std::vector<uint8_t>& rgb, std::string& error);

// RGB rows (top first) as the bytes of an 8-bit PNG; false when they do not make a picture.
bool EncodePng(int width, int height, const std::vector<uint8_t>& rgb, std::string& bytes);

// Writes RGB rows (top first) as an 8-bit PNG; the file is replaced only when complete.
// On failure error names the file and the system's reason.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error);

// The --png action after a run: settings applied, drawn, written. Returns the exit
// status (0, or 1 with a message on standard error).
int WriteDatapathPng(Simulator& simulator, const std::string& path);
