// The assembler: a recursive-descent parser over a Scanner that also keeps
// everything it produced (words, line texts, kinds, initial data, errors).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "asm/Isa.h"
#include "asm/Scanner.h"
#include "asm/Sizes.h"

struct LineRecord {
    std::string text;
    bool error = false;
};

enum class AsmError : int {
    None = 0,
    InstructionRequired = 1,
    DollarRequired = 2,
    RegisterRequired = 3,
    RegisterOutOfRange = 4,
    CommaRequired = 5,
    OffsetRequired = 6,
    LeftParenRequired = 7,
    RightParenRequired = 8,
    ImmediateRequired = 9,
    EndOfLineRequired = 10,
    DataLabelRequired = 12,
    ImmediateOutOfRange = 13,
};

class Program {
public:
    explicit Program(Scanner& scanner);

    // True when no error was recorded. An empty text assembles what the
    // scanner already holds (a file just read). Initial data is kept.
    bool Assemble(const std::string& text);
    // A text already read becomes the program text and the scanner's source.
    void TakeSource(std::string text);

    uint64_t WordAt(uint64_t address) const;
    const LineRecord& LineAt(uint64_t address) const;
    Mnemonic KindAt(uint64_t address) const;
    int64_t DataAt(uint64_t index) const;
    void SetDataAt(uint64_t index, int64_t value);
    std::string ErrorMessage(int n) const;
    int ErrorCount() const { return totalErrors; }
    int ErrorCode(int n) const;
    std::string DataItemText(uint64_t index) const;
    const std::string& ProgramText() const { return programText; }

    const std::map<uint64_t, LineRecord>& Lines() const { return lines; }
    const std::map<uint64_t, int64_t>& Data() const { return data; }
    const std::map<uint64_t, uint64_t>& Words() const { return words; }

private:
    void Next();
    bool LineEnded() const;
    void LineStep();
    void NopForm();
    void MemoryForm();
    void ImmediateForm();
    void RegisterForm();
    void FinishLine(uint64_t word, const std::string& canonical);
    void KeepLineAsTyped();
    int Register();
    void Expect(TokenKind kind, AsmError error);
    int32_t Number(AsmError error);
    void EndOfLine();
    void RecordError(AsmError error);
    void DataItem(uint64_t index);
    // The instruction store's addresses as flat tables, so the clock reads a
    // kind without a tree walk; the maps keep anything outside them.
    void FillTables();

    Scanner& scanner;
    TokenKind token = TokenKind::Unknown;
    int32_t tokenValue = 0;
    int lineErrors = 0;
    int totalErrors = 0;

    Mnemonic kind = Mnemonic::None;
    uint64_t address = 0;

    std::array<std::string, 14> messages;

    std::map<uint64_t, uint64_t> words;
    std::map<uint64_t, LineRecord> lines;
    std::map<uint64_t, Mnemonic> kinds;
    std::map<uint64_t, int64_t> data;
    std::array<uint64_t, InstructionWords> wordTable{};
    std::array<Mnemonic, InstructionWords> kindTable{};
    std::vector<AsmError> errors;
    std::string programText;
};
