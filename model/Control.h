// Base of the control units and immediate blocks: all drawn as an oval.
#pragma once

#include "model/Component.h"

class Control : public Component {
public:
    Control(double x, double y, double width, double height, std::string name, ComponentKind kind, bool isControl,
            bool isPcPath, double labelX, double labelY);

    void draw(const DrawContext& dc) override;

protected:
    // x of the point on the right half of the oval at height fy (both in the unit box),
    // where an output port sits on the rim.
    static double rim(double fy);
};
