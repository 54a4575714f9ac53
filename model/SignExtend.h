// Sign-extends the 16-bit immediate to 32 bits.
#pragma once

#include "model/Control.h"

class SignExtend : public Control {
public:
    enum Port { Input = 0, Output = 1 };

    SignExtend(double x, double y, double width, double height, std::string name);

    void evaluate() override;
};
