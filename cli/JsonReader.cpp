/*
 * Parses JSON text by recursive descent into a tree of JsonValue. ReadJson runs a Reader over the
 * text, and its methods share one position and one line count: each starts at the first character
 * of its construct and, on success, leaves the position just behind it. The first failure stores a
 * message and returns false, which the callers pass straight up. Numbers stay as text until
 * JsonWholeNumber converts one on request.
 */
#include "cli/JsonReader.h"

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text(text) {
        if (text.substr(0, 3) == "\xEF\xBB\xBF") at = 3;
    }

    bool Document(JsonValue& value) {
        space();
        if (!Value(value, 0)) return false;
        space();
        // A single value may fill the text: "1 2" parses the 1 and then fails here, because the
        // position is not at the end.
        return at == text.size() || fail("the text goes on after the value");
    }
    std::string problem;

private:
    std::string_view text;
    size_t at = 0;
    // Only space() advances this. That is enough, since a raw line break inside a string is
    // refused and no other construct can contain one.
    size_t line = 1;

    // Returns false in every case, so that a caller can record the message and give up in one
    // statement.
    bool fail(const std::string& what) {
        problem = "line " + std::to_string(line) + ": " + what;
        return false;
    }
    bool atEnd() const { return at >= text.size(); }
    // The '\0' at the end matches none of the characters the parser looks for, so callers need no
    // separate end test. A real NUL byte looks the same, which is why Value asks atEnd() before it
    // words its message.
    char peek() const { return atEnd() ? '\0' : text[at]; }
    void space() {
        for (; !atEnd(); ++at) {
            const char c = text[at];
            if (c == '\n')
                ++line;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
        }
    }
    // Checks only the word itself. In "truex" the x is left over, and the caller refuses it when
    // it looks for a separator or the end.
    bool literal(std::string_view word) {
        if (text.substr(at, word.size()) != word) return fail("a value expected");
        at += word.size();
        return true;
    }

    // Chooses the parser from the first character alone. The depth is that of the enclosing
    // containers: only objects and arrays add one, so 64 nested arrays pass and the 65th fails,
    // while a number inside the 64th is still accepted.
    bool Value(JsonValue& value, int depth) {
        // Taken before parsing, so an object that spans several lines carries the line of its
        // opening brace.
        value.line = line;
        switch (peek()) {
        case '{': return Object(value, depth + 1);
        case '[': return Array(value, depth + 1);
        case '"': value.kind = JsonValue::Kind::String; return String(value.text);
        case 't': value.kind = JsonValue::Kind::True; return literal("true");
        case 'f': value.kind = JsonValue::Kind::False; return literal("false");
        case 'n': value.kind = JsonValue::Kind::Null; return literal("null");
        default: break;
        }
        if (peek() == '-' || (peek() >= '0' && peek() <= '9')) return Number(value);
        return fail(atEnd() ? "the text ends where a value is expected" : "a value expected");
    }

    bool Object(JsonValue& value, int depth) {
        // Tested before descending any further, which is what bounds the recursion.
        if (depth > MaxJsonDepth) return fail("nested more than " + std::to_string(MaxJsonDepth) + " deep");
        value.kind = JsonValue::Kind::Object;
        ++at;
        space();
        if (peek() == '}') {
            ++at;
            return true;
        }
        for (;;) {
            // Also reached after a comma, so a trailing comma as in {"a":1,} fails here.
            if (peek() != '"') return fail("a name in double quotes expected");
            // A name is appended before its item, so after success names and items have equal
            // length and matching indices. After a failure names may be one longer.
            value.names.emplace_back();
            if (!String(value.names.back())) return false;
            space();
            if (peek() != ':') return fail("':' expected after a name");
            ++at;
            space();
            value.items.emplace_back();
            // The reference into items stays valid during the call, because the recursion grows
            // only the new item's own vectors.
            if (!Value(value.items.back(), depth)) return false;
            space();
            if (peek() == '}') {
                ++at;
                return true;
            }
            if (peek() != ',') return fail("',' or '}' expected");
            ++at;
            space();
        }
    }

    bool Array(JsonValue& value, int depth) {
        if (depth > MaxJsonDepth) return fail("nested more than " + std::to_string(MaxJsonDepth) + " deep");
        value.kind = JsonValue::Kind::Array;
        ++at;
        space();
        if (peek() == ']') {
            ++at;
            return true;
        }
        for (;;) {
            value.items.emplace_back();
            // After a comma a value must follow, so "[1,]" fails in Value at the closing bracket.
            if (!Value(value.items.back(), depth)) return false;
            space();
            if (peek() == ']') {
                ++at;
                return true;
            }
            if (peek() != ',') return fail("',' or ']' expected");
            ++at;
            space();
        }
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }
    bool digits() {
        if (!digit(peek())) return false;
        while (digit(peek())) ++at;
        return true;
    }

    // Checks the grammar and keeps the spelling, converting nothing, so no precision is lost here.
    bool Number(JsonValue& value) {
        value.kind = JsonValue::Kind::Number;
        const size_t start = at;
        if (peek() == '-') ++at;
        // A leading zero stands alone: "01" ends after the 0, and the caller then refuses the 1.
        if (peek() == '0')
            ++at;
        else if (!digits())
            return fail("a digit expected");
        if (peek() == '.') {
            ++at;
            if (!digits()) return fail("a digit expected after '.'");
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at;
            if (peek() == '+' || peek() == '-') ++at;
            if (!digits()) return fail("a digit expected in the exponent");
        }
        value.text = text.substr(start, at - start);
        return true;
    }

    // Reads exactly four digits, in either case, moving past them; "00e9" gives 0xE9.
    bool hex4(uint32_t& code) {
        if (text.size() - at < 4) return fail("four hexadecimal digits expected after \\u");
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text[at++];
            const int v = digit(c)               ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (v < 0) return fail("four hexadecimal digits expected after \\u");
            code = code * 16 + uint32_t(v);
        }
        return true;
    }
    // Writes one to four bytes by the size of the code point; 0xE9 becomes C3 A9. String has
    // already joined or refused surrogates, so none gets here.
    static void utf8(uint32_t code, std::string& out) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | code >> 6);
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | code >> 12);
            out += char(0x80 | (code >> 6 & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | code >> 18);
            out += char(0x80 | (code >> 12 & 0x3F));
            out += char(0x80 | (code >> 6 & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    // Expects the position on the opening quote, which both callers have checked. Bytes from 0x80
    // are copied unchanged, without a check that they form valid UTF-8.
    bool String(std::string& out) {
        ++at;
        for (;;) {
            if (atEnd()) return fail("the text ends inside a string");
            const char c = text[at++];
            if (c == '"') return true;
            // Without the cast, bytes from 0x80 would be negative where char is signed and would
            // be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail(c == '\n' ? "a string runs to the end of the line" : "a control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd()) return fail("the text ends inside a string");
            const char e = text[at++];
            switch (e) {
            case '"':
            case '\\':
            case '/': out += e; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint32_t code = 0;
                if (!hex4(code)) return false;
                if (code >= 0xDC00 && code <= 0xDFFF) return fail("a lone low surrogate in a string");
                if (code >= 0xD800 && code <= 0xDBFF) {
                    uint32_t low = 0;
                    if (text.substr(at, 2) != "\\u") return fail("a high surrogate without its low one");
                    at += 2;
                    if (!hex4(low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF) return fail("a high surrogate without its low one");
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                utf8(code, out);
                break;
            }
            default: return fail("an unknown escape in a string");
            }
        }
    }
};

}  // namespace

bool ReadJson(std::string_view text, JsonValue& value, std::string& problem) {
    Reader reader(text);
    // Clears whatever the caller's value held. On failure it may be left partly filled, so it is
    // of use only when the result is true; problem is written only on failure.
    value = JsonValue();
    if (reader.Document(value)) return true;
    problem = reader.problem;
    return false;
}

std::optional<int64_t> JsonWholeNumber(const JsonValue& value, int64_t lowest, int64_t highest) {
    if (value.kind != JsonValue::Kind::Number) return std::nullopt;
    const std::string& t = value.text;
    const bool negative = !t.empty() && t[0] == '-';
    // More digits than any int64 has cannot be in range.
    if (t.size() - negative > 18) return std::nullopt;
    int64_t n = 0;
    // The bool doubles as the start index, 1 to skip a minus sign. Any other character that is not
    // a digit ends the attempt, so "1.0" and "1e3" are refused although their values are whole.
    for (size_t i = negative; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        n = n * 10 + (t[i] - '0');
    }
    if (negative) n = -n;
    if (n < lowest || n > highest) return std::nullopt;
    return n;
}

const char* JsonKindName(JsonValue::Kind kind) {
    switch (kind) {
    case JsonValue::Kind::False:
    case JsonValue::Kind::True: return "true or false";
    case JsonValue::Kind::Number: return "a number";
    case JsonValue::Kind::String: return "a string";
    case JsonValue::Kind::Array: return "an array";
    case JsonValue::Kind::Object: return "an object";
    // Breaks out to the return below the switch, which also gives the function a result for a
    // value outside the enumeration.
    case JsonValue::Kind::Null: break;
    }
    return "null";
}
