// Program text as a text control can hold it. GTK keeps only valid UTF-8 and
// cuts text at a NUL byte, so a line of a definition file with other bytes
// would vanish from the editor and from the next save. Such a line is shown
// in a visible stand-in form and remembered; reading the text back turns every
// line the user left alone into its original bytes again.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The stand-in form of one line (without its line break): valid UTF-8 in
// which each byte that is not part of a valid sequence reads U+FFFD, each
// control character other than tab its control picture (NUL reads U+2400),
// and a carriage return at the very end is left out.
std::string ShownForm(std::string_view line);

class ShownText {
public:
    void Clear() { originals.clear(); }
    // The shown form of a line, remembering the line when the form differs.
    std::string Show(std::string_view line);
    // The text with every line that reads as the shown form of a remembered
    // line replaced by that line's bytes, matched in order of appearance.
    std::string Restore(std::string_view shown) const;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> originals;
};
