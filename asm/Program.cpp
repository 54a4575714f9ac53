/*
 * Assembles in one pass: instruction lines up to the data label, then data items after its colon,
 * then the lookup tables. The parsing methods share the current token, the address and the line's
 * error count; each reads a token before judging it, so on return the token is the last one
 * consumed. The first error in a line consumes the rest of it and turns the remaining steps for
 * that line into no-ops. Words, texts and kinds are stored by byte address and can be queried
 * after Assemble.
 */
#include "asm/Program.h"

#include <cstdio>

namespace {

// Memory offsets are limited to what the instruction memory can reach.
constexpr int32_t offsetLimit = 16384;
constexpr int32_t immediateLow = -32768;
constexpr int32_t immediateHigh = 32767;

}  // namespace

Program::Program(Scanner& scanner) : scanner(scanner) {
    // Indexed by error code; codes 0 and 11 have no text and stay empty.
    auto message = [this](AsmError code) -> std::string& { return messages[size_t(code)]; };
    message(AsmError::InstructionRequired) = "Instruction is required.";
    message(AsmError::DollarRequired) = "'$' is required.";
    message(AsmError::RegisterRequired) = "Register number is required.";
    message(AsmError::RegisterOutOfRange) = "Register number was outside allowable bounds (0-31).";
    message(AsmError::CommaRequired) = "',' is required.";
    message(AsmError::OffsetRequired) = "Offset number is required.";
    message(AsmError::LeftParenRequired) = "'(' is required.";
    message(AsmError::RightParenRequired) = "')' is required.";
    message(AsmError::ImmediateRequired) = "Immediate number is required.";
    message(AsmError::EndOfLineRequired) = "End of line required after instruction.";
    message(AsmError::DataLabelRequired) = "'Data' label is required.";
    message(AsmError::ImmediateOutOfRange) = "Immediate number was outside allowable bounds (-32768..32767).";
}

bool Program::Assemble(const std::string& text) {
    // A leftover EndOfInput from an earlier run would skip the instruction loop altogether.
    token = TokenKind::Unknown;
    totalErrors = 0;
    address = 0;
    if (!text.empty()) {
        programText = text;
        scanner.SetSource(programText);
    }
    words.clear();
    lines.clear();
    kinds.clear();
    errors.clear();
    // The scanner works one character ahead: NextToken judges the character already read, so the
    // first one must be loaded here, after the source is set.
    scanner.ReadChar();

    while (token != TokenKind::EndOfInput && token != TokenKind::DataLabel) {
        LineStep();
    }
    if (token == TokenKind::EndOfInput) {
        RecordError(AsmError::DataLabelRequired);
    }
    // Everything between the label and its colon is passed over, line ends included.
    while (token != TokenKind::Colon && token != TokenKind::EndOfInput) {
        Next();
    }
    for (uint64_t index = 0; token != TokenKind::EndOfInput; ++index) {
        DataItem(index);
    }
    // Must come after parsing, since WordAt and KindAt answer from these tables for the
    // instruction memory's addresses.
    FillTables();
    return totalErrors == 0;
}

void Program::FillTables() {
    // Cleared first, so a shorter program leaves no words of the previous one behind.
    wordTable.fill(0);
    kindTable.fill(Mnemonic::None);
    for (const auto& [at, word] : words)
        if (at % 4 == 0 && at / 4 < InstructionWords) wordTable[at / 4] = word;
    for (const auto& [at, k] : kinds)
        if (at % 4 == 0 && at / 4 < InstructionWords) kindTable[at / 4] = k;
}

void Program::TakeSource(std::string text) {
    programText = std::move(text);
    scanner.SetSource(programText);
}

// tokenValue changes only on a Number token, so it is meaningful only right after one was read.
void Program::Next() {
    token = scanner.NextToken();
    if (token == TokenKind::Number) {
        tokenValue = scanner.Value();
    }
}

