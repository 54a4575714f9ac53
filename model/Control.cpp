/*
 * Draws the oval body shared by control parts and gives the position of its edge for placing
 * ports. The oval is a circle of 20 segments in a frame that the box's width and height stretch,
 * so its points do not depend on the size of the part.
 */
#include "model/Control.h"

#include <array>
#include <cmath>

#include "model/DrawContext.h"

Control::Control(double x, double y, double width, double height, std::string name, ComponentKind kind, bool isControl,
                 bool isPcPath, double labelX, double labelY)
    : Component(x, y, width, height, std::move(name), kind, isControl, isPcPath, labelX, labelY) {}

void Control::draw(const DrawContext& dc) {
    Painter& painter = dc.painter;
    SavedPainterState saved(painter);
    enterLocalFrame(painter);
    {
        // Unit-radius frame centred on the box; angle 0 is the top, growing clockwise.
        SavedPainterState oval(painter);
        painter.translate(0.5, 0.5);
        painter.scale(0.5, 0.5);
        const Colour& fadeColour = dc.view.colours[ColourKey::ComponentFade];
        // The weight is 0 at theta pi/4, which gives the pure body colour, and 1 at 5 pi/4, which
        // gives the pure fade colour.
        auto rimPoint = [&](double theta) {
            // Brightest towards the upper right, faded towards the lower left.
            const Colour c = colourLerp(colour(), fadeColour, float((std::cos(theta + 3 * M_PI / 4) + 1) / 2));
            return PaintVertex{std::sin(theta), std::cos(theta), c};
        };
        std::array<PaintVertex, 22> body;
        for (int k = 0; k <= 10; ++k) {
            const double theta = k * 2 * M_PI / 20;
            // Each step adds two points at the same height, one on either side, so the strip fills
            // the oval from top to bottom. At k 0 and 10 the pair falls together in one point.
            body[size_t(2 * k)] = rimPoint(theta);
            body[size_t(2 * k + 1)] = rimPoint(2 * M_PI - theta);
        }
        painter.shape(PaintShape::TriangleStrip, body);

        const Colour& border = dc.view.colours[ColourKey::Border];
        std::array<PaintVertex, 21> rim;
        for (int k = 0; k <= 20; ++k) {
            const double theta = k * 2 * M_PI / 20;
            rim[size_t(k)] = {std::sin(theta), std::cos(theta), border};
        }
        painter.shape(PaintShape::LineLoop, rim);
    }
    // Drawn after the inner frame has ended, because label positions are fractions of the box and
    // not of the unit circle.
    drawLabels(dc);
}

double Control::rim(double fy) { return 0.5 + std::sqrt(0.25 - (fy - 0.5) * (fy - 0.5)); }
