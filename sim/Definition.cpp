// Moving a program between the editor text, the data memory, the assembler and definition files.
#include <string>

#include "asm/Sizes.h"
#include "settings/AtomicFile.h"
#include "sim/Simulator.h"

namespace {

std::string withoutDataWord(std::string text) {
    static const std::string word = "Data";
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) text.erase(at, word.size());
    return text;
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

void Simulator::LoadDefinition(const std::string& path) {
    programStore.reset();
    scanner.reset();
    scanner = std::make_unique<Scanner>(path);
    programStore = std::make_unique<Program>(*scanner);
    parsed = scanner->FileGood() && programStore->ReadSource();
    LoadProgram();
}
