// The runner's JSON writer: every output (listing, diagram, run and trace lines) streams its
// text through it, straight into memory, without building a document first.
#pragma once

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

// The two layouts the runner prints.
enum class JsonLayout : uint8_t {
    Compact,  // {"a":1,"b":[1,2]}
    Spaced,   // {"a": 1, "b": [1, 2]}
};

// Where a writer stands in the structure: one bit per open object or array (the innermost
// lowest, the document itself below them all), set once that level holds an item; a key clears
// its level's bit again until the value follows. Since every enclosing level holds the open one,
// a place depends only on the depth and on the innermost level, and so repeats exactly wherever
// the same structure is written. At most 63 levels.
using JsonPlace = uint64_t;

// A key or string fixed at compile time, checked then to need no escaping, so it is one copy.
class JsonName {
public:
    template <size_t N>
    consteval JsonName(const char (&name)[N]) : text(name), length(N - 1) {
        for (size_t i = 0; i + 1 < N; ++i) {
            const auto c = static_cast<unsigned char>(name[i]);
            if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') throw "a JsonName must need no escaping";
        }
    }
    std::string_view view() const { return {text, length}; }

private:
    const char* text;
    size_t length;
};

// A stretch of text a writer produced, kept to be written again by Splice: where it lies in
// its store and the places before and after it.
struct JsonPiece {
    // A piece's text stays readable this far past its end, so a short one is copied as one fixed
    // block; a splice may write as far past the piece, so room for it is its length plus Slack.
    static constexpr size_t Slack = 64;
    uint32_t begin = 0;
    uint32_t length = 0;
    JsonPlace before = 0;
    JsonPlace after = 0;
};

class JsonPieces;
class JsonScratch;

// The escaping alone: writes latin1 quoted at to (room for 2 + 6 bytes per byte), returns the end.
char* PutJsonString(char* to, std::string_view latin1);

// The writing itself, shared by JsonWriter (room given by the caller) and JsonText (room grown
// as needed): Room::Need(p, n) returns where to write with room for n more bytes.
//
// Strings are bytes, each read as a Latin-1 character (program text is bytes in no encoding);
// anything outside printable ASCII is escaped, so a line is plain ASCII: \" \\ \b \f \n \r \t,
// and \u00XX (lower-case hex) for the other controls, DEL and bytes from 0x80.
template <class Room>
class BasicJsonWriter {
public:
    // The most a string of this many bytes takes, quotes included.
    static constexpr size_t StringRoom(size_t bytes) { return 2 + 6 * bytes; }

    BasicJsonWriter(const BasicJsonWriter&) = delete;
    BasicJsonWriter& operator=(const BasicJsonWriter&) = delete;

    JsonPlace place() const { return nesting; }
    JsonLayout layout() const { return shape; }

    void BeginObject() { open('{'); }
    void EndObject() { close('}'); }
    void BeginArray() { open('['); }
    void EndArray() { close(']'); }

    void Key(JsonName name) {
        const JsonPlace place = nesting;
        const size_t width = gap();
        char* at = separate(room.Need(p, name.view().size() + 6), place);
        p = colon(putQuoted(at, name.view()), width);
        nesting = place & ~JsonPlace(1);
    }
    // A key that is a number, as data addresses are.
    void Key(uint64_t index) {
        const JsonPlace place = nesting;
        const size_t width = gap();
        char* at = separate(room.Need(p, NumberRoom + 6), place);
        *at++ = '"';
        at = std::to_chars(at, at + NumberRoom, index).ptr;
        *at++ = '"';
        p = colon(at, width);
        nesting = place & ~JsonPlace(1);
    }

    void String(JsonName text) {
        const JsonPlace place = nesting;
        char* at = separate(room.Need(p, text.view().size() + 4), place);
        p = putQuoted(at, text.view());
        nesting = place | 1;
    }
    // Bytes read as Latin-1, escaped as above.
    void Text(std::string_view latin1) {
        const JsonPlace place = nesting;
        char* at = separate(room.Need(p, StringRoom(latin1.size()) + 2), place);
        p = PutJsonString(at, latin1);
        nesting = place | 1;
    }

