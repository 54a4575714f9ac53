/*
 * Holds the colour, switch and integer preferences and turns them into the text of their file and
 * back. One constant table gives each id its key, kind and default, and the three value arrays are
 * indexed by the same id, so the table's order must match the ids in the header. Construction lays
 * down the defaults, reads the file's text over them through Tokenizer, then keeps a snapshot for
 * changedSinceRead. Malformed or unknown entries are passed over and leave the earlier value
 * standing.
 */
#include "settings/Settings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "settings/AtomicFile.h"
#include "settings/ReadFile.h"

namespace {

enum class Kind { None, Colour, Boolean, Integer };

struct Entry {
    const char* key;
    Kind kind;
    Rgba colour;
    int value;
};

// Indexed by SettingId; row 0 stands for "no setting".
constexpr Entry entries[setting::Last + 1] = {
    {"", Kind::None, {}, 0},
    {"componentcolour", Kind::Colour, {191, 191, 153, 255}, 0},
    {"piperegcolour", Kind::Colour, {191, 153, 153, 255}, 0},
    {"stage1colour", Kind::Colour, {255, 0, 0, 255}, 0},
    {"stage2colour", Kind::Colour, {0, 255, 0, 255}, 0},
    {"stage3colour", Kind::Colour, {255, 0, 255, 255}, 0},
    {"stage4colour", Kind::Colour, {0, 0, 255, 255}, 0},
    {"stage5colour", Kind::Colour, {0, 255, 255, 255}, 0},
    {"textcolour", Kind::Colour, {0, 0, 0, 255}, 0},
    {"fadecolour", Kind::Colour, {255, 255, 255, 255}, 0},
    {"bordercolour", Kind::Colour, {0, 0, 0, 255}, 0},
    {"inactivelinkcolour", Kind::Colour, {0, 0, 0, 255}, 0},
    {"backgroundcolour", Kind::Colour, {255, 255, 255, 255}, 0},
    {"showleftpanel", Kind::Boolean, {}, 1},
    {"showinstructionsinfields", Kind::Boolean, {}, 1},
    {"showsimplelayout", Kind::Boolean, {}, 1},
    {"showpipelinelayout", Kind::Boolean, {}, 0},
    {"showforwardinglayout", Kind::Boolean, {}, 0},
    {"showcontrollines", Kind::Boolean, {}, 1},
    {"showpclines", Kind::Boolean, {}, 1},
    {"showpopups", Kind::Boolean, {}, 1},
    {"highlightsingleinstruction", Kind::Boolean, {}, 1},
    {"showbolddatalines", Kind::Boolean, {}, 1},
    {"binaryformat", Kind::Boolean, {}, 0},
    {"decimalformat", Kind::Boolean, {}, 1},
    {"hexadecimalformat", Kind::Boolean, {}, 0},
    {"simulatorsashpos", Kind::Integer, {}, 200},
    {"editorsashpos", Kind::Integer, {}, 200},
};

// Evaluated at compile time because ReadWord sizes its array with it, so a longer key in the table
// enlarges that array too. It is 26 now, from highlightsingleinstruction.
constexpr std::size_t LongestKey() {
    std::size_t longest = 0;
    for (const Entry& e : entries) longest = std::max(longest, std::string_view(e.key).size());
    return longest;
}

// Id 0 is a real array element but means no setting, so it is refused along with ids outside the
// table.
constexpr bool Valid(SettingId id) { return id >= 1 && id <= setting::Last; }

// The comparison is exact, so the caller passes lower-case letters. Starting at 1 leaves out the
// empty key of row 0, and 0 can mean no such key.
SettingId IdOfKey(std::string_view key) {
    for (SettingId id = 1; id <= setting::Last; ++id)
        if (key == entries[id].key) return id;
    return 0;
}

enum class Token { End, Number, Word, Colon, Comma, Semicolon, Unknown };

// Splits the file into tokens. Works on raw bytes and the C locale's idea of
// letters, so any byte sequence, however long, is read in one linear pass.
class Tokenizer {
public:
    explicit Tokenizer(std::streambuf* buffer) : buffer(buffer) {}

