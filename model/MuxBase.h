// Shared base and shape of the two- and three-input multiplexers.
#pragma once

#include "model/Component.h"

class MuxBase : public Component {
public:
    MuxBase(double x, double y, double width, double height, std::string name, ComponentKind kind, bool isPcPath,
            bool isControl = false);

    void draw(const DrawContext& dc) override;
};
