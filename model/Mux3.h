// Three-input multiplexer of the forwarding paths; selectors 0..2 only.
#pragma once

#include "model/MuxBase.h"

class Mux3 : public MuxBase {
public:
    enum Port { Input1 = 0, Input2 = 1, Input3 = 2, Control = 3, Output = 4 };

    Mux3(double x, double y, double width, double height, std::string name);

    void evaluate() override;
};
