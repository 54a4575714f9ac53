// Random programs for the property tests: loads and stores, ADDI, short branches both ways
// (taken and not, the slot after them, loops), NOPs and R-format instructions, over the
// first few registers so that instructions depend on each other often.
#pragma once

#include <random>
#include <string>

namespace unittest {

struct RandomProgramShape {
    int lastRegister = 5;
    int shortest = 3, longest = 14;
    bool logic = true;  // AND and OR among the R-format instructions
};

inline std::string RandomProgram(std::mt19937& rng, const RandomProgramShape& shape) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto reg = [&] {
        std::string name(1, '$');
        name += std::to_string(pick(0, shape.lastRegister));
        return name;
    };
    std::string text;
    const int n = pick(shape.shortest, shape.longest);
    for (int i = 0; i < n; ++i) {
        const int kind = pick(0, shape.logic ? 10 : 8);
        switch (kind) {
        case 0:
        case 1: text += "LW " + reg() + ", " + std::to_string(pick(0, 7)) + "(" + reg() + ")"; break;
        case 2: text += "SW " + reg() + ", " + std::to_string(pick(0, 7)) + "(" + reg() + ")"; break;
        case 3: text += "ADDI " + reg() + ", " + reg() + ", " + std::to_string(pick(-20, 20)); break;
        case 4: text += "BEQ " + reg() + ", " + reg() + ", " + std::to_string(pick(-3, 3)); break;
        case 5: text += "NOP"; break;
        case 6: text += "SUB " + reg() + ", " + reg() + ", " + reg(); break;
        case 7: text += "SLT " + reg() + ", " + reg() + ", " + reg(); break;
        // Without logic the last kind, 8, is ADD.
        case 8: text += (shape.logic ? "AND " : "ADD ") + reg() + ", " + reg() + ", " + reg(); break;
        case 9: text += "OR " + reg() + ", " + reg() + ", " + reg(); break;
        default: text += "ADD " + reg() + ", " + reg() + ", " + reg(); break;
        }
        text += "\n";
    }
    return text;
}

}  // namespace unittest