// End of input counts as a line end, so a last line without a line break is complete and the
// skipping in RecordError terminates.
bool Program::LineEnded() const { return token == TokenKind::EndOfLine || token == TokenKind::EndOfInput; }

void Program::LineStep() {
    Next();
    lineErrors = 0;
    switch (token) {
    case TokenKind::Instruction:
        kind = scanner.Instruction();
        if (kind == Mnemonic::LW || kind == Mnemonic::SW) {
            MemoryForm();
        } else if (IsIFormat(kind)) {
            ImmediateForm();
        } else if (IsRFormat(kind)) {
            RegisterForm();
        } else {
            NopForm();
        }
        break;
    case TokenKind::EndOfInput:
    case TokenKind::EndOfLine:
    case TokenKind::DataLabel: break;  // a blank line takes no address
    default:
        RecordError(AsmError::InstructionRequired);
        // The line gets a text but no word or kind, so its address reads as 0 and None. It still
        // takes four bytes, which keeps the addresses of later lines in step.
        KeepLineAsTyped();
        address += 4;
        break;
    }
}

void Program::NopForm() {
    // Stored before the rest is checked, so a line with an error keeps its kind although it gets
    // no word.
    kinds[address] = kind;
    EndOfLine();
    FinishLine(0, std::string(MnemonicText(kind)) + "\n");
}

void Program::MemoryForm() {
    kinds[address] = kind;
    const int rt = Register();
    Expect(TokenKind::Comma, AsmError::CommaRequired);
    const int32_t offset = Number(AsmError::OffsetRequired);
    // Both limits are allowed: 16384 passes and 16385 fails, with the same error code as a missing
    // offset.
    if (lineErrors == 0 && (offset < -offsetLimit || offset > offsetLimit)) {
        RecordError(AsmError::OffsetRequired);
    }
    Expect(TokenKind::LeftParen, AsmError::LeftParenRequired);
    const int rs = Register();
    Expect(TokenKind::RightParen, AsmError::RightParenRequired);
    EndOfLine();
    // Both arguments are built even after an error, with 0 for operands that were not read;
    // FinishLine then discards them.
    FinishLine(EncodeIFormat(kind, rt, rs, offset), MemoryFormText(kind, rt, offset, rs));
}

void Program::ImmediateForm() {
    kinds[address] = kind;
    const int r1 = Register();
    Expect(TokenKind::Comma, AsmError::CommaRequired);
    const int r2 = Register();
    Expect(TokenKind::Comma, AsmError::CommaRequired);
    const int32_t n = Number(AsmError::ImmediateRequired);
    // Wider values would spill into the register and opcode fields.
    if (lineErrors == 0 && (n < immediateLow || n > immediateHigh)) {
        RecordError(AsmError::ImmediateOutOfRange);
    }
    EndOfLine();
    // The first register written goes into the rt field and the second into rs, for BEQ as for
    // ADDI.
    FinishLine(EncodeIFormat(kind, r1, r2, n), ImmediateFormText(kind, r1, r2, n));
}

void Program::RegisterForm() {
    kinds[address] = kind;
    const int rd = Register();
    Expect(TokenKind::Comma, AsmError::CommaRequired);
    const int rs = Register();
    Expect(TokenKind::Comma, AsmError::CommaRequired);
    const int rt = Register();
    EndOfLine();
    FinishLine(EncodeRFormat(kind, rd, rs, rt), RFormatText(kind, rd, rs, rt));
}

void Program::FinishLine(uint64_t word, const std::string& canonical) {
    if (lineErrors > 0) {
        KeepLineAsTyped();
    } else {
        words[address] = word;
        lines[address] = LineRecord{canonical, false};
    }
    address += 4;
}

// The scanner updates LastLine when it reaches the line's end, so this must run after RecordError
// has skipped to it.
void Program::KeepLineAsTyped() { lines[address] = LineRecord{scanner.LastLine(), true}; }

