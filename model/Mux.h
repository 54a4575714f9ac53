// Two-input multiplexer: any nonzero control selects the second input.
#pragma once

#include "model/MuxBase.h"

class Mux : public MuxBase {
public:
    enum Port { Input1 = 0, Input2 = 1, Control = 2, Output = 3 };

    Mux(double x, double y, double width, double height, std::string name, bool isPcPath);

    void evaluate() override;
};
