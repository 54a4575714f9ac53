#include "model/ALU.h"
#include "model/PortAccess.h"

#include <GL/gl.h>

#include "sim/Drawing.h"

ALU::ALU(double x, double y, double width, double height, std::string name, bool isPcPath)
    : Component(x, y, width, height, std::move(name), ComponentType::ALU, false, isPcPath, 0.51, 0.48) {
    createInputPort(Input1, 0, 0.8, PortSide::Left, "Input1", false, false, false, 0, 0);
    createInputPort(Input2, 0, 0.2, PortSide::Left, "Input2", false, false, false, 0, 0);
    createInputPort(Control, 0.5, 0.167, PortSide::Bottom, "Control", false, false, false, 0, 0);
    createOutputPort(Result, 1, 0.5, PortSide::Right, "Result", false, false, false, 0, 0);
    createOutputPort(Zero, 1, 0.4, PortSide::Right, "Zero", true, false, false, 0, 0);
}

void ALU::evaluate() {
    compute(OwnPorts(*this));
    activateWhenReady(Ready);
}

void ALU::draw(bool showControl, bool showPcLines, const StageKinds&, bool) {
    SavedDrawingState saved;
    enterLocalFrame();
    const Colour& fadeColour = tableColour(ColourKey::ComponentFade);
    const Colour third = colourLerp(colour, fadeColour, 0.33f);

    glBegin(GL_TRIANGLE_STRIP);
    setGlColour(fadeColour);
    glVertex2d(0, 0);
    setGlColour(colourLerp(colour, fadeColour, 0.67f));
    glVertex2d(0, 0.33);
    setGlColour(third);
    glVertex2d(1, 0.33);
    glVertex2d(0.45, 0.5);
    setGlColour(colour);
    glVertex2d(1, 0.67);
    setGlColour(third);
    glVertex2d(0, 0.67);
    setGlColour(colour);
    glVertex2d(0, 1);
    glEnd();

    setGlColour(tableColour(ColourKey::Border));
    glBegin(GL_LINE_LOOP);
    glVertex2d(0, 0);
    glVertex2d(1, 0.33);
    glVertex2d(1, 0.67);
    glVertex2d(0, 1);
    glVertex2d(0, 0.67);
    glVertex2d(0.45, 0.5);
    glVertex2d(0, 0.33);
    glEnd();

    drawLabels(showControl, showPcLines);
}
