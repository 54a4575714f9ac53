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

// A source read with ReadSourceInput and held in memory under a path of its own, which the
// definition loader opens as it opens a file: standard input and pipes load like files, the
// bytes checked against the limit are the bytes loaded, and nothing is written to disk.
class HeldSource {
public:
    HeldSource() = default;
    ~HeldSource();
    HeldSource(const HeldSource&) = delete;
    HeldSource& operator=(const HeldSource&) = delete;

    // False with a one-line message in problem.
    bool Hold(const std::string& path, std::string& problem);
    const std::string& path() const { return heldPath; }

private:
    int fd = -1;
    std::string heldPath;
};

// Puts the program's initial data in the data memory, as a run starts after SetLayout.
void StartProgram(Simulator& sim);

// Loads the program in path (a file, or "-" for standard input) into sim on the layout,
// with its initial data. 0 when it is ready to run; 1 after saying on standard error why
// it could not be read; 2 after printing its assembly errors there.
int LoadProgramToRun(Simulator& sim, const std::string& path, LayoutKind layout);
