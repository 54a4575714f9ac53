#include "asm/ShownText.h"

#include <cstdint>

namespace {

void AppendCodePoint(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool InRange(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

// Length of the valid UTF-8 sequence of two or more bytes at the start of s,
// or 0. Overlong forms, surrogates and values beyond U+10FFFF are invalid,
// as GLib has them.
size_t SequenceLength(std::string_view s) {
    const auto b = [&](size_t i) { return i < s.size() ? (unsigned char)s[i] : 0; };
    const unsigned char lead = b(0);
    const auto tail = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            if (!InRange(b(i), 0x80, 0xBF)) {
                return false;
            }
        }
        return true;
    };
    if (InRange(lead, 0xC2, 0xDF)) {
        return tail(1, 2) ? 2 : 0;
    }
    if (InRange(lead, 0xE0, 0xEF)) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return InRange(b(1), low, high) && tail(2, 3) ? 3 : 0;
    }
    if (InRange(lead, 0xF0, 0xF4)) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return InRange(b(1), low, high) && tail(2, 4) ? 4 : 0;
    }
    return 0;
}

}  // namespace

std::string ShownForm(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size();) {
        const unsigned char c = (unsigned char)line[i];
        if (c < 0x80) {
            if (c == '\t' || (c >= 0x20 && c < 0x7F)) {
                out += char(c);
            } else {
                AppendCodePoint(out, c == 0x7F ? 0x2421 : 0x2400 + c);
            }
            ++i;
        } else if (const size_t n = SequenceLength(line.substr(i))) {
            out.append(line.substr(i, n));
            i += n;
        } else {
            AppendCodePoint(out, 0xFFFD);
            ++i;
        }
    }
    return out;
}

std::string ShownText::Show(std::string_view line) {
    std::string shown = ShownForm(line);
    if (shown != line) {
        originals[shown].emplace_back(line);
    }
    return shown;
}

std::string ShownText::Restore(std::string_view shown) const {
    if (originals.empty()) {
        return std::string(shown);
    }
    std::string out;
    out.reserve(shown.size());
    std::map<std::string_view, size_t> used;
    for (size_t start = 0; start <= shown.size();) {
        size_t end = shown.find('\n', start);
        const bool lastLine = end == std::string_view::npos;
        if (lastLine) {
            end = shown.size();
        }
        const std::string_view line = shown.substr(start, end - start);
        const auto it = originals.find(line);
        size_t* n = it == originals.end() ? nullptr : &used[line];
        if (n && *n < it->second.size()) {
            out += it->second[(*n)++];
        } else {
            out += line;
        }
        if (lastLine) {
            break;
        }
        out += '\n';
        start = end + 1;
    }
    return out;
}