    template <class Integer>
    requires(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>) void Number(Integer n) {
        const JsonPlace place = nesting;
        char* at = separate(room.Need(p, NumberRoom + 2), place);
        p = std::to_chars(at, at + NumberRoom, n).ptr;
        nesting = place | 1;
    }
    void Bool(bool b) {
        const JsonPlace place = nesting;
        char* at = separate(room.Need(p, 7), place);
        p = b ? put(at, "true") : put(at, "false");
        nesting = place | 1;
    }
    // Fixed notation with one decimal ("0.5", "1.0"), as fades are shown.
    void Fixed1(float x) {
        const JsonPlace place = nesting;
        char* at = separate(room.Need(p, FixedRoom + 2), place);
        p = std::to_chars(at, at + FixedRoom, double(x), std::chars_format::fixed, 1).ptr;
        nesting = place | 1;
    }

    // Fixed notation with two decimals ("1.80"), as cycles per instruction are shown.
    void Fixed2(double x) {
        const JsonPlace place = nesting;
        char* at = separate(room.Need(p, Fixed2Room + 2), place);
        p = std::to_chars(at, at + Fixed2Room, x, std::chars_format::fixed, 2).ptr;
        nesting = place | 1;
    }
    void Null() {
        const JsonPlace place = nesting;
        char* at = separate(room.Need(p, 6), place);
        p = put(at, "null");
        nesting = place | 1;
    }

    // Writes a piece again. It must have been written from the place this writer stands at (by
    // a writer of the same layout), which carries on from the place after it.
    void Splice(const JsonPieces& store, const JsonPiece& piece);
    void Splice(const JsonScratch& scratch);

protected:
    static constexpr size_t NumberRoom = 20;   // -9223372036854775808, 18446744073709551615
    static constexpr size_t FixedRoom = 48;    // the largest float's 39 digits, sign, point and one more
    static constexpr size_t Fixed2Room = 328;  // the largest double's 309 digits, sign, point and two more

    BasicJsonWriter(char* at, JsonLayout layout, JsonPlace place, Room room)
        : p(at), nesting(place), shape(layout), room(room) {}

    static char* put(char* to, std::string_view text) {
        std::memcpy(to, text.data(), text.size());
        return to + text.size();
    }
    static char* putQuoted(char* to, std::string_view text) {
        *to++ = '"';
        to = put(to, text);
        *to++ = '"';
        return to;
    }
    void spliceText(const char* text, const JsonPiece& piece);

    // Each step reads the writer's state first and stores it last: a byte written through p
    // could be p itself as far as the compiler knows, so state kept in members between byte
    // writes would be read again after every one of them.

    // The separator before an item, where place says one is due.
    size_t gap() const { return shape == JsonLayout::Spaced ? 2 : 1; }
    char* separate(char* at, JsonPlace place) const {
        const size_t width = gap();
        if (place & 1) {
            at[0] = ',';
            at[1] = ' ';  // room was asked for; when compact it lies past the end, or under what follows
            at += width;
        }
        return at;
    }
    static char* colon(char* at, size_t width) {
        at[0] = ':';
        at[1] = ' ';  // as above
        return at + width;
    }
    void open(char bracket) {
        const JsonPlace place = nesting;
        char* at = separate(room.Need(p, 3), place);
        *at++ = bracket;
        p = at;
        assert(place >> 63 == 0 && "nested too deep");
        nesting = (place | 1) << 1;
    }
    void close(char bracket) {
        const JsonPlace place = nesting;
        char* at = room.Need(p, 1);
        *at++ = bracket;
        p = at;
        nesting = place >> 1;
    }

    char* p;
    JsonPlace nesting;
    JsonLayout shape;
    Room room;
};

// Room the caller has made: nothing is checked or grown.
struct JsonGivenRoom {
    char* Need(char* at, size_t) const { return at; }
};

