// The runner's JSON writer, with nlohmann::json as the independent reader and reference.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "cli/JsonWriter.h"
#include "tests/Latin1.h"

namespace {

// What the listing printed through nlohmann: ASCII-only dump, and DEL, which some versions leave raw, escaped.
std::string ReferenceString(const std::string& bytes) {
    const std::string dumped = nlohmann::json(Latin1ToUtf8(bytes)).dump(-1, ' ', true);
    std::string text;
    for (const char c : dumped) text += c == '\x7f' ? std::string("\\u007f") : std::string(1, c);
    return text;
}

// Writes a single string as a whole document. A lone string has no separators, so both layouts
// must give the same text.
std::string Written(const std::string& bytes, JsonLayout layout) {
    JsonText json(layout);
    json.Text(bytes);
    return json.Take();
}

TEST(JsonWriterStrings, EveryByteIsEscapedAsTheReferenceDoes) {
    for (int b = 0; b < 256; ++b) {
        const std::string alone(1, char(b));
        // Places the byte between ordinary characters and at the very end, so that text copied
        // before and after an escape is checked too.
        const std::string amid = "a" + alone + "z" + alone;
        for (const std::string& bytes : {alone, amid}) {
            const std::string written = Written(bytes, JsonLayout::Compact);
            EXPECT_EQ(written, ReferenceString(bytes)) << "byte " << b;
            EXPECT_EQ(Written(bytes, JsonLayout::Spaced), written) << "byte " << b;
            // Reading the text back shows that it is valid JSON with the right content, apart from
            // agreeing with the reference letter for letter.
            EXPECT_EQ(nlohmann::json::parse(written).get<std::string>(), Latin1ToUtf8(bytes)) << "byte " << b;
        }
    }
}

TEST(JsonWriterStrings, TableOfTextsMatchesTheReference) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += char(b);
    std::string longText;
    // 37 and 256 have no common factor, so the index passes through all 256 bytes in scattered
    // order before it repeats, and escaped and plain bytes keep alternating irregularly.
    for (int i = 0; i < 5000; ++i) longText += everyByte[size_t(i * 37 % 256)];
    const std::vector<std::string> texts{
        "",
        "add $1, $2, $3",
        "\"",
        "\\",
        "\"\\\"\\\\\"",
        "\x7f\x7f",
        std::string("\0\0", 2),
        "\b\f\n\r\t\x0b\x1f",
        "caf\xe9 na\xefve \xff\x80",
        everyByte,
        std::string(100000, '\\'),
        std::string(100000, '\xff'),
        longText,
    };
    for (const std::string& text : texts) {
        const std::string written = Written(text, JsonLayout::Compact);
        EXPECT_EQ(written, ReferenceString(text)) << "text of " << text.size() << " bytes";
        // Whatever the input bytes, the result must be printable ASCII: no raw control characters,
        // DEL or high bytes.
        for (const unsigned char c : written) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << int(c);
    }
}

// Numbers through every way the writer takes them, compared with nlohmann's dump.
TEST(JsonWriterNumbers, LimitsAreWrittenInFull) {
    JsonText json(JsonLayout::Compact);
    nlohmann::json reference = nlohmann::json::array();
    json.BeginArray();
    // The generic lambda keeps the type of its argument, so each call below reaches the writer's
    // own handling of that integer type and gives nlohmann the same type.
    auto both = [&](auto n) {
        json.Number(n);
        reference.push_back(n);
    };
    both(std::numeric_limits<int64_t>::min());
    both(std::numeric_limits<int64_t>::max());
    both(std::numeric_limits<uint64_t>::max());
    both(std::numeric_limits<int32_t>::min());
    both(std::numeric_limits<uint32_t>::max());
    both(int16_t(-32768));
    // An 8-bit value must be written as the number 255, not as a character.
    both(uint8_t(255));
    both(0);
    both(-1);
    json.Bool(true);
    json.Bool(false);
    reference.push_back(true);
    reference.push_back(false);
    json.EndArray();
    EXPECT_EQ(json.Take(), reference.dump());

    // Fades: fixed with one decimal, as printf rounds.
    for (const float fade : {0.0f, 0.25f, 0.35f, 0.5f, 0.95f, 1.0f, -0.5f, 123456.75f, FLT_MAX}) {
        // A fresh writer for each value, because the text holds just this one number.
        JsonText one(JsonLayout::Spaced);
        one.Fixed1(fade);
        char expected[64];
        // Exact ties go to the even digit under the usual rounding mode, so 0.25 gives 0.2; 0.35f
        // lies just below 0.35 and gives 0.3. FLT_MAX has 39 digits before the point, which the 64
        // characters hold.
        std::snprintf(expected, sizeof expected, "%.1f", double(fade));
        EXPECT_EQ(one.Take(), expected);
    }
}

