/*
 * Goes through the README once, line by line. A second-level heading with a plain .def name adds
 * an entry and starts collecting; the lines under it are joined into one paragraph until a blank
 * line, a list item or another heading ends it, and its first sentence becomes the description.
 */
#include "sim/ExampleList.h"

#include <cctype>

namespace {

bool plainDefinitionName(std::string_view name) {
    constexpr std::string_view suffix = ".def";
    // The name must be longer than the suffix, so a bare ".def" is refused.
    if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
    return name.front() != '.';
}

// The paragraph's first sentence: up to the first full stop followed by a space or its end.
std::string firstSentence(std::string_view paragraph) {
    std::string out;
    for (size_t i = 0; i < paragraph.size(); ++i) {
        const char c = paragraph[i];
        if (c == '`') continue;
        out += c;
        // The stop inside "count-loop.def" is followed by a letter, so the sentence goes on.
        if (c == '.' && (i + 1 == paragraph.size() || paragraph[i + 1] == ' ')) break;
    }
    return out;
}

}  // namespace

std::vector<ExampleEntry> ExampleList(std::string_view readme) {
    std::vector<ExampleEntry> out;
    std::string paragraph;
    bool collecting = false;
    auto finish = [&] {
        if (collecting && !out.empty()) out.back().description = firstSentence(paragraph);
        collecting = false;
        paragraph.clear();
    };
    size_t from = 0;
    // With <= a README that ends in a line break, or is empty, yields one last empty line; then
    // from passes the size and the loop ends.
    while (from <= readme.size()) {
        size_t end = readme.find('\n', from);
        if (end == std::string_view::npos) end = readme.size();
        std::string_view line = readme.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        from = end + 1;
        if (line.rfind("## ", 0) == 0) {
            finish();
            const std::string_view name = line.substr(3);
            if (plainDefinitionName(name)) {
                out.push_back({std::string(name), ""});
                collecting = true;
            }
        } else if (collecting) {
            if (line.empty() || line.front() == '-' || line.front() == '#') {
                // Blank lines between a heading and its text do not end the collecting, as nothing
                // has been gathered yet.
                if (!paragraph.empty()) finish();
            } else {
                if (!paragraph.empty()) paragraph += ' ';
                paragraph += line;
            }
        }
    }
    // Needed for a README that ends inside a paragraph.
    finish();
    return out;
}
