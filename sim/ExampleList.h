// The example programs as examples/README.md lists them: each "## name.def" heading with the
// first sentence of the text under it, the one-line description both front ends show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ExampleEntry {
    std::string file;         // "count-loop.def"
    std::string description;  // "Counts down $1 from 5 to 0 in a loop ...", backquotes left out
};

// In the README's order; a heading that names no plain .def file (a folder, a path) is left out.
std::vector<ExampleEntry> ExampleList(std::string_view readme);

// The README's name in an examples folder.
inline constexpr std::string_view ExampleIndexName = "README.md";
