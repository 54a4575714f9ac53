// What the desktop's pop-up says over each ALU after some steps, for the page's
// browser test to compare with: the core's own text, read without the page.
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <iostream>
#include <string>

#include "cli/Input.h"
#include "sim/Simulator.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: corvane_popup_reference FILE LAYOUT(0-2) STEPS\n";
        return 1;
    }
    ViewState view;
    Simulator sim(view);
    if (LoadProgramToRun(sim, argv[1], LayoutKind(std::atoi(argv[2]))) != 0) return 1;
    for (long i = std::atol(argv[3]); i > 0; --i) sim.Step();
    nlohmann::json out = nlohmann::json::array();
    for (const Component* c : sim.components())
        if (c->kind == ComponentKind::ALU)
            out.push_back({{"x", int(c->x)},
                           {"y", int(c->y)},
                           {"width", c->boxWidth()},
                           {"height", c->boxHeight()},
                           {"text", c->describe(view.options.numberFormat)}});
    std::cout << out.dump() << "\n";
}
