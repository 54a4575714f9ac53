/*
 * Turns a path from the command line into program text, and that text into a loaded simulator.
 * LoadProgramToRun gets the bytes through ReadSourceInput and lets the simulator's result choose
 * the exit status. Reading problems come back as a string, so the caller decides where to print
 * them.
 */
#include "cli/Input.h"

#include <unistd.h>

#include <iostream>
#include <string_view>
#include <utility>

#include "asm/Scanner.h"
#include "asm/Sizes.h"
#include "settings/ReadFile.h"
#include "sim/Simulator.h"

std::string InputName(const std::string& path) {
    return path == "-" ? std::string("standard input") : "'" + path + "'";
}

bool ReadSourceInput(const std::string& path, std::string& text, std::string& problem) {
    std::string reason;
    // Standard input is already open and goes by its descriptor; any other path is opened by name
    // and must be a regular file.
    const FileRead read = path == "-" ? ReadOpenFile(STDIN_FILENO, ProgramFileLimit, text, reason)
                                      : ReadRegularFile(path, ProgramFileLimit, text, reason);
    switch (read) {
    case FileRead::Done: return true;
    case FileRead::TooLarge:
        problem = InputName(path) + " is larger than " + std::to_string(MaxSourceBytes) +
                  " bytes, the most a program source may hold";
        return false;
    case FileRead::NotRegular:
        // A pipe or a device given by name could keep the runner waiting or reading for ever.
        problem = "cannot read " + InputName(path) + ": " + reason + " (- reads standard input)";
        return false;
    // Both leave the switch for the general message below, which carries the reader's reason.
    case FileRead::Missing:
    case FileRead::Failed: break;
    }
    problem = "cannot read " + InputName(path) + ": " + reason;
    return false;
}

int LoadProgramToRun(Simulator& sim, const std::string& path, LayoutKind layout) {
    std::string text, unreadable;
    if (!ReadSourceInput(path, text, unreadable)) {
        std::cerr << "corvane-run: " << unreadable << "\n";
        return 1;
    }
    // Apart from the JSON on standard output, like the assembly errors.
    sim.SetDiagnostics([](std::string_view line) { std::cerr << line << '\n'; });
    sim.SetLayout(layout);
    // The text is given away here and not used again. On failure every message is printed, so one
    // run shows all the errors.
    if (sim.LoadProgramText(std::move(text)) != Simulator::Load::Ready) {
        const int count = sim.program().ErrorCount();
        for (int n = 0; n < count; ++n) std::cerr << sim.ErrorMessage(n) << "\n";
        return 2;
    }
    return 0;
}
