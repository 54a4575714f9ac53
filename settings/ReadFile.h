// Reading a file whole, the one way Corvane reads what a user named or left in a folder:
// only a regular file is opened, opening never waits (a FIFO, a device), and no more than
// a limit is read, so no file can stall, spin or flood the program.
#pragma once

#include <cstddef>
#include <string>

// How much a kind of file may hold, and what the messages call it.
struct FileLimit {
    size_t bytes;
    const char* kind;  // "a program" in "it holds 2000000 bytes, more than the 1048576 a program may have"
};

// Program sources (.def files and program text), as the assembler takes them.
inline constexpr FileLimit ProgramFileLimit{size_t(1) << 20, "a program"};
// Settings files (corvane.conf, corvane-view.conf); a complete one holds under 1 KiB.
inline constexpr FileLimit SettingsFileLimit{size_t(64) << 10, "a settings file"};

enum class FileRead {
    Done,
    Missing,     // nothing at the path (ENOENT)
    NotRegular,  // a FIFO, a device, a socket: "it is not a regular file"
    TooLarge,    // more than the limit
    Failed,      // anything else: no permission, a folder, a read error
};

// Whether path can be read whole, with the reason when it cannot: the system's
// ("Permission denied", "Is a directory", "Input/output error"), "it is not a regular file",
// or that it holds too much. Nothing but a regular file is opened, and without waiting.
FileRead CheckRegularFile(const std::string& path, FileLimit limit, std::string& reason);

// Reads the whole of the regular file at path into text, which is only changed when
// the whole file was read; the outcome and reason as above.
FileRead ReadRegularFile(const std::string& path, FileLimit limit, std::string& text, std::string& reason);

// Reads an open descriptor to its end (standard input, where a mode takes "-"), at most
// limit.bytes; text is only changed when all of it was read. The descriptor stays open.
FileRead ReadOpenFile(int fd, FileLimit limit, std::string& text, std::string& reason);

// A settings file's text for a store that reads it over its defaults: true with text
// when it was read, false and text empty when there is none (a first start) or it could
// not be read, reason then saying why (empty for none). unread is then set when there is
// something at path a save would write over (anything but a folder, which no save replaces).
bool ReadSettingsText(const std::string& path, std::string& text, std::string& reason, bool* unread = nullptr);