int Program::Register() {
    // After an error the line's end is already consumed; reading on would eat tokens of the next
    // line. The same guard opens Expect, Number and EndOfLine.
    if (lineErrors > 0) {
        return 0;
    }
    Next();
    if (token != TokenKind::Dollar) {
        RecordError(AsmError::DollarRequired);
        return 0;
    }
    Next();
    if (token != TokenKind::Number) {
        RecordError(AsmError::RegisterRequired);
        return 0;
    }
    // The scanner reads "-1" as a single number, so the lower bound is needed as well.
    if (tokenValue < 0 || tokenValue > 31) {
        RecordError(AsmError::RegisterOutOfRange);
        return 0;
    }
    return tokenValue;
}

void Program::Expect(TokenKind expected, AsmError error) {
    if (lineErrors > 0) {
        return;
    }
    Next();
    if (token != expected) {
        RecordError(error);
    }
}

int32_t Program::Number(AsmError error) {
    if (lineErrors > 0) {
        return 0;
    }
    Next();
    if (token != TokenKind::Number) {
        RecordError(error);
        return 0;
    }
    return tokenValue;
}

void Program::EndOfLine() {
    if (lineErrors > 0) {
        return;
    }
    Next();
    if (!LineEnded()) {
        RecordError(AsmError::EndOfLineRequired);
    }
}

// One error per line: the rest of the line is passed over unexamined.
void Program::RecordError(AsmError error) {
    errors.push_back(error);
    // If the offending token is itself the line end, nothing is skipped and the next line is still
    // parsed.
    while (!LineEnded()) {
        Next();
    }
    ++lineErrors;
    ++totalErrors;
}

// An item is a value and the token after it (normally its comma), or a lone
// comma that leaves its index as it was.
void Program::DataItem(uint64_t index) {
    // Line ends and other tokens are passed over, so data may run across lines. With "5,,7" the
    // items are 5 at index 0, a lone comma at 1, and 7 at 2.
    do {
        Next();
    } while (token != TokenKind::Number && token != TokenKind::Comma && token != TokenKind::EndOfInput);
    if (token == TokenKind::Number) {
        data[index] = int64_t(tokenValue);
        Next();
    }
}

uint64_t Program::WordAt(uint64_t at) const {
    // Addresses beyond the table fall through to the map. Assembly stores multiples of 4 only, so
    // an unaligned address finds nothing and gives 0.
    if (at % 4 == 0 && at / 4 < InstructionWords) return wordTable[at / 4];
    const auto it = words.find(at);
    return it == words.end() ? 0 : it->second;
}

const LineRecord& Program::LineAt(uint64_t at) const {
    // A static empty record lets a reference be returned for an address without a line. References
    // to real records last until the next Assemble clears the map.
    static const LineRecord none;
    const auto it = lines.find(at);
    return it == lines.end() ? none : it->second;
}

Mnemonic Program::KindAt(uint64_t at) const {
    if (at % 4 == 0 && at / 4 < InstructionWords) return kindTable[at / 4];
    const auto it = kinds.find(at);
    return it == kinds.end() ? Mnemonic::None : it->second;
}

int64_t Program::DataAt(uint64_t index) const {
    const auto it = data.find(index);
    return it == data.end() ? 0 : it->second;
}

void Program::SetDataAt(uint64_t index, int64_t value) { data[index] = value; }

// An n outside the list gives code 0, for which ErrorMessage returns an empty text.
int Program::ErrorCode(int n) const { return (n >= 0 && size_t(n) < errors.size()) ? int(errors[size_t(n)]) : 0; }

std::string Program::ErrorMessage(int n) const { return messages[size_t(ErrorCode(n))]; }

std::string Program::DataItemText(uint64_t index) const {
    char text[24];
    // Written as unsigned 32 bits: -1 becomes "4294967295, ", which the scanner wraps back to -1
    // when read.
    std::snprintf(text, sizeof text, "%u, ", unsigned(uint32_t(uint64_t(DataAt(index)))));
    return text;
}
