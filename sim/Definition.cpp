// Moving a program between the editor text, the data memory, the assembler and definition files.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/Simulator.h"

namespace {

std::string withoutDataWord(std::string text) {
    static const std::string word = "Data";
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) text.erase(at, word.size());
    return text;
}

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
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

// Writes the whole text beside the target, then renames it over the target,
// so a reader never sees a half-written file and a failed write keeps the old one.
bool replaceFile(const std::string& path, const std::string& text) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) {
        // mkstemp makes the file private to the user: keep the replaced file's
        // permissions, or give a new file the usual ones.
        struct stat old {};
        mode_t mode;
        if (::stat(path.c_str(), &old) == 0) {
            mode = old.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::chmod(temporary.c_str(), mode);
        ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    }
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

}  // namespace

bool Simulator::AssembleProgram(const std::string& text) {
    std::string source = withoutDataWord(text);
    if (!source.empty()) {
        source += "\nDATA:\n";
        const Memory* data = memories[2];
        for (uint64_t i = 0; i < 512; ++i) {
            source += std::to_string(data ? data->Read(i) : uint64_t(0));
            source += ", ";
        }
    }
    parsed = programStore->Assemble(source);
    return parsed;
}

std::string Simulator::DefinitionText() const {
    std::string text = ProgramText();
    text += "Data:\n";
    for (uint64_t i = 0; i < 512; ++i) {
        text += programStore->DataItemText(i);
        if (i % 16 == 15) text += "\n";
    }
    return text;
}

bool Simulator::SaveDefinition(const std::string& path) const {
    if (path.empty()) return false;
    return replaceFile(path, DefinitionText());
}

void Simulator::LoadDefinition(const std::string& path) {
    programStore.reset();
    scanner.reset();
    scanner = std::make_unique<Scanner>(path);
    programStore = std::make_unique<Program>(*scanner);
    parsed = scanner->FileGood() && programStore->ReadSource();
    LoadProgram();
}