// The same document in both layouts, read back; the compact one is exactly nlohmann's dump.
void WriteSample(JsonText& json) {
    // Holds the cases where separators go wrong most easily: empty objects and arrays, containers
    // that follow a key or another item, and rows with zero, one and two cells.
    json.BeginObject();
    json.Key("empty object");
    json.BeginObject();
    json.EndObject();
    json.Key("empty array");
    json.BeginArray();
    json.EndArray();
    json.Key("rows");
    json.BeginArray();
    for (int r = 0; r < 3; ++r) {
        json.BeginObject();
        json.Key("n");
        json.Number(r);
        json.Key("cells");
        json.BeginArray();
        for (int c = 0; c < r; ++c) {
            json.BeginArray();
            json.Number(c);
            json.Text("x\"\xe9");
            json.BeginObject();
            json.EndObject();
            json.EndArray();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.Key("data");
    json.BeginObject();
    // Object keys in JSON are strings, so a numeric key is written in quotes, as "7". The largest
    // 64-bit value follows as the other extreme.
    json.Key(uint64_t(7));
    json.Number(-3);
    json.Key(std::numeric_limits<uint64_t>::max());
    json.Bool(false);
    json.EndObject();
    json.Key("s");
    json.String("plain");
    json.EndObject();
}

TEST(JsonWriterStructure, NestedDocumentsInBothLayouts) {
    // ordered_json keeps the order of the keys, so its dump can be compared with the written text
    // directly.
    const auto expected = nlohmann::ordered_json::parse(R"({
        "empty object": {}, "empty array": [],
        "rows": [{"n": 0, "cells": []},
                 {"n": 1, "cells": [[0, "x\"\u00e9", {}]]},
                 {"n": 2, "cells": [[0, "x\"\u00e9", {}], [1, "x\"\u00e9", {}]]}],
        "data": {"7": -3, "18446744073709551615": false},
        "s": "plain"})");
    JsonText compact(JsonLayout::Compact);
    WriteSample(compact);
    const std::string compactText = compact.Take();
    EXPECT_EQ(compactText, expected.dump(-1, ' ', true));

    JsonText spaced(JsonLayout::Spaced);
    WriteSample(spaced);
    const std::string spacedText = spaced.Take();
    EXPECT_EQ(nlohmann::ordered_json::parse(spacedText), expected);
    // Spaced is compact with a space after every separator, and only there.
    std::string respaced;
    bool inString = false;
    for (size_t i = 0; i < compactText.size(); ++i) {
        const char c = compactText[i];
        respaced += c;
        // A quote opens or closes a string unless a backslash stands before it. That is enough for
        // this sample, where no string ends in a backslash.
        if (c == '"' && (i == 0 || compactText[i - 1] != '\\')) inString = !inString;
        if (!inString && (c == ',' || c == ':')) respaced += ' ';
    }
    EXPECT_EQ(spacedText, respaced);
}

// A run of items written once as pieces and spliced gives the same text as writing them each time.
TEST(JsonWriterStructure, SplicedPiecesEqualWritingDirectly) {
    for (const JsonLayout layout : {JsonLayout::Compact, JsonLayout::Spaced}) {
        // The probe writes one sample item just to collect the places at which pieces will later
        // be inserted. A place records what came before it and so decides whether a comma is due.
        JsonText probe(layout);
        probe.BeginArray();
        const JsonPlace first = probe.place();
        probe.BeginObject();
        probe.Key("v");
        const JsonPlace value = probe.place();
        probe.Number(0);
        const JsonPlace afterValue = probe.place();
        probe.EndObject();
        // The place after a finished item differs from first: an item put here needs a comma
        // before it.
        const JsonPlace next = probe.place();

        JsonPieces pieces(layout);
        std::vector<JsonPiece> heads;
        // Each of the 200 bytes becomes a six-character escape, so this name alone takes 1200
        // characters of output.
        const std::string longName(200, '\xe9');  // longer than a fixed-size copy
        for (int w = 0; w < 4; ++w) {
            // The heads leave their object open after the key "v", ready for a number. Only item 0
            // is made for the start of the array; the others follow an item.
            heads.push_back(pieces.Add(w == 0 ? first : next, [&](JsonText& json) {
                json.BeginObject();
                json.Key("w");
                json.Text(w == 2 ? longName : std::to_string(w));
                json.Key("v");
            }));
        }
        // Made for the place after a value, so the key "b" brings its comma with it. It does not
        // close the object either.
        const JsonPiece tail = pieces.Add(afterValue, [](JsonText& json) {
            json.Key("b");
            json.Bool(true);
        });

        // JsonWriter gets only a pointer and no size, so the room must be large enough for the
        // whole text: the 1200 characters of the long name and four short items fit easily.
        std::vector<char> room(4096);
        JsonWriter spliced(room.data(), layout);
        JsonText direct(layout);
        spliced.BeginArray();
        direct.BeginArray();
        for (int w = 0; w < 4; ++w) {
            JsonScratch number;
            // The number changes with each item, so it is written on its own, for the place after
            // a key, and then put between head and tail. The values are 0, -1000, -2000 and -3000.
            number.Set(layout, value, [w](JsonWriter& json) { json.Number(-w * 1000); });
            spliced.Splice(pieces, heads[size_t(w)]);
            spliced.Splice(number);
            spliced.Splice(pieces, tail);
            // Closes the object that the head opened. This works only if splicing leaves the
            // writer in the state the pieces ended in.
            spliced.EndObject();

            direct.BeginObject();
            direct.Key("w");
            direct.Text(w == 2 ? longName : std::to_string(w));
            direct.Key("v");
            direct.Number(-w * 1000);
            direct.Key("b");
            direct.Bool(true);
            direct.EndObject();
        }
        spliced.EndArray();
        direct.EndArray();
        // Only the part of the room up to end() has been written; the rest is not text and stays
        // out of the comparison.
        EXPECT_EQ(std::string(room.data(), spliced.end()), direct.Take());
    }
}

}  // namespace
