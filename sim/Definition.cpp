// Moving a program between the editor text, the data memory, the assembler and definition files.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "asm/Sizes.h"
#include "settings/AtomicFile.h"
#include "sim/Simulator.h"

namespace {

// One pass, so a text made of the word costs no more than any other.
std::string withoutDataWord(const std::string& text) {
    static const std::string word = "Data";
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, from)) {
        out.append(text, from, at - from);
        from = at + word.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

// Why path cannot be loaded, or empty. Only a regular file is read: a device
// or a pipe may never end.
std::string loadProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    if (uint64_t(st.st_size) > MaxSourceBytes)
        return "it holds " + std::to_string(uint64_t(st.st_size)) + " bytes, more than the " +
               std::to_string(MaxSourceBytes) + " a program may have";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::strerror(errno);
    std::fclose(file);
    return "";
}

}  // namespace

bool Simulator::AssembleProgram(const std::string& text) {
    std::string source = withoutDataWord(text);
    if (!source.empty()) {
        source += "\nDATA:\n";
        const Memory* data = memories[2];
        for (uint64_t i = 0; i < DataWords; ++i) {
            source += std::to_string(data ? data->Read(i) : uint64_t(0));
            source += ", ";
        }
    }
    parsed = programStore->Assemble(source);
    // The marks belonged to the instructions of the program that was there.
    marks.Clear();
    return parsed;
}

std::string Simulator::DefinitionText() const {
    std::string text = ProgramText();
    text += "Data:\n";
    for (uint64_t i = 0; i < DataWords; ++i) {
        text += programStore->DataItemText(i);
        if (i % 16 == 15) text += "\n";
    }
    return text;
}

bool Simulator::SaveDefinition(const std::string& path, std::string* reason) const {
    return WriteFileAtomically(path, DefinitionText(), reason);
}

bool Simulator::LoadDefinition(const std::string& path, std::string* reason) {
    // A file that cannot be loaded leaves the program as it was.
    const std::string problem = loadProblem(path);
    if (!problem.empty()) {
        std::cout << "File Error" << std::endl;
        if (reason) *reason = problem;
        return false;
    }
    programStore.reset();
    scanner.reset();
    scanner = std::make_unique<Scanner>(path);
    programStore = std::make_unique<Program>(*scanner);
    parsed = scanner->FileGood() && programStore->ReadSource();
    LoadProgram();
    return true;
}
