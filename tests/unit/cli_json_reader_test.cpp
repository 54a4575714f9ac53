// The runner's JSON reader, against nlohmann::json as the independent reference.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/JsonReader.h"

namespace {

// The reader's value as nlohmann's, names in order.
nlohmann::ordered_json asReference(const JsonValue& value) {
    switch (value.kind) {
    case JsonValue::Kind::Null: return nullptr;
    case JsonValue::Kind::False: return false;
    case JsonValue::Kind::True: return true;
    // The reader keeps a number as the text it was written in, so the reference converts that text
    // itself and both sides go through the same conversion: "-2.5e+3" becomes -2500.0 on each.
    case JsonValue::Kind::Number: return nlohmann::ordered_json::parse(value.text);
    case JsonValue::Kind::String: return value.text;
    case JsonValue::Kind::Array: {
        auto array = nlohmann::ordered_json::array();
        for (const JsonValue& item : value.items) array.push_back(asReference(item));
        return array;
    }
    // Leaves the switch instead of returning inside it, so the function ends in a return whatever
    // the kind.
    case JsonValue::Kind::Object: break;
    }
    auto object = nlohmann::ordered_json::object();
    // names and items run side by side, names[i] belonging to items[i]. Two ordered_json objects
    // are equal only with their members in the same order, so a reader that shuffled names would
    // fail.
    for (size_t i = 0; i < value.items.size(); ++i) object[value.names[i]] = asReference(value.items[i]);
    return object;
}

}  // namespace

TEST(JsonReader, ReadsWhatTheReferenceReads) {
    const char* const texts[] = {
        R"({"registers": {"2": 10, "$3": -7}, "data": {"8": 5}, "layout": "hazard", "max_cycles": 12})",
        "  [1, -0, 0.5, -2.5e+3, 1E2, true, false, null, \"\", [], {}]\n",
        R"("escapes: \" \\ \/ \b \f \n \r \t \u00e9 \u20ac \ud83d\ude00")",
        "\xEF\xBB\xBF{\"after a byte order mark\": [ {\"a\" : [[[ 1 ]]] } ]}",
        "\r\n\t{ \"deep\" :\n{\"er\"\n:\n{}}}",
        "12345678901234567890",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        JsonValue value;
        std::string problem;
        // ASSERT ends the test on a failed read, so a half-read value is not compared below.
        ASSERT_TRUE(ReadJson(text, value, problem)) << problem;
        // rfind from position 0 tests for a prefix. If the text opens with the three bytes of the
        // mark, only the reader gets them; the reference starts at byte 3.
        const std::string withoutMark =
            std::string(text).substr(std::string(text).rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0);
        EXPECT_EQ(asReference(value), nlohmann::ordered_json::parse(withoutMark));
    }
}

TEST(JsonReader, RefusesWhatTheReferenceRefusesAndSaysWhere) {
    struct Case {
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {"", "line 1: the text ends where a value is expected"},
        {"{\"a\": 1,\n}", "line 2: a name in double quotes expected"},
        {"{\"a\" 1}", "line 1: ':' expected after a name"},
        {"[1 2]", "line 1: ',' or ']' expected"},
        {"{\"a\": 1\n\n\"b\": 2}", "line 3: ',' or '}' expected"},
        {"[01]", "line 1: ',' or ']' expected"},
        {"[1.]", "line 1: a digit expected after '.'"},
        {"[-]", "line 1: a digit expected"},
        {"[1e]", "line 1: a digit expected in the exponent"},
        {"\"open", "line 1: the text ends inside a string"},
        {"\"line\nbreak\"", "line 1: a string runs to the end of the line"},
        {"\"\\x\"", "line 1: an unknown escape in a string"},
        {"\"\\u12g4\"", "line 1: four hexadecimal digits expected after \\u"},
        {"\"\\udc00\"", "line 1: a lone low surrogate in a string"},
        {"\"\\ud800x\"", "line 1: a high surrogate without its low one"},
        {"{} {}", "line 1: the text goes on after the value"},
        {"[tru]", "line 1: a value expected"},
        {"'single'", "line 1: a value expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonValue value;
        std::string problem;
        EXPECT_FALSE(ReadJson(c.text, value, problem));
        EXPECT_EQ(problem, c.problem);
        // The reference must refuse the text too, which shows the row is bad JSON and not just a
        // form the reader lacks.
        EXPECT_FALSE(nlohmann::json::accept(c.text));
    }
    // JSON itself sets no limit on nesting; the reader's keeps the stack small.
    JsonValue value;
    std::string problem;
    // 64 is the last depth accepted and 65 the first refused, so the two calls pin the limit from
    // both sides.
    EXPECT_TRUE(ReadJson(std::string(64, '[') + std::string(64, ']'), value, problem)) << problem;
    EXPECT_FALSE(ReadJson(std::string(65, '[') + std::string(65, ']'), value, problem));
    EXPECT_EQ(problem, "line 1: nested more than 64 deep");
}

TEST(JsonReader, WholeNumbersWithinBounds) {
    const auto whole = [](const char* text, int64_t low, int64_t high) {
        JsonValue value;
        std::string problem;
        // ASSERT cannot be used in a lambda that returns a value. Reading succeeds even for
        // numbers out of bounds; the range is JsonWholeNumber's concern.
        EXPECT_TRUE(ReadJson(text, value, problem)) << problem;
        return JsonWholeNumber(value, low, high);
    };
    // Both bounds are inclusive: the first two calls hit them exactly, the third is one above.
    EXPECT_EQ(whole("4294967295", -2147483648LL, 4294967295LL), 4294967295LL);
    EXPECT_EQ(whole("-2147483648", -2147483648LL, 4294967295LL), -2147483648LL);
    EXPECT_EQ(whole("4294967296", -2147483648LL, 4294967295LL), std::nullopt);
    EXPECT_EQ(whole("99999999999999999999999", 0, 10), std::nullopt);
    // The spelling decides, not the value: 1.0 and 1e1 are whole and within bounds, yet a point or
    // an exponent rules them out.
    EXPECT_EQ(whole("1.0", 0, 10), std::nullopt);
    EXPECT_EQ(whole("1e1", 0, 100), std::nullopt);
    EXPECT_EQ(whole("\"1\"", 0, 10), std::nullopt);
}

TEST(JsonReader, BadTextCostsTimeLinearInItsSize) {
    // Deep nesting is refused at the limit; long flat texts are read in one pass.
    const auto seconds = [](const std::string& text) {
        const auto start = std::chrono::steady_clock::now();
        JsonValue value;
        std::string problem;
        ReadJson(text, value, problem);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::string many = "[";
    for (int i = 0; i < 200000; ++i) many += "1,";
    many += "x]";
    // The first tenth of the text, broken by an x at its end. In both texts the error comes last,
    // so the reader has to go through everything before it.
    const double small = seconds(many.substr(0, many.size() / 10) + "x");
    const double large = seconds(many);
    EXPECT_LT(large, 0.5);
    // Linear reading gives a ratio near 10, quadratic near 100; 30 lies between, and the 0.05 s
    // absorbs timer noise when small is tiny.
    EXPECT_LT(large, 30 * small + 0.05) << "ten times the text took " << large / small << " times as long";
    EXPECT_LT(seconds(std::string(1 << 20, '[')), 0.1);
}
