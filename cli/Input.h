// Program sources as the runner takes them: a file or standard input, never more than MaxSourceBytes.
#pragma once

#include <string>

// Reads path ("-" is standard input) into text. Reads at most MaxSourceBytes + 1 bytes,
// so a device like /dev/zero costs no more than a large file. False with a one-line
// message in problem ("cannot read 'x': reason", or that the source is too large).
bool ReadSourceInput(const std::string& path, std::string& text, std::string& problem);

// The name the runner's messages use for path.
std::string InputName(const std::string& path);
