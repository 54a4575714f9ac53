/*
 * Sets up the extender's ports; compute in the header turns 0x8000 into 0xFFFF8000 and leaves
 * 0x7FFF as it is.
 */
#include "model/SignExtend.h"

SignExtend::SignExtend(double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::SignExtend, false, false, 0.05, 0.6) {
    createInputPort(Input, 0, 0.5, PortSide::Left, "16", false, false, true, -0.4, 0.52, 0, 32);
    setPortSigned16(Input, true);
    createOutputPort(Output, 1, 0.5, PortSide::Right, "32", false, false, true, 1.1, 0.52);
}
