/*
 * Words the notices about programs, data and files that cannot be taken as written. The two
 * notices on excess lines share one helper for the line range and pass on its empty result, which
 * tells the caller there is nothing to report.
 */
#include "sim/ProgramNotices.h"

#include "asm/Program.h"
#include "asm/Sizes.h"

std::string ExcessLines(const Program& program) {
    const auto& lines = program.Lines();
    // The map is ordered by byte address, so this is the first line past the instruction memory
    // and rbegin below is the last line of the program.
    const auto first = lines.upper_bound(LastInstructionAddress);
    if (first == lines.end()) return "";
    // Four bytes per instruction and lines counted from 1: address 512 gives 512 / 4 + 1 = 129.
    const uint64_t from = first->first / 4 + 1, to = lines.rbegin()->first / 4 + 1;
    return from == to ? "line " + std::to_string(from) + " does not fit"
                      : "lines " + std::to_string(from) + " to " + std::to_string(to) + " do not fit";
}

std::string ExcessLinesNotice(const Program& program) {
    const std::string excess = ExcessLines(program);
    if (excess.empty()) return "";
    return "The program has more than 128 lines: " + excess +
           " in the 128-word instruction memory. Lines beyond the 128th are kept above in red, "
           "but they are not run and Save does not write them.";
}

std::string ExcessSavedNotice(const Program& program, std::string_view file) {
    const std::string excess = ExcessLines(program);
    if (excess.empty()) return "";
    return "Only the first 128 lines are written to " + std::string(file) + ": " + excess +
           " in the 128-word instruction memory.";
}

std::string InvalidDataWordNotice(uint64_t index, std::string_view text) {
    // The typed text may be long or hold anything; a short piece of it names the word.
    constexpr size_t Shown = 40;
    std::string shown(text.substr(0, Shown));
    // The dots appear only when something was cut: 40 bytes are shown whole, 41 become 40 and the
    // dots.
    if (text.size() > Shown) shown += "...";
    return "Data word " + std::to_string(index) + " reads 0: '" + shown +
           "' is not a whole number from -2147483647 to 2147483647.";
}

std::string KeptProgramNotice(uint64_t steps) {
    return "The last program without errors stays loaded and running, at step " + std::to_string(steps) +
           "; correct the marked lines and Parse again to run the new one.";
}

std::string TooLargeFileNotice(std::string_view file, uint64_t bytes) {
    return "The file " + std::string(file) + " was not loaded: it holds " + std::to_string(bytes) +
           " bytes, more than the " + std::to_string(MaxSourceBytes) +
           " a program may have. The program and data are as they were.";
}
