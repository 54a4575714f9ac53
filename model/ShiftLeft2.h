// Multiplies by four within 32 bits: word offsets to byte offsets.
#pragma once

#include "model/Control.h"

class ShiftLeft2 : public Control {
public:
    enum Port { Input = 0, Output = 1 };

    ShiftLeft2(double x, double y, double width, double height, std::string name, bool isPcPath);

    void evaluate() override;
};
