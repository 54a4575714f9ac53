// libFuzzer entry: any bytes as program text, through every way text reaches
// the assembler.
#include <cstddef>
#include <cstdint>
#include <string>

#include "asm/Isa.h"
#include "asm/Program.h"
#include "asm/Scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);

    Scanner scanner;
    Program program(scanner);
    program.Assemble(text);

    // Results must stay consistent with the text they came from.
    for (const auto& [address, record] : program.Lines()) {
        if (address % 4 != 0 || (record.error && program.WordAt(address) != 0)) {
            __builtin_trap();
        }
        if (!record.error) {
            // A canonical line assembles to itself.
            Scanner again;
            Program check(again);
            check.Assemble(record.text + "Data:");
            if (check.LineAt(0).text != record.text || check.WordAt(0) != program.WordAt(address)) {
                __builtin_trap();
            }
        }
        InstructionFieldsText(program.WordAt(address), program.KindAt(address), NumberFormat::Binary);
    }
    if (!program.ErrorMessage(program.ErrorCount()).empty()) {
        __builtin_trap();
    }

    // Data written back as a definition file writes it reads the same low 32 bits.
    const auto data = program.Data();
    int checked = 0;
    for (const auto& [index, value] : data) {
        if (++checked > 64) {
            break;
        }
        program.SetDataAt(index, value);
        Scanner itemScanner;
        Program itemProgram(itemScanner);
        itemProgram.Assemble("Data:" + program.DataItemText(index));
        if (uint32_t(uint64_t(itemProgram.DataAt(0))) != uint32_t(uint64_t(value))) {
            __builtin_trap();
        }
        FormatValue(uint64_t(value), false, true, NumberFormat::Hexadecimal);
    }

    // An empty text reassembles the exhausted source: only the label error.
    program.Assemble("");
    if (program.ErrorCount() != 1 || program.ErrorCode(0) != 12) {
        __builtin_trap();
    }
    return 0;
}
