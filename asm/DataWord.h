// What a typed data word means, for every front end's data grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A whole base-10 number within 32 bits as sign and magnitude, spaces allowed
// before it; anything else is no word (the grid then holds 0).
std::optional<int64_t> ParseDataWord(std::string_view text);

// The word as data memory keeps it: negative values as their 32-bit pattern, no word as 0.
int64_t StoredDataWord(std::string_view text);
