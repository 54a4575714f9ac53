#include "model/AndGate.h"
#include "model/PortAccess.h"

#include <GL/gl.h>

#include <cmath>

#include "sim/Drawing.h"

namespace {
// The D's right half-circle, from (1, 1) round to (1, 0), in the narrowed frame.
Point arc(int k) {
    const double t = k * M_PI / 20;
    return {1 + std::sin(t) / 2, 0.5 + std::cos(t) / 2};
}
}  // namespace

AndGate::AndGate(double x, double y, double width, double height, std::string name, bool isPcPath)
    : Component(x, y, width, height, std::move(name), ComponentType::AndGate, true, isPcPath, 0, 1) {
    createInputPort(Input1, 0, 0.8, PortSide::Left, "Input1", false, false, false, 0, 0);
    createInputPort(Input2, 0, 0.2, PortSide::Left, "Input2", false, false, false, 0, 0);
    createOutputPort(Output, 1, 0.5, PortSide::Right, "Output", true, false, false, 0, 0);
}

void AndGate::evaluate() {
    compute(OwnPorts(*this));
    activateWhenReady(Ready);
}

void AndGate::draw(bool showControl, bool showPcLines, const StageKinds&, bool) {
    SavedDrawingState saved;
    enterLocalFrame();
    fillBody();
    glScaled(0.67, 1, 1);

    setGlColour(tableColour(ColourKey::Background));
    glBegin(GL_TRIANGLE_STRIP);
    for (int k = 0; k <= 20; ++k) {
        glVertex2d(1.5, k < 10 ? 1 : 0);
        const Point p = arc(k);
        glVertex2d(p.x, p.y);
    }
    glEnd();

    setGlColour(tableColour(ColourKey::Border));
    glBegin(GL_LINE_LOOP);
    glVertex2d(0, 0);
    glVertex2d(0, 1);
    glVertex2d(1, 1);
    for (int k = 0; k <= 20; ++k) {
        const Point p = arc(k);
        glVertex2d(p.x, p.y);
    }
    glVertex2d(1, 0);
    glEnd();

    drawLabels(showControl, showPcLines);
}
