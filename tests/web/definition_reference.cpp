// The bytes the window's Save writes for a definition file it has loaded, for the page's
// browser test to compare the page's Save with.
#include <cstdio>
#include <iostream>
#include <string>

#include "sim/Simulator.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: corvane_definition_reference FILE\n";
        return 1;
    }
    ViewState view;
    Simulator sim(view);
    if (sim.LoadProgramFile(argv[1]) == Simulator::Load::Unreadable) return 1;
    const std::string text = sim.DefinitionText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
