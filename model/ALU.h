// The arithmetic and logic unit; also every "Add" adder of the datapath.
#pragma once

#include "model/Component.h"

class ALU : public Component {
public:
    enum Port { Input1 = 0, Input2 = 1, Control = 2, Result = 3, Zero = 4 };

    ALU(double x, double y, double width, double height, std::string name, bool isPcPath);

    void draw(const DrawContext& dc) override;
    static constexpr ReadyPorts Ready = EveryInput;
    void evaluate() override;
    // The behaviour, written once for both forms of port access (model/PortAccess.h).
    template <class Ports>
    void compute(const Ports& p);
};
