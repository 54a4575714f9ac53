/*
 * Show converts each line for display and files the original bytes under the shown form whenever
 * the two differ; Restore later looks every line up by that form and puts the bytes back. Lines
 * must go to Show in text order, because line numbers and the matching of equal forms both depend
 * on it. Clear starts a new text. The notice is built from the lengths that Show recorded for cut
 * lines.
 */
#include "asm/ShownText.h"

#include <cstdint>
#include <cstdio>

namespace {

// Writes at most three bytes, enough up to U+FFFF; the callers here pass nothing above U+FFFD.
// U+2400 becomes E2 90 80.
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
    // Reading past the end gives 0, which is no continuation byte, so a sequence broken off by the
    // end of the line fails the range checks.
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
        // The second byte's range narrows for two leads: after E0 a lower value would be overlong,
        // after ED a higher one a surrogate.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return InRange(b(1), low, high) && tail(2, 3) ? 3 : 0;
    }
    if (InRange(lead, 0xF0, 0xF4)) {
        // After F0 a lower second byte would be overlong; after F4 a higher one would pass
        // U+10FFFF.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return InRange(b(1), low, high) && tail(2, 4) ? 4 : 0;
    }
    return 0;
}

// 1048576 as "1,048,576".
std::string Grouped(size_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where a multiple of three digits remains: in 4096 that is before the 0,
        // giving "4,096".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string ShownForm(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const size_t whole = line.size();
    if (whole > LongestShownLine) {
        // line[end] is the first byte dropped. While it is a continuation byte the cut moves back,
        // three steps at most, as a character has no more of them; a long run of stray ones
        // therefore costs only three bytes.
        size_t end = LongestShownLine;
        // Not inside a character: its first bytes alone would read U+FFFD.
        for (int back = 0; back < 3 && end > 0 && ((unsigned char)line[end] & 0xC0) == 0x80; ++back) {
            --end;
        }
        line = line.substr(0, end);
    }
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size();) {
        const unsigned char c = (unsigned char)line[i];
        if (c < 0x80) {
            if (c == '\t' || (c >= 0x20 && c < 0x7F)) {
                out += char(c);
            } else {
                // Control pictures sit at U+2400 plus the code, so byte 1 reads U+2401; DEL has
                // its own at U+2421.
                AppendCodePoint(out, c == 0x7F ? 0x2421 : 0x2400 + c);
            }
            ++i;
        } else if (const size_t n = SequenceLength(line.substr(i))) {
            out.append(line.substr(i, n));
            i += n;
        } else {
            // Only one byte is given up, so a valid character right after a bad byte is still
            // recognised.
            AppendCodePoint(out, 0xFFFD);
            ++i;
        }
    }
    if (whole > line.size()) {
        out += " \u2026 [cut: " + Grouped(whole) + " bytes in all]";
    }
    return out;
}

void ShownText::Clear() {
    originals.clear();
    linesShown = 0;
    cutLines.clear();
}

std::string ShownText::Show(std::string_view line) {
    ++linesShown;
    std::string shown = ShownForm(line);
    // Compared with the line including its carriage return, so lines ending in one are remembered
    // too. Different lines can share a form, hence a list in order of appearance.
    if (shown != line) {
        originals[shown].emplace_back(line);
    }
    // Leaves out the final carriage return just as ShownForm does, so both agree on which lines
    // are cut.
    const size_t length = line.size() - (!line.empty() && line.back() == '\r' ? 1 : 0);
    if (length > LongestShownLine) {
        cutLines.emplace_back(linesShown, length);
    }
    return shown;
}

std::string ShownText::CutLinesNotice() const {
    if (cutLines.empty()) {
        return {};
    }
    constexpr size_t Named = 10;
    std::string text;
    if (cutLines.size() == 1) {
        text = "Line " + Grouped(cutLines[0].first) + " holds " + Grouped(cutLines[0].second) +
               " bytes, more than the " + Grouped(LongestShownLine) + " the editor shows of a line";
    } else {
        text = "Lines ";
        // Up to ten lines are all named. Beyond that nine are named and the rest counted: twelve
        // give nine numbers "and 3 more", and the count is never just 1.
        const size_t named = cutLines.size() > Named ? Named - 1 : cutLines.size();
        for (size_t i = 0; i < named; ++i) {
            text += (i == 0 ? "" : i + 1 == cutLines.size() ? " and " : ", ") + Grouped(cutLines[i].first);
        }
        if (named < cutLines.size()) {
            text += " and " + Grouped(cutLines.size() - named) + " more";
        }
        text += " hold more than the " + Grouped(LongestShownLine) + " bytes the editor shows of a line";
    }
    if (cutLines.size() == 1) {
        return text +
               ": it is shown cut, ending in \u201c\u2026 [cut: \u2026 bytes in all]\u201d. Left as it is, "
               "it is parsed and saved whole; edited, it keeps only what is shown.";
    }
    return text +
           ": they are shown cut, ending in \u201c\u2026 [cut: \u2026 bytes in all]\u201d. Left as they are, "
           "they are parsed and saved whole; an edited one keeps only what is shown.";
}

std::string ShownText::Restore(std::string_view shown) const {
    if (originals.empty()) {
        return std::string(shown);
    }
    std::string out;
    out.reserve(shown.size());
    // Counts how many originals of each form are used up. The keys point into shown, which
    // outlives the map, and being local they let Restore run again with the same result.
    std::map<std::string_view, size_t> used;
    // The <= also looks up the empty piece after a final line break, since a line holding only a
    // carriage return is remembered under the empty form.
    for (size_t start = 0; start <= shown.size();) {
        size_t end = shown.find('\n', start);
        const bool lastLine = end == std::string_view::npos;
        if (lastLine) {
            end = shown.size();
        }
        const std::string_view line = shown.substr(start, end - start);
        const auto it = originals.find(line);
        size_t* n = it == originals.end() ? nullptr : &used[line];
        // Once the originals of a form run out, further copies of that line stay as shown.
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
