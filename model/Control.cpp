#include "model/Control.h"

#include <GL/gl.h>

#include <cmath>

#include "sim/Drawing.h"

Control::Control(double x, double y, double width, double height, std::string name, int typeCode, bool isControl,
                 bool isPcPath, double labelX, double labelY)
    : Component(x, y, width, height, std::move(name), typeCode, isControl, isPcPath, labelX, labelY) {}

void Control::draw(bool showControl, bool showPcLines, const StageKinds&, bool) {
    SavedDrawingState saved;
    enterLocalFrame();
    {
        // Unit-radius frame centred on the box; angle 0 is the top, growing clockwise.
        glPushMatrix();
        glTranslated(0.5, 0.5, 0);
        glScaled(0.5, 0.5, 1);
        const Colour& fadeColour = tableColour(ColourKey::ComponentFade);
        auto rimPoint = [&](double theta) {
            // Brightest towards the upper right, faded towards the lower left.
            setGlColour(colourLerp(colour, fadeColour, float((std::cos(theta + 3 * M_PI / 4) + 1) / 2)));
            glVertex2d(std::sin(theta), std::cos(theta));
        };
        glBegin(GL_TRIANGLE_STRIP);
        for (int k = 0; k <= 10; ++k) {
            const double theta = k * 2 * M_PI / 20;
            rimPoint(theta);
            rimPoint(2 * M_PI - theta);
        }
        glEnd();

        setGlColour(tableColour(ColourKey::Border));
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k <= 20; ++k) {
            const double theta = k * 2 * M_PI / 20;
            glVertex2d(std::sin(theta), std::cos(theta));
        }
        glEnd();
        glPopMatrix();
    }
    drawLabels(showControl, showPcLines);
}
