/*
 * Places the ports that compute in the header selects between; y grows upwards, so Input1, passed
 * on when Control is 0, sits above Input2.
 */
#include "model/Mux.h"

Mux::Mux(double x, double y, double width, double height, std::string name, bool isPcPath)
    : Part(x, y, width, height, std::move(name), ComponentKind::Mux, isPcPath) {
    createInputPort(Input1, 0, 0.67, PortSide::Left, "Input1", false, false, false, 0, 0);
    createInputPort(Input2, 0, 0.33, PortSide::Left, "Input2", false, false, false, 0, 0);
    createInputPort(Control, 0.5, 1, PortSide::Top, "Control", false, false, false, 0, 0);
    createOutputPort(Output, 1, 0.5, PortSide::Right, "Output", false, false, false, 0, 0);
}
