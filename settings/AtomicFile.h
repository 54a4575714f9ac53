// The one way Corvane replaces a file on disk.
#pragma once

#include <string>
#include <string_view>

// Writes bytes to a short temporary name beside the file, syncs it and renames it over
// the file, so a reader never sees half a file and a failure keeps the old one.
//
// Only a regular file is replaced (or created), keeping its permission bits and, where the
// system allows, its owner. A symbolic link is followed and its target replaced. A character
// device (/dev/null, a terminal) or a pipe (/dev/stdout in a pipeline) is written as it is,
// without a temporary; a pipe nothing reads from is refused rather than waited on.
//
// Refused as an editor would, with the system's reason: a file or folder the user may not
// write, and a file or folder without any write permission bit, even for the superuser.
//
// Temporaries a killed earlier save left behind are removed: at once for the same file, and
// those of any file in the folder once they are a minute old.
//
// On failure returns false and, when reason is given, the reason ("No space left on device",
// "File name too long", "Is a directory", "Permission denied", ...).
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* reason = nullptr);
