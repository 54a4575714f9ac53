#include "settings/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// A temporary is named ".cv", eight hex digits of its target's name, "-" and mkstemp's six letters.
constexpr size_t HashDigits = 8;
constexpr size_t RandomLetters = 6;
constexpr size_t TemporaryNameLength = 3 + HashDigits + 1 + RandomLetters;
// Older than this, a temporary belongs to no save still running.
constexpr time_t StaleSeconds = 60;
// As the kernel's own limit on links followed in one path.
constexpr int MostLinks = 40;

// The temporary name must stay short whatever the target's length (a legal
// 255-byte name leaves no room for a suffix), yet name its target so that a
// later save can find and remove what a killed one left.
std::string temporaryPrefix(std::string_view base) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : base) hash = (hash ^ c) * 16777619u;
    char text[16];
    std::snprintf(text, sizeof text, ".cv%08x-", unsigned(hash));
    return text;
}

bool isTemporaryName(std::string_view name) {
    if (name.size() != TemporaryNameLength || name.substr(0, 3) != ".cv" || name[3 + HashDigits] != '-') return false;
    auto all = [](std::string_view part, auto accept) {
        for (char c : part)
            if (!accept(c)) return false;
        return true;
    };
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    const auto letter = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    return all(name.substr(3, HashDigits), hex) && all(name.substr(3 + HashDigits + 1), letter);
}

// Those of the same target go at once, as this save supersedes them; others once a
// minute old, since a save in progress takes far less.
void removeStale(const std::string& dir, const std::string& prefix) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (!isTemporaryName(name)) continue;
        const std::string path = dir + "/" + std::string(name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (name.substr(0, prefix.size()) == prefix || now - st.st_mtime > StaleSeconds) ::unlink(path.c_str());
    }
    ::closedir(d);
}

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

constexpr int CancelCheckMilliseconds = 100;

// To a pipe or device opened without blocking: waits for room in steps short enough to
// notice a cancel, and gives up on a reader that takes nothing for too long.
// 0, or the error (ECANCELED, ETIMEDOUT for those two).
int writeWaiting(int fd, std::string_view bytes, const WriteLimits& limits) {
    using Clock = std::chrono::steady_clock;
    auto lastProgress = Clock::now();
    while (!bytes.empty()) {
        if (limits.cancel && limits.cancel->load()) return ECANCELED;
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(size_t(n));
            lastProgress = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
        int wait = limits.cancel ? CancelCheckMilliseconds : -1;
        if (limits.stallMilliseconds > 0) {
            const auto waited =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastProgress).count();
            if (waited >= limits.stallMilliseconds) return ETIMEDOUT;
            const int left = int(limits.stallMilliseconds - waited);
            wait = wait < 0 ? left : std::min(wait, left);
        }
        pollfd room{fd, POLLOUT, 0};
        if (::poll(&room, 1, wait) < 0 && errno != EINTR) return errno;
    }
    return 0;
}

bool fail(std::string* reason, int error) {
    if (reason) *reason = std::strerror(error);
    return false;
}

bool failSaying(std::string* reason, const char* text) {
    if (reason) *reason = text;
    return false;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Where the bytes must go: path with every symbolic link at its end followed, even one
// whose target does not exist yet. 0, or the error.
int followLinks(const std::string& path, std::string& resolved) {
    resolved = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(resolved.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        if (links == MostLinks) return ELOOP;
        char target[4096];
        const ssize_t n = ::readlink(resolved.c_str(), target, sizeof target);
        if (n < 0) return errno;
        if (n == 0) return ENOENT;
        if (size_t(n) == sizeof target) return ENAMETOOLONG;
        const std::string link(target, size_t(n));
        resolved = link[0] == '/' ? link : folderOf(resolved) + "/" + link;
    }
}

// 0 when the user may write at path (an existing file or a folder), or the error.
int writePermission(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    // The superuser may write anything, but a file without write permission was made read-only on purpose.
    if ((st.st_mode & 0222) == 0) return EACCES;
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

// A device or a pipe takes the bytes as they come: nothing to replace, no temporary.
bool writeInPlace(const std::string& path, bool regular, std::string_view bytes, std::string* reason,
                  const WriteLimits& limits) {
    if (const int error = regular ? writePermission(path) : 0; error != 0) return fail(reason, error);
    // Never wait for a reader that may not come.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (regular ? O_TRUNC : 0));
    if (fd < 0) {
        if (errno == ENXIO) return failSaying(reason, "it is a pipe that nothing is reading from");
        return fail(reason, errno);
    }

    // A reader that goes away must be a failed write, not the end of the program.
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    int error = writeWaiting(fd, bytes, limits);
    if (error == EPIPE && !alreadyPending) {
        const timespec now{};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == ECANCELED) return failSaying(reason, "the writing was cancelled");
    if (error == ETIMEDOUT) {
        const int seconds = (limits.stallMilliseconds + 999) / 1000;
        if (reason)
            *reason = "it is a pipe or device that took nothing for " + std::to_string(seconds) +
                      (seconds == 1 ? " second" : " seconds");
        return false;
    }
    return error == 0 || fail(reason, error);
}

bool replace(const std::string& target, const struct stat* old, std::string_view bytes, std::string* reason) {
    const std::string dir = folderOf(target);
    const std::string base = target.substr(target.rfind('/') + 1);
    if (base.empty()) return fail(reason, EISDIR);
    if (const int error = old ? writePermission(target) : 0; error != 0) return fail(reason, error);
    if (const int error = writePermission(dir); error != 0) return fail(reason, error);

    const std::string prefix = temporaryPrefix(base);
    removeStale(dir, prefix);
    std::string temporary = (dir == "/" ? "/" : dir + "/") + prefix + std::string(RandomLetters, 'X');
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return fail(reason, errno);

    // mkstemp makes the file private: keep the replaced file's owner and permissions,
    // or give a new file the usual ones.
    mode_t mode;
    if (old) {
        mode = old->st_mode & 07777;
        // Only the superuser may give a file away: for anyone else the file stays theirs.
        [[maybe_unused]] const int kept = ::fchown(fd, old->st_uid, old->st_gid);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int error = 0;
    if (!writeAll(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error == 0) return true;
    ::unlink(temporary.c_str());
    return fail(reason, error);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* reason,
                         const WriteLimits& limits) {
    if (path.empty()) return fail(reason, ENOENT);
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return fail(reason, errno);
    if (exists) {
        if (S_ISDIR(st.st_mode)) return fail(reason, EISDIR);
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return writeInPlace(path, false, bytes, reason, limits);
        if (!S_ISREG(st.st_mode))
            return failSaying(reason, "it is neither a regular file nor a device or pipe that can be written to");
    }
    std::string target;
    if (const int error = followLinks(path, target); error != 0) return fail(reason, error);
    if (exists) {
        // A name that leads to the file only through the system's own links (/dev/stdout to a
        // file since deleted) gives no folder to replace it in.
        struct stat found {};
        if (::stat(target.c_str(), &found) != 0 || found.st_dev != st.st_dev || found.st_ino != st.st_ino)
            return writeInPlace(path, true, bytes, reason, limits);
    }
    return replace(target, exists ? &st : nullptr, bytes, reason);
}
