// Small hand-built parts shared by the model-core and drawing tests.
#pragma once

#include <string>

#include "clock_ops.h"
#include "model/Component.h"

// A source: outputs 0 and 1, optional input 2; never draws. Evaluated
// (clock_ops.h), it activates once every input is valid.
class Probe : public Component {
public:
    explicit Probe(bool withInput = false, bool isControl = false, bool isPcPath = false, double x = 0, double y = 0,
                   double w = 4, double h = 4)
        : Component(x, y, w, h, "probe", ComponentKind::Other, isControl, isPcPath, 0, 0) {
        createOutputPort(Out, {.fx = 1, .fy = 0.5, .side = PortSide::Right, .name = "Out"});
        createOutputPort(Spare, {.fx = 1, .fy = 0.2, .side = PortSide::Right});
        if (withInput) createInputPort(In, {.fx = 0, .fy = 0.5, .side = PortSide::Left, .name = "In"});
    }
    enum Port { Out = 0, Spare = 1, In = 2 };
    void draw(const DrawContext&) override {}

    void markSigned16(int index) { setPortSigned16(index, true); }

    void makeActive() {
        setPendingActive(true);
        commitActivity();
    }
};

// Latches every input and commits activity, as one pass of the clock would after evaluation.
inline void latchAndCommit(Component& c) {
    clockops::latchInputs(c);
    c.commitActivity();
}
