#include "model/MuxBase.h"

#include <GL/gl.h>

#include <cmath>

#include "sim/Drawing.h"

namespace {
// The rounded ends: half-ellipses over the bottom and top eighths of the box.
Point lowerArc(int k) {
    const double t = k * M_PI / 20;
    return {0.5 - std::cos(t) / 2, 0.125 - std::sin(t) / 8};
}

Point upperArc(int k) {
    const double t = k * M_PI / 20;
    return {0.5 + std::cos(t) / 2, 0.875 + std::sin(t) / 8};
}
}  // namespace

MuxBase::MuxBase(double x, double y, double width, double height, std::string name, int typeCode, bool isPcPath)
    : Component(x, y, width, height, std::move(name), typeCode, false, isPcPath, 0.3, 0.75) {}

void MuxBase::draw(bool showControl, bool showPcLines, const StageKinds&, bool) {
    SavedDrawingState saved;
    enterLocalFrame();
    fillBody();

    setGlColour(tableColour(ColourKey::Background));
    glBegin(GL_TRIANGLE_STRIP);
    for (int k = 0; k <= 20; ++k) {
        glVertex2d(k < 10 ? 0 : 1, 0);
        const Point p = lowerArc(k);
        glVertex2d(p.x, p.y);
    }
    glEnd();
    glBegin(GL_TRIANGLE_STRIP);
    for (int k = 0; k <= 20; ++k) {
        glVertex2d(k < 10 ? 1 : 0, 1);
        const Point p = upperArc(k);
        glVertex2d(p.x, p.y);
    }
    glEnd();

    setGlColour(tableColour(ColourKey::Border));
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k <= 20; ++k) {
        const Point p = lowerArc(k);
        glVertex2d(p.x, p.y);
    }
    for (int k = 0; k <= 20; ++k) {
        const Point p = upperArc(k);
        glVertex2d(p.x, p.y);
    }
    glEnd();

    drawLabels(showControl, showPcLines);
}
