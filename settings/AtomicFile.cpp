#include "settings/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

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

void removeStale(const std::string& dir, const std::string& prefix) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        // mkstemp replaces exactly six characters.
        if (name.size() == prefix.size() + 6 && name.substr(0, prefix.size()) == prefix)
            ::unlink((dir + "/" + std::string(name)).c_str());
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

bool fail(std::string* reason, int error) {
    if (reason) *reason = std::strerror(error);
    return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* reason) {
    if (path.empty()) return fail(reason, ENOENT);
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty()) return fail(reason, EISDIR);

    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return fail(reason, EISDIR);

    const std::string prefix = temporaryPrefix(base);
    removeStale(dir, prefix);
    std::string temporary = (dir == "/" ? "/" : dir + "/") + prefix + "XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return fail(reason, errno);

    // mkstemp makes the file private: keep the replaced file's permissions,
    // or give a new file the usual ones.
    mode_t mode;
    if (exists) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int error = 0;
    if (!writeAll(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error == 0) return true;
    ::unlink(temporary.c_str());
    return fail(reason, error);
}
