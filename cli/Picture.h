// --png, --svg and --pdf: the datapath as the window draws it, written to a file.
#pragma once

#include <cstdint>
#include <string>

#include "picture/Picture.h"

class Output;
class Simulator;

struct PictureRequest {
    PictureFormat format = PictureFormat::Png;
    std::string path;
    double scale = 1;
    // The instruction to follow when single-instruction highlighting is on,
    // chosen where it stands after the steps, as a click in the instruction list would.
    uint64_t selectAddress = 0;
    // Every instruction in its colour: single-instruction highlighting off.
    bool all = false;
};

// Whether the picture's path names standard output: "-", or a name for the file standard
// output goes to (/dev/stdout).
bool IsStandardOutput(const std::string& path);

// Takes the colours and display options of corvane.conf in the working folder (as below)
// and the selection into the simulator's view state.
void TakePictureView(Simulator& simulator, bool all, uint64_t selectAddress);

// Writes a picture's bytes atomically to path, or to out when it names standard output;
// returns the exit status (0, or 1 with one line on standard error).
int WritePictureFile(const std::string& path, const std::string& bytes, Output& out);

// Takes the colours and display options of the settings file in the working folder
// (built-in defaults without one, saying why on standard error when it cannot be read)
// into the simulator's view state, applies the selection, draws and writes the file
// atomically, or to out when the path names standard output. Returns the exit status
// (0, or 1 with a message on standard error).
int WriteDatapathPicture(Simulator& simulator, const PictureRequest& request, Output& out);