    Token Next() {
        int c = Peek();
        while (IsSpace(c)) {
            Advance();
            c = Peek();
        }
        if (c == EOF) return Token::End;
        if (IsDigit(c)) {
            ReadNumber();
            return Token::Number;
        }
        if (IsLetter(c)) {
            ReadWord();
            return Token::Word;
        }
        // One byte is consumed whatever it is, which keeps Skip moving through stray bytes. A
        // minus sign comes out as Unknown, never as part of a number.
        Advance();
        switch (c) {
        case ':': return Token::Colon;
        case ',': return Token::Comma;
        case ';': return Token::Semicolon;
        default: return Token::Unknown;
        }
    }

    // The number wraps around in 64 bits, which keeps every residue modulo 256
    // exact; numberFits says whether the true value is at most INT_MAX.
    uint64_t number = 0;
    bool numberFits = true;
    SettingId word = 0;

private:
    static bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static bool IsDigit(int c) { return c >= '0' && c <= '9'; }
    static bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // A read error (a folder opened as a file, a failing disk) throws from the
    // file buffer; it ends the input like the end of the file does.
    int Peek() {
        if (atEnd || !buffer) return EOF;
        int c = EOF;
        try {
            c = buffer->sgetc();  // 0..255 or eof
        } catch (...) {
            c = std::char_traits<char>::eof();
        }
        if (c == std::char_traits<char>::eof()) {
            atEnd = true;
            return EOF;
        }
        return c;
    }
    void Advance() {
        try {
            buffer->sbumpc();
        } catch (...) {
            atEnd = true;
        }
    }

    void ReadNumber() {
        number = 0;
        uint64_t exact = 0;
        numberFits = true;
        for (int c = Peek(); IsDigit(c); c = Peek()) {
            const unsigned digit = static_cast<unsigned>(c - '0');
            number = number * 10 + digit;
            // exact stops growing once it passes INT_MAX, so it cannot overflow and numberFits
            // cannot turn true again. 4294967297 clears the flag at its tenth digit; cast to int
            // it would have become 1.
            if (numberFits) {
                exact = exact * 10 + digit;
                numberFits = exact <= static_cast<uint64_t>(INT_MAX);
            }
            Advance();
        }
    }

    void ReadWord() {
        // A word longer than every key is no key, so its letters need not be kept.
        char text[LongestKey() + 1];
        std::size_t length = 0;
        for (int c = Peek(); IsLetter(c) || IsDigit(c); c = Peek()) {
            // text has room for one character more than the longest key. A longer word stops at
            // length 27 and fails the test below, instead of matching a key it merely begins with.
            if (length < sizeof text) text[length++] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            Advance();
        }
        word = length <= LongestKey() ? IdOfKey(std::string_view(text, length)) : 0;
    }

    std::streambuf* buffer;
    bool atEnd = false;
};

// The failed token itself is not looked at, so a failing Semicolon makes the
// next entry go too.
void Skip(Tokenizer& tokens) {
    for (Token t = tokens.Next(); t != Token::Semicolon && t != Token::End; t = tokens.Next()) {
    }
}

}  // namespace

// The parameter hides the member and has been moved from, so the body must say this->path.
// ReadSettingsText sets keep when something other than a folder is there but unreadable, which
// blocks Save; a missing file leaves reason empty and reports no problem.
Settings::Settings(std::string path) : path(std::move(path)) {
    ResetToDefaults();
    std::string text, reason;
    if (ReadSettingsText(this->path, text, reason, &keep)) {
        std::istringstream in(std::move(text));
        Read(in);
    } else if (!reason.empty()) {
        readReason = reason;
        problem = "The settings file " + this->path + " could not be read (" + reason +
                  "), so the default settings are used.";
    }
    // Taken last, after Read has repaired the format and layout switches, so that repair does not
    // count as a change.
    textAtStart = Text();
}

void Settings::ResetToDefaults() {
    for (SettingId id = 1; id <= setting::Last; ++id) {
        colours[id] = entries[id].colour;
        bools[id] = entries[id].kind == Kind::Boolean && entries[id].value != 0;
        ints[id] = entries[id].kind == Kind::Integer ? entries[id].value : 0;
    }
}

