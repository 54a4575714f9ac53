// Moving a program between the editor text, the data memory, the assembler and definition files.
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

}  // namespace

bool Simulator::AssembleProgram(const std::string& text, std::span<const int64_t> data) {
    std::string source = withoutDataWord(text);
    if (!source.empty()) {
        source += "\nDATA:\n";
        // As the data memory holds them once the run starts.
        for (uint64_t i = 0; i < DataWords; ++i) {
            source += std::to_string(i < data.size() ? uint32_t(data[i]) : uint32_t(0));
            source += ", ";
        }
    }
    const bool ok = programStore->Assemble(source);
    // A data section of the text's own ("data:" in another case) gives way to the words.
    for (uint64_t i = 0; i < DataWords; ++i) programStore->SetDataAt(i, i < data.size() ? data[i] : 0);
    return ok;
}

Simulator::Load Simulator::Parse(const std::string& text, std::span<const int64_t> data) {
    return StartProgram(AssembleProgram(text, data));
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
