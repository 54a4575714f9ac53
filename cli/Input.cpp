#include "cli/Input.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "asm/Scanner.h"
#include "sim/Simulator.h"

std::string InputName(const std::string& path) {
    return path == "-" ? std::string("standard input") : "'" + path + "'";
}

bool ReadSourceInput(const std::string& path, std::string& text, std::string& problem) {
    const bool fromStdin = path == "-";
    const int fd = fromStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot read " + InputName(path) + ": " + std::strerror(errno);
        return false;
    }
    // One byte past the limit tells a source that is too large from one that fits exactly.
    text.resize(MaxSourceBytes + 1);
    size_t used = 0;
    int error = 0;
    while (used < text.size()) {
        const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        used += size_t(n);
    }
    if (!fromStdin) ::close(fd);
    text.resize(used);
    if (error != 0) {
        problem = "cannot read " + InputName(path) + ": " + std::strerror(error);
        return false;
    }
    if (used > MaxSourceBytes) {
        problem = InputName(path) + " is larger than " + std::to_string(MaxSourceBytes) +
                  " bytes, the most a program source may hold";
        return false;
    }
    return true;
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

int LoadProgramToRun(Simulator& sim, const std::string& path, LayoutKind layout) {
    HeldSource source;
    if (std::string unreadable; !source.Hold(path, unreadable)) {
        std::cerr << "corvane-run: " << unreadable << "\n";
        return 1;
    }
    sim.LoadDefinition(source.path());
    sim.AssembleProgram("");
    sim.SetLayout(layout);
    for (uint64_t i = 0; i < 512; ++i) sim.MemoryAt(2)->Write(i, uint32_t(sim.InitialData(i)));
    if (!sim.assembled()) {
        const int count = sim.program().ErrorCount();
        for (int n = 0; n < count; ++n) std::cerr << sim.ErrorMessage(n) << "\n";
        return 2;
    }
    return 0;
}
