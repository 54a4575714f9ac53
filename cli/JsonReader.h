// The runner's JSON reader, for the files a teacher writes (an expectation): all of JSON
// (RFC 8259), read in one pass with nesting at most MaxJsonDepth deep, so any text costs
// time linear in its size and no text can exhaust the stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int MaxJsonDepth = 64;

struct JsonValue {
    enum class Kind : uint8_t { Null, False, True, Number, String, Array, Object };
    Kind kind = Kind::Null;
    std::string text;                // a string's bytes (escapes decoded to UTF-8), or a number as written
    std::vector<JsonValue> items;    // an array's values, or an object's, in order
    std::vector<std::string> names;  // an object's names, one per item; repeated names are kept
    size_t line = 1;                 // where the value starts, for messages
};

// Reads one JSON text (an optional UTF-8 byte order mark, one value, white space around it).
// False with problem saying what is wrong and on which line ("line 3: ',' or '}' expected").
bool ReadJson(std::string_view text, JsonValue& value, std::string& problem);

// A number written as a whole number (no fraction, no exponent) from lowest to highest.
std::optional<int64_t> JsonWholeNumber(const JsonValue& value, int64_t lowest, int64_t highest);

// "an object", "a string", ... as messages name the kinds.
const char* JsonKindName(JsonValue::Kind kind);