// Changes the settings named in the stream and does not go back to the defaults first. When a key
// appears twice, the later well-formed entry wins.
void Settings::Read(std::istream& in) {
    Tokenizer tokens(in.rdbuf());
    for (Token t = tokens.Next(); t != Token::End; t = tokens.Next()) {
        if (t != Token::Word || tokens.word == 0) {
            Skip(tokens);
            continue;
        }
        const SettingId id = tokens.word;
        if (tokens.Next() != Token::Colon) {
            Skip(tokens);
            continue;
        }
        if (IsColour(id)) {
            // Gathered here and stored only when all four channels were read, so a broken entry
            // cannot leave a half-changed colour.
            uint8_t channel[4];
            bool complete = true;
            for (int i = 0; i < 4 && complete; ++i) {
                complete = tokens.Next() == Token::Number;
                if (!complete) break;
                // 300 is taken as 44, neither refused nor cut to 255, and numberFits plays no part
                // for colours.
                channel[i] = static_cast<uint8_t>(tokens.number % 256);
                const Token after = tokens.Next();
                // The first three channels need a comma after them; the fourth may be followed by
                // a comma or a semicolon. The separator is consumed here, so a complete colour
                // needs no Skip.
                complete = after == Token::Comma || (i == 3 && after == Token::Semicolon);
            }
            if (complete)
                colours[id] = Rgba{channel[0], channel[1], channel[2], channel[3]};
            else
                Skip(tokens);
            continue;
        }
        // Past INT_MAX a number would wrap to a false 0 or 1 or a negative sash
        // position, so such an entry is malformed.
        if (tokens.Next() != Token::Number || !tokens.numberFits) {
            Skip(tokens);
            continue;
        }
        const uint64_t value = tokens.number;
        if (IsInteger(id)) {
            // Consumes the token after the number, normally the semicolon, without looking at
            // which it is.
            tokens.Next();
            ints[id] = static_cast<int>(value);
        } else if (value <= 1) {
            tokens.Next();
            bools[id] = value == 1;
        } else {
            Skip(tokens);
        }
    }

    using namespace setting;
    // At least one number format and one layout must be on after reading. Over the defaults, a
    // file holding just "decimalformat: 0;" switches off the last format, and this turns it on
    // again. Several being on at once is left alone.
    if (!bools[BinaryFormat] && !bools[DecimalFormat] && !bools[HexadecimalFormat]) bools[DecimalFormat] = true;
    if (!bools[ShowSimpleLayout] && !bools[ShowPipelineLayout] && !bools[ShowForwardingLayout])
        bools[ShowSimpleLayout] = true;
}

// Writes the ids in order in the form Read accepts, such as "stage1colour: 255, 0, 0, 255;".
// changedSinceRead compares these texts, so a setting changed and then set back counts as
// unchanged.
std::string Settings::Text() const {
    std::string text;
    text.reserve(1024);
    for (SettingId id = 1; id <= setting::Last; ++id) {
        text += entries[id].key;
        text += ": ";
        switch (entries[id].kind) {
        case Kind::Colour: {
            const Rgba& c = colours[id];
            text += std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
                    std::to_string(c.a);
            break;
        }
        case Kind::Boolean: text += bools[id] ? "1" : "0"; break;
        case Kind::Integer: text += std::to_string(ints[id]); break;
        case Kind::None: break;
        }
        text += ";\n";
    }
    return text;
}

bool Settings::Save(std::string* reason) const {
    if (keep) {
        if (reason) *reason = "it could not be read and is kept as it is";
        return false;
    }
    // Replaced whole, so a crash or a full disk never leaves a truncated settings file.
    return WriteFileAtomically(path, Text(), reason);
}

Rgba Settings::GetColour(SettingId id) const { return Valid(id) ? colours[id] : Rgba{}; }

// The setters check the id's range but not its kind. A value set under an id of another kind is
// held in its array, yet Text does not write it.
void Settings::SetColour(SettingId id, Rgba colour) {
    if (Valid(id)) colours[id] = colour;
}

bool Settings::GetBool(SettingId id) const { return Valid(id) && bools[id]; }

void Settings::SetBool(SettingId id, bool value) {
    if (Valid(id)) bools[id] = value;
}

int Settings::GetInt(SettingId id) const { return Valid(id) ? ints[id] : 0; }

void Settings::SetInt(SettingId id, int value) {
    if (Valid(id)) ints[id] = value;
}

bool Settings::IsColour(SettingId id) { return Valid(id) && entries[id].kind == Kind::Colour; }

bool Settings::IsInteger(SettingId id) { return Valid(id) && entries[id].kind == Kind::Integer; }

const char* Settings::KeyName(SettingId id) { return Valid(id) ? entries[id].key : ""; }
