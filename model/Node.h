// A junction dot where one wire branches into several. It is never
// evaluated: its output ports hand on the value of the port that drives it.
#pragma once

#include "model/Component.h"

class Node : public Component {
public:
    Node(double x, double y, double width, double height, std::string name);
    // Inputs and outputs by the side of the dot they meet.
    enum Port {
        InLeft = 0,
        InTop = 1,
        InBottom = 2,
        InRight = 3,
        OutLeft = 4,
        OutTop = 5,
        OutBottom = 6,
        OutRight = 7,
    };

    void draw(const DrawContext& dc) override;
    int boxWidth() const override { return 0; }
    int boxHeight() const override { return 0; }
    bool isActive() const override;
    // The value of the output that drives it (0 without one): what its outputs hand on.
    uint64_t passThroughValue() const;
    bool isControl() const override;
    bool isPcPath() const override;

    // The first connected input in index order. Found by a short scan on every
    // call, so it is right whenever connections are added.
    const InputLink* drivingPort() const;
    // The output that feeds the driving port, or null.
    const OutputLink* drivingSource() const;
    bool sourceActiveFor(int kind) const;
    // The dot is drawn for at least one visible source and two visible targets,
    // or always when both kinds of line are shown.
    bool dotVisible(bool showControl, bool showPcLines) const;

private:
    // Set while a query walks through this junction; a chain that loops back
    // to it ends there instead of recursing forever.
    mutable bool visiting = false;
};

// The real output behind a chain of junctions: out itself when its owner is no
// junction, null when the chain has no driver or loops. A junction output's
// value() equals this output's value() (0 when null), so a simulator may
// resolve every wire once after a layout build and read the driver directly.
const OutputLink* resolveJunctions(const OutputLink* out);
