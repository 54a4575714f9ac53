#include "cli/Input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "asm/Scanner.h"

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
