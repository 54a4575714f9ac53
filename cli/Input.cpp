#include "cli/Input.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "asm/Scanner.h"
#include "asm/Sizes.h"
#include "settings/ReadFile.h"
#include "sim/Simulator.h"

std::string InputName(const std::string& path) {
    return path == "-" ? std::string("standard input") : "'" + path + "'";
}

bool ReadSourceInput(const std::string& path, std::string& text, std::string& problem) {
    std::string reason;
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
    case FileRead::Missing:
    case FileRead::Failed: break;
    }
    problem = "cannot read " + InputName(path) + ": " + reason;
    return false;
}

HeldSource::~HeldSource() {
    if (fd >= 0) ::close(fd);
}

bool HeldSource::Hold(const std::string& path, std::string& problem) {
    std::string text;
    if (!ReadSourceInput(path, text, problem)) return false;
    auto fail = [&] {
        problem = "cannot hold " + InputName(path) + " in memory: " + std::strerror(errno);
        return false;
    };
    fd = ::memfd_create("corvane-run-source", MFD_CLOEXEC);
    if (fd < 0) return fail();
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail();
        }
        p += n;
        left -= size_t(n);
    }
    heldPath = "/proc/self/fd/" + std::to_string(fd);
    // The loader reports a file it cannot open only as "File Error"; find out first.
    const int check = ::open(heldPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (check < 0) return fail();
    ::close(check);
    return true;
}

void StartProgram(Simulator& sim) {
    for (uint64_t i = 0; i < DataWords; ++i) sim.MemoryAt(2)->Write(i, uint32_t(sim.InitialData(i)));
}

int LoadProgramToRun(Simulator& sim, const std::string& path, LayoutKind layout) {
    HeldSource source;
    if (std::string unreadable; !source.Hold(path, unreadable)) {
        std::cerr << "corvane-run: " << unreadable << "\n";
        return 1;
    }
    sim.LoadDefinition(source.path());
    sim.AssembleProgram("");
    sim.SetLayout(layout);
    StartProgram(sim);
    if (!sim.assembled()) {
        const int count = sim.program().ErrorCount();
        for (int n = 0; n < count; ++n) std::cerr << sim.ErrorMessage(n) << "\n";
        return 2;
    }
    return 0;
}
