// What every front end says about a program that does not fit as written: lines beyond the
// instruction memory and data words that are no number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Program;

// "line 129 does not fit" or "lines 129 to 140 do not fit"; empty when every line fits.
std::string ExcessLines(const Program& program);
// After a parse: the lines beyond the 128th are kept but neither run nor saved. Empty when none.
std::string ExcessLinesNotice(const Program& program);
// After a save to the file named: only the first 128 lines were written. Empty when none.
std::string ExcessSavedNotice(const Program& program, std::string_view file);
// A data word typed as the text given (the grid's row index) that is no word, so it reads 0.
std::string InvalidDataWordNotice(uint64_t index, std::string_view text);
// After a parse with errors: the program that was running before stays, at the step it was at.
std::string KeptProgramNotice(uint64_t steps);
// A file refused before it is read because it holds more than a program may.
std::string TooLargeFileNotice(std::string_view file, uint64_t bytes);
