// The one way Corvane replaces a file on disk.
#pragma once

#include <string>
#include <string_view>

// Writes bytes to a short temporary name beside path, syncs it and renames it
// over path, so a reader never sees half a file and a failure keeps the old one.
// Temporary files a killed earlier save of the same path left behind are removed.
// On failure returns false and, when reason is given, the system's reason
// ("No space left on device", "File name too long", "Is a directory", ...).
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* reason = nullptr);
