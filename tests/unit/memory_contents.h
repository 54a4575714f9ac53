// What a memory holds, as the runner and the window read it: through ForEachNonZero.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "model/Memory.h"

// (address, value) pairs in the order ForEachNonZero visits them.
using MemoryContents = std::vector<std::pair<uint64_t, uint64_t>>;

inline MemoryContents NonZero(const Memory& memory) {
    MemoryContents out;
    memory.ForEachNonZero([&out](uint64_t a, uint64_t v) { out.emplace_back(a, v); });
    return out;
}
