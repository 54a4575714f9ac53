// libFuzzer entry: any bytes as a string the runner writes, read back by an independent parser.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "cli/JsonWriter.h"
#include "tests/Latin1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    // The same bytes read as Latin-1 and encoded as UTF-8: what the parser must give back.
    const std::string expected = Latin1ToUtf8(input);
    for (const JsonLayout layout : {JsonLayout::Compact, JsonLayout::Spaced}) {
        JsonText json(layout);
        json.BeginObject();
        json.Key("text");
        json.Text(input);
        json.Key("list");
        json.BeginArray();
        json.Text(input.substr(0, size / 2));
        json.Number(int64_t(size) - 1000);
        json.EndArray();
        json.EndObject();
        const std::string text = json.Take();
        for (const char c : text) {
            if (c < 0x20 || c >= 0x7F) __builtin_trap();  // plain ASCII, whatever the input
        }
        const auto read = nlohmann::ordered_json::parse(text, nullptr, false);
        if (read.is_discarded() || read["text"] != expected || read["list"][1] != int64_t(size) - 1000) {
            __builtin_trap();
        }
        // Compact, it is what nlohmann writes itself (escaping DEL as recent versions do).
        if (layout == JsonLayout::Compact) {
            std::string reference;
            for (const char c : read.dump(-1, ' ', true))
                reference += c == '\x7f' ? std::string("\\u007f") : std::string(1, c);
            if (reference != text) __builtin_trap();
        }
    }
    return 0;
}
