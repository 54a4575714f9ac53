// The one way Corvane replaces a file on disk.
#pragma once

#include <atomic>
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
// A pipe or device that takes nothing for a while is waited on as limits say: by default
// for as long as it takes, as a plain write would.
struct WriteLimits {
    // Looked at every tenth of a second while waiting; once true the write stops.
    const std::atomic<bool>* cancel = nullptr;
    // A reader that takes nothing for this long fails the write; 0 waits for ever.
    int stallMilliseconds = 0;
};

// On failure returns false and, when reason is given, the reason ("No space left on device",
// "File name too long", "Is a directory", "Permission denied", ...).
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* reason = nullptr,
                         const WriteLimits& limits = {});
