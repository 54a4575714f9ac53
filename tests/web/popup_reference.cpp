// What the desktop's pop-up says over each ALU after some steps, for the page's
// browser test to compare with: the core's own text, read without the page. With
// "wires": the middles of the longest wire pieces that nothing else covers, each with
// what the window's pop-up says at the wire's driving end.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Input.h"
#include "sim/Popup.h"
#include "sim/Readout.h"
#include "sim/Simulator.h"

// Loads a program, steps it and prints a single line holding a JSON array: the ALU boxes with
// their descriptions or, with "wires", up to six points on wires with their pop-up text. Wires
// mode collects candidate pieces, sorts them and returns before the ALU part. Bad arguments or a
// failed load end with 1 before any JSON is written.
int main(int argc, char** argv) {
    if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "wires")) {
        std::cerr << "usage: corvane_popup_reference FILE LAYOUT(0-3) STEPS [wires]\n";
        return 1;
    }
    ViewState view;
    Simulator sim(view);
    if (LoadProgramToRun(sim, argv[1], LayoutKind(std::atoi(argv[2]))) != 0) return 1;
    // A count of zero or less leaves the program as loaded.
    for (long i = std::atol(argv[3]); i > 0; --i) sim.Step();
    nlohmann::json out = nlohmann::json::array();
    if (argc == 5) {
        struct Piece {
            double length;
            int x, y;
            std::string text;
        };
        std::vector<Piece> pieces;
        for (const Component* c : sim.components())
            for (int i = 0; i < c->portCount(); ++i) {
                const Link* link = c->port(i);
                if (!link || !link->isOutput() || link->isControl() || link->isPcPath()) continue;
                const auto& wire = static_cast<const OutputLink&>(*link);
                // Averaging each pair of bounds aims at the middle of the port's hit area.
                const std::optional<Popup> atEnd = PopupAt(sim, (wire.hitBound(2) + wire.hitBound(3)) / 2,
                                                           (wire.hitBound(0) + wire.hitBound(1)) / 2, view.options);
                // If something else answers at that spot, the text would belong to it, so the
                // whole wire is dropped.
                if (!atEnd || atEnd->port != &wire) continue;
                for (const InputLink* target : wire.targets()) {
                    // The path runs from the driving port through the target's waypoints to its
                    // anchor: two waypoints make three pieces, none makes one.
                    std::vector<Point> path{{double(wire.anchorX()), double(wire.anchorY())}};
                    for (const Point& p : target->waypoints()) path.push_back(p);
                    path.push_back({double(target->anchorX()), double(target->anchorY())});
                    for (size_t k = 1; k < path.size(); ++k) {
                        const double length = std::hypot(path[k].x - path[k - 1].x, path[k].y - path[k - 1].y);
                        const int x = int(std::lround((path[k].x + path[k - 1].x) / 2));
                        const int y = int(std::lround((path[k].y + path[k - 1].y) / 2));
                        // Tested at the rounded midpoint, the very coordinates that are printed.
                        // Parts and ports there rule a piece out, and WireAt must name this wire,
                        // which drops points where another wire answers.
                        if (length < 20 || sim.ComponentAt(x, y) || sim.PortAt(x, y) ||
                            Readout::WireAt(sim, x, y, view.options) != &wire)
                            continue;
                        pieces.push_back({length, x, y, atEnd->text});
                    }
                }
            }
        // Longest first, so the cut to six keeps the pieces with the most room around their
        // middle.
        std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.length > b.length; });
        for (size_t k = 0; k < pieces.size() && k < 6; ++k)
            out.push_back(
                {{"x", pieces[k].x}, {"y", pieces[k].y}, {"length", pieces[k].length}, {"text", pieces[k].text}});
        std::cout << out.dump() << "\n";
        return 0;
    }
    for (const Component* c : sim.components())
        if (c->kind == ComponentKind::ALU)
            out.push_back({{"x", int(c->x)},
                           {"y", int(c->y)},
                           {"width", c->boxWidth()},
                           {"height", c->boxHeight()},
                           {"text", c->describe(view.options.numberFormat)}});
    std::cout << out.dump() << "\n";
}
