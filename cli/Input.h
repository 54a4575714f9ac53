// Program sources as the runner takes them: a file or standard input, never more than MaxSourceBytes.
#pragma once

#include <string>

#include "model/Types.h"

class Simulator;

// Reads path ("-" is standard input) into text: a regular file, or standard input read to
// at most MaxSourceBytes + 1 bytes. False with a one-line message in problem ("cannot read
// 'x': reason", or that the source is too large).
bool ReadSourceInput(const std::string& path, std::string& text, std::string& problem);

// The name the runner's messages use for path.
std::string InputName(const std::string& path);

// Loads the program in path (a file, or "-" for standard input) into sim on the layout,
// with its initial data, and sends sim's diagnostics to standard error. 0 when it is ready
// to run; 1 after saying on standard error why it could not be read; 2 after printing its
// assembly errors there.
int LoadProgramToRun(Simulator& sim, const std::string& path, LayoutKind layout);
