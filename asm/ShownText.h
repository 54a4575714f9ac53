// Program text as a text control can hold it. GTK keeps only valid UTF-8 and
// cuts text at a NUL byte, so a line of a definition file with other bytes
// would vanish from the editor and from the next save. Such a line is shown
// in a visible stand-in form and remembered; reading the text back turns every
// line the user left alone into its original bytes again.
//
// A line longer than LongestShownLine bytes is shown cut, ending in a marker:
// GTK lays a line out whole, at a cost that grows faster than its length (a
// line of 1 MiB took minutes), so only the cut line ever reaches the control.
#pragma once

#include <cstddef>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The stand-in form of one line (without its line break): valid UTF-8 in
// which each byte that is not part of a valid sequence reads U+FFFD, each
// control character other than tab its control picture (NUL reads U+2400),
// and a carriage return at the very end is left out.
// A line longer than LongestShownLine bytes is cut after at most that many
// (never inside a character) and ends in a marker giving its whole length.
std::string ShownForm(std::string_view line);

inline constexpr size_t LongestShownLine = 4096;

class ShownText {
public:
    void Clear();
    // The shown form of the next line, remembering the line when the form differs.
    std::string Show(std::string_view line);
    // The text with every line that reads as the shown form of a remembered
    // line replaced by that line's bytes, matched in order of appearance.
    std::string Restore(std::string_view shown) const;
    // What the user is told about the lines shown cut since Clear (their line
    // numbers, counting the lines passed to Show), or empty when there are none.
    std::string CutLinesNotice() const;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> originals;
    size_t linesShown = 0;
    // Line number and length in bytes of each line shown cut.
    std::vector<std::pair<size_t, size_t>> cutLines;
};
