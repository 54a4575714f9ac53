/*
 * Reads the drawing's zoom entries line by line and writes them back in the same form. Read
 * changes a member only when the whole line is well formed, so a bad line costs just itself. Load
 * feeds it a file, and Save hands the text built by Text to WriteFileAtomically.
 */
#include "settings/ViewOptions.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string_view>

#include "settings/AtomicFile.h"

namespace {

// Only the end drops '\r', which getline can leave from CRLF line ends. The result is a view into
// the caller's text.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

void ViewOptions::Read(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        std::string_view entry = Trimmed(line);
        if (entry.empty() || entry.back() != ';') continue;
        entry.remove_suffix(1);
        const size_t colon = entry.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view key = Trimmed(entry.substr(0, colon));
        const std::string_view text = Trimmed(entry.substr(colon + 1));
        long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The number must fill the text: "150%", "1.5" or a second entry on the line is refused,
        // as is one too large for long.
        if (error != std::errc() || end != text.data() + text.size()) continue;
        if (key == "fittowindow" && (value == 0 || value == 1))
            fitToWindow = value == 1;
        else if (key == "zoompercent")
            zoomPercent = int(std::clamp<long>(value, SmallestZoomPercent, LargestZoomPercent));
    }
}

void ViewOptions::Load(const std::string& path) {
    std::ifstream in(path);
    if (in) Read(in);
}

std::string ViewOptions::Text() const {
    return "fittowindow: " + std::string(fitToWindow ? "1" : "0") + ";\nzoompercent: " + std::to_string(zoomPercent) +
           ";\n";
}

bool ViewOptions::Save(const std::string& path, std::string* reason) const {
    return WriteFileAtomically(path, Text(), reason);
}
