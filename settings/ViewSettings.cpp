/*
 * Keeps the view preferences in a file of their own, translating between its text and the members
 * of ViewSettings. Entries ties each key to a switch or a ranged number through a pointer to
 * member, and both Read and Text work from that table. The constructor reads the file over the
 * initial values and then keeps the resulting text in textAtStart. Save writes what Text gives
 * unless keep is set.
 */
#include "settings/ViewSettings.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "settings/AtomicFile.h"
#include "settings/ReadFile.h"

namespace {

// Exactly one of the two pointers is set in each row: Text uses number when flag is null, and Read
// chooses the value's syntax the same way. low and high count only for numbers.
struct Entry {
    std::string_view key;
    bool ViewSettings::*flag;   // a 0 or 1 entry, or
    int ViewSettings::*number;  // a number brought into [low, high]
    int low, high;
};

// In the order the file is written.
const std::array<Entry, 19> Entries{{
    {"showstagecaptions", &ViewSettings::showCaptions, nullptr, 0, 0},
    {"showpipelinediagram", &ViewSettings::showDiagram, nullptr, 0, 0},
    {"fittowindow", &ViewSettings::fitToWindow, nullptr, 0, 0},
    {"zoompercent", nullptr, &ViewSettings::zoomPercent, ViewSettings::SmallestZoomPercent,
     ViewSettings::LargestZoomPercent},
    {"zoomchosen", &ViewSettings::zoomChosen, nullptr, 0, 0},
    {"textpercent", nullptr, &ViewSettings::textPercent, 100, 200},
    {"playtenthspersecond", nullptr, &ViewSettings::playTenths, ViewSettings::SlowestPlayTenths,
     ViewSettings::FastestPlayTenths},
    {"diagramx", nullptr, &ViewSettings::diagramX, ViewSettings::Unplaced, 100000},
    {"diagramy", nullptr, &ViewSettings::diagramY, ViewSettings::Unplaced, 100000},
    {"diagramwidth", nullptr, &ViewSettings::diagramWidth, 0, 100000},
    {"diagramheight", nullptr, &ViewSettings::diagramHeight, 0, 100000},
    {"diagramzoompercent", nullptr, &ViewSettings::diagramZoomPercent, ViewSettings::SmallestDiagramZoom,
     ViewSettings::LargestDiagramZoom},
    {"hazardlayout", &ViewSettings::hazardLayout, nullptr, 0, 0},
    {"showexplanation", &ViewSettings::showExplanation, nullptr, 0, 0},
    {"wirewidthpercent", nullptr, &ViewSettings::wirePercent, 100, 200},
    {"showvalues", &ViewSettings::showValues, nullptr, 0, 0},
    {"practicekinds", nullptr, &ViewSettings::practiceKinds, 0, ViewSettings::EveryPracticeKind},
    {"diagramdocked", &ViewSettings::diagramDocked, nullptr, 0, 0},
    {"diagrampaneheight", nullptr, &ViewSettings::diagramPaneHeight, 0, 100000},
}};

// Kept by hand: it must be raised when a longer key joins the table, since Read keeps at most one
// character more than this.
constexpr size_t LongestKey = 19;

bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

// The nearest of the offered sizes.
template <size_t N>
int nearest(const int (&offered)[N], int percent) {
    // Of two sizes equally near, the one offered first stays, since a later one must be strictly
    // closer.
    int best = offered[0];
    for (int p : offered)
        if (std::abs(p - percent) < std::abs(best - percent)) best = p;
    return best;
}

}  // namespace

// The parameter was moved into the member and hides it, hence this->path. A missing file leaves
// reason empty and keep false, so no problem is reported and Save may create the file.
ViewSettings::ViewSettings(std::string path) : path(std::move(path)) {
    std::string text, reason;
    if (ReadSettingsText(this->path, text, reason, &keep)) {
        std::istringstream in(std::move(text));
        Read(in);
    } else if (!reason.empty()) {
        problem = "The view settings file " + this->path + " could not be read (" + reason +
                  "), so the default view settings are used.";
    }
    textAtStart = Text();
}

// One linear pass over "key: value;" entries, keys case-insensitive; an entry that
// is not a known key with a well-formed value is skipped up to its semicolon.
void ViewSettings::Read(std::istream& in) {
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) return;
    // A buffer that throws reads as the end of input, which ends each loop below.
    auto peek = [buffer] {
        try {
            return buffer->sgetc();
        } catch (...) {
            return std::char_traits<char>::eof();
        }
    };
    auto next = [buffer] {
        try {
            buffer->sbumpc();
        } catch (...) {
        }
    };
    auto skipSpace = [&] {
        while (isSpace(peek())) next();
    };
    constexpr int End = std::char_traits<char>::eof();
    while (true) {
        skipSpace();
        if (peek() == End) return;
        std::string key;
        while (isLetter(peek()) || isDigit(peek())) {
            const int c = peek();
            // A longer word is cut at 20 characters, one past the longest key, so it cannot pass
            // for a key it merely begins with.
            if (key.size() <= LongestKey) key += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            next();
        }
        const Entry* entry = nullptr;
        for (const Entry& e : Entries)
            if (!key.empty() && e.key == key) entry = &e;
        if (entry) {
            skipSpace();
            bool colon = false, negative = false;
            if (peek() == ':') {
                colon = true;
                next();
                skipSpace();
                // Only a window's place may be negative (left of or above the first screen).
                if (entry->number && entry->low < 0 && peek() == '-') {
                    negative = true;
                    next();
                }
            }
            // A switch takes a single digit: "1" counts, while "10" and "2" leave it as it was.
            if (colon && isDigit(peek()) && entry->flag) {
                const int value = peek() - '0';
                next();
                if (!isDigit(peek()) && (value == 0 || value == 1)) this->*(entry->flag) = value == 1;
            } else if (colon && isDigit(peek())) {
                long long number = 0;
                while (isDigit(peek())) {
                    // Capping at each step keeps a long run of digits from overflowing.
                    // "diagramwidth: 99999999;" is held at 1000000 here and then clamped to
                    // 100000.
                    number = std::min<long long>(number * 10 + (peek() - '0'), 1000000);
                    next();
                }
                skipSpace();
                // A number with anything else after it is dropped whole, so "150x" changes
                // nothing.
                if (peek() == ';' || peek() == End) {
                    if (negative) number = -number;
                    int value = int(std::clamp<long long>(number, entry->low, entry->high));
                    if (entry->number == &ViewSettings::textPercent) value = nearest(ViewSettings::TextPercents, value);
                    if (entry->number == &ViewSettings::wirePercent) value = nearest(ViewSettings::WirePercents, value);
                    this->*(entry->number) = value;
                }
            }
        }
        // On to the end of the entry.
        while (peek() != End && peek() != ';') next();
        // Consuming the semicolon makes each pass move on even when no key was found; without it
        // the outer loop would stand still here.
        if (peek() == ';') next();
    }
}

// Values are written as they stand; clamping and rounding to an offered size happen only in Read.
std::string ViewSettings::Text() const {
    std::string text;
    for (const Entry& e : Entries) {
        text += std::string(e.key) + ": ";
        text += e.flag ? (this->*(e.flag) ? "1" : "0") : std::to_string(this->*(e.number));
        text += ";\n";
    }
    return text;
}

bool ViewSettings::Save(std::string* reason) const {
    if (keep) {
        if (reason) *reason = "it could not be read and is kept as it is";
        return false;
    }
    return WriteFileAtomically(path, Text(), reason);
}