// Writes at a place the caller has made room for, as Output::Room gives: StringRoom per string,
// 22 bytes per number, 26 per key, 50 per Fixed1, JsonPiece::Slack past a splice.
class JsonWriter : public BasicJsonWriter<JsonGivenRoom> {
public:
    JsonWriter(char* at, JsonLayout layout, JsonPlace place = 0)
        : BasicJsonWriter(at, layout, place, JsonGivenRoom{}) {}
    // Where the next byte goes: all before it is written.
    char* end() const { return p; }
};

// Room grown in a string as the text needs it.
class JsonGrowingRoom {
public:
    explicit JsonGrowingRoom(std::string& text) : text(&text) {}
    char* Need(char* at, size_t n) {
        const size_t used = size_t(at - text->data());
        if (text->size() - used < n) text->resize(std::max(2 * text->size(), used + n));
        return text->data() + used;
    }

private:
    std::string* text;
};

// Writes a document of any length into a string of its own.
class JsonText : public BasicJsonWriter<JsonGrowingRoom> {
public:
    explicit JsonText(JsonLayout layout, JsonPlace place = 0)
        : BasicJsonWriter(nullptr, layout, place, JsonGrowingRoom(buffer)) {
        buffer.resize(256);
        p = buffer.data();
    }
    // What was written; the writer is done with.
    std::string Take() {
        buffer.resize(size_t(p - buffer.data()));
        return std::move(buffer);
    }

private:
    std::string buffer;
};

// Pieces worked out once and spliced into many lines (the fixed parts of every traced wire).
class JsonPieces {
public:
    explicit JsonPieces(JsonLayout layout) : shape(layout), text(JsonPiece::Slack, ' ') {}

    // The piece render(JsonText&) writes, starting at place.
    template <class Render>
    JsonPiece Add(JsonPlace place, Render&& render) {
        JsonText writer(shape, place);
        render(writer);
        const JsonPlace after = writer.place();
        const std::string piece = writer.Take();
        const size_t begin = text.size() - JsonPiece::Slack;
        text.resize(begin);
        text += piece;
        text.append(JsonPiece::Slack, ' ');
        return {uint32_t(begin), uint32_t(piece.size()), place, after};
    }

    const char* data() const { return text.data(); }
    JsonLayout layout() const { return shape; }

private:
    JsonLayout shape;
    std::string text;  // the pieces one after the other, and Slack bytes of padding
};

// One short piece (a number, a name) worked out while a line is written and spliced more than
// once in it, kept in a buffer of its own so nothing is allocated.
class JsonScratch {
public:
    static constexpr size_t Capacity = 128;  // what render may write at most

    template <class Render>
    void Set(JsonLayout layout, JsonPlace place, Render&& render) {
        JsonWriter writer(text, layout, place);
        render(writer);
        piece = {0, uint32_t(writer.end() - text), place, writer.place()};
        assert(piece.length <= Capacity);
    }
    const char* data() const { return text; }
    const JsonPiece& get() const { return piece; }

private:
    char text[Capacity + JsonPiece::Slack];  // left as it is: a splice copies what lies past the piece unread
    JsonPiece piece;
};

template <class Room>
inline void BasicJsonWriter<Room>::spliceText(const char* text, const JsonPiece& piece) {
    assert(piece.before == nesting && "a piece must continue from where it was written");
    const size_t length = piece.length;
    const JsonPlace after = piece.after;
    char* at = room.Need(p, length + JsonPiece::Slack);
    // A trace line is mostly short pieces: a fixed-size copy is a move or two and no call.
    if (length <= 32) {
        std::memcpy(at, text, 32);
    } else if (length <= JsonPiece::Slack) {
        std::memcpy(at, text, JsonPiece::Slack);
    } else {
        std::memcpy(at, text, length);
    }
    p = at + length;
    nesting = after;
}

template <class Room>
inline void BasicJsonWriter<Room>::Splice(const JsonPieces& store, const JsonPiece& piece) {
    assert(store.layout() == shape);
    spliceText(store.data() + piece.begin, piece);
}

template <class Room>
inline void BasicJsonWriter<Room>::Splice(const JsonScratch& scratch) {
    spliceText(scratch.data(), scratch.get());
}
