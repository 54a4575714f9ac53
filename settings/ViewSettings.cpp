#include "settings/ViewSettings.h"

#include <algorithm>
#include <fstream>
#include <string_view>

#include "settings/AtomicFile.h"

namespace {

constexpr std::string_view CaptionsKey = "showstagecaptions";
constexpr std::string_view DiagramKey = "showpipelinediagram";
constexpr std::string_view FitKey = "fittowindow";
constexpr std::string_view ZoomKey = "zoompercent";

bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

ViewSettings::ViewSettings(std::string path) : path(std::move(path)) {
    std::ifstream in(this->path, std::ios::binary);
    if (in) Read(in);
}

// One linear pass over "key: 0|1;" entries, keys case-insensitive; an entry that
// is not a known key with a 0 or 1 is skipped up to its semicolon.
void ViewSettings::Read(std::istream& in) {
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) return;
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
            if (key.size() <= DiagramKey.size()) key += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            next();
        }
        bool* target = key == CaptionsKey  ? &showCaptions
                       : key == DiagramKey ? &showDiagram
                       : key == FitKey     ? &fitToWindow
                                           : nullptr;
        const bool zoom = key == ZoomKey;
        bool ok = false;
        int value = -1;
        if (target || zoom) {
            skipSpace();
            if (peek() == ':') {
                next();
                skipSpace();
                if (isDigit(peek()) && target) {
                    value = peek() - '0';
                    next();
                    ok = !isDigit(peek()) && (value == 0 || value == 1);
                } else if (isDigit(peek())) {
                    // A zoom in percent; past the largest it is brought into range.
                    long long number = 0;
                    while (isDigit(peek())) {
                        number = std::min<long long>(number * 10 + (peek() - '0'), 1000000);
                        next();
                    }
                    skipSpace();
                    ok = peek() == ';' || peek() == End;
                    value = int(std::clamp<long long>(number, SmallestZoomPercent, LargestZoomPercent));
                }
            }
        }
        if (ok && target) *target = value == 1;
        if (ok && zoom) zoomPercent = value;
        // On to the end of the entry.
        while (peek() != End && peek() != ';') next();
        if (peek() == ';') next();
    }
}

std::string ViewSettings::Text() const {
    std::string text;
    text += std::string(CaptionsKey) + ": " + (showCaptions ? "1" : "0") + ";\n";
    text += std::string(DiagramKey) + ": " + (showDiagram ? "1" : "0") + ";\n";
    text += std::string(FitKey) + ": " + (fitToWindow ? "1" : "0") + ";\n";
    text += std::string(ZoomKey) + ": " + std::to_string(zoomPercent) + ";\n";
    return text;
}

bool ViewSettings::Save(std::string* reason) const { return WriteFileAtomically(path, Text(), reason); }
