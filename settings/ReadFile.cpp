#include "settings/ReadFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

FileRead systemReason(int error, std::string& reason) {
    reason = std::strerror(error);
    return error == ENOENT ? FileRead::Missing : FileRead::Failed;
}

FileRead tooLarge(unsigned long long bytes, FileLimit limit, std::string& reason) {
    reason = "it holds " + (bytes > limit.bytes ? std::to_string(bytes) + " bytes, more" : std::string("more")) +
             " than the " + std::to_string(limit.bytes) + " " + limit.kind + " may have";
    return FileRead::TooLarge;
}

// What stat or fstat says of a file about to be read.
FileRead judge(const struct stat& st, FileLimit limit, std::string& reason) {
    if (S_ISDIR(st.st_mode)) return systemReason(EISDIR, reason);
    // A FIFO, a device or a socket may never end, or never begin.
    if (!S_ISREG(st.st_mode)) {
        reason = "it is not a regular file";
        return FileRead::NotRegular;
    }
    if (uint64_t(st.st_size) > limit.bytes) return tooLarge(uint64_t(st.st_size), limit, reason);
    return FileRead::Done;
}

// The file at path opened for reading once it is known to be a regular file that fits,
// or -1 with outcome and reason set.
int openRegular(const std::string& path, FileLimit limit, FileRead& outcome, std::string& reason) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        outcome = systemReason(errno, reason);
        return -1;
    }
    if ((outcome = judge(st, limit, reason)) != FileRead::Done) return -1;
    // Non-blocking and checked again once open: the path may have been replaced meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        outcome = systemReason(errno, reason);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        outcome = systemReason(errno, reason);
    } else {
        outcome = judge(st, limit, reason);
    }
    if (outcome == FileRead::Done) return fd;
    ::close(fd);
    return -1;
}

}  // namespace

FileRead CheckRegularFile(const std::string& path, FileLimit limit, std::string& reason) {
    FileRead outcome = FileRead::Done;
    const int fd = openRegular(path, limit, outcome, reason);
    if (fd >= 0) ::close(fd);
    return outcome;
}

FileRead ReadRegularFile(const std::string& path, FileLimit limit, std::string& text, std::string& reason) {
    FileRead outcome = FileRead::Done;
    const int fd = openRegular(path, limit, outcome, reason);
    if (fd < 0) return outcome;
    outcome = ReadOpenFile(fd, limit, text, reason);
    ::close(fd);
    return outcome;
}

FileRead ReadOpenFile(int fd, FileLimit limit, std::string& text, std::string& reason) {
    // One byte past the limit tells a file that is too large from one that fits exactly.
    const size_t most = limit.bytes + 1;
    std::string read(std::min<size_t>(most, 16384), '\0');
    size_t used = 0;
    while (used < most) {
        if (used == read.size()) read.resize(std::min(most, read.size() * 2));
        const ssize_t n = ::read(fd, read.data() + used, read.size() - used);
        if (n == 0) break;
        if (n > 0) {
            used += size_t(n);
            continue;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Standard input left non-blocking by whoever started us: wait as a plain read would.
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, -1) >= 0 || errno == EINTR) continue;
        }
        return systemReason(errno, reason);
    }
    if (used > limit.bytes) return tooLarge(0, limit, reason);
    read.resize(used);
    text = std::move(read);
    return FileRead::Done;
}

bool ReadSettingsText(const std::string& path, std::string& text, std::string& reason, bool* unread) {
    text.clear();
    reason.clear();
    if (unread) *unread = false;
    switch (ReadRegularFile(path, SettingsFileLimit, text, reason)) {
    case FileRead::Done: return true;
    case FileRead::Missing: reason.clear(); return false;
    case FileRead::NotRegular:
    case FileRead::TooLarge:
    case FileRead::Failed: break;
    }
    text.clear();
    struct stat st {};
    if (unread) *unread = !(::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    return false;
}
