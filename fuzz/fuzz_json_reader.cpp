// libFuzzer entry: any bytes as an expectation file. The runner's reader never crashes, says
// where a text it refuses goes wrong, and accepts every ASCII text an independent parser accepts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "cli/JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    JsonValue value;
    std::string problem;
    const bool read = ReadJson(input, value, problem);
    if (!read && problem.rfind("line ", 0) != 0) __builtin_trap();
    // Deeper nesting than the reader allows is refused on purpose.
    int depth = 0, deepest = 0;
    for (const char c : input) {
        if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        if (c == ']' || c == '}') --depth;
    }
    // The reference ends its input at a NUL byte, which the reader refuses, and refuses bytes
    // that are no UTF-8 in a string, which the reader keeps as they are: plain ASCII only.
    bool ascii = true;
    for (const char c : input) ascii = ascii && c != '\0' && static_cast<unsigned char>(c) < 0x80;
    if (deepest < MaxJsonDepth && ascii) {
        // The reference also refuses numbers too large for a double, which are JSON all the same.
        if (nlohmann::json::accept(input) && !read) __builtin_trap();
    }
    return 0;
}
