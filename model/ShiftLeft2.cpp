/*
 * Gives the shifter its two ports; compute in the header drops bits above 31, so 0x40000001 gives
 * 4.
 */
#include "model/ShiftLeft2.h"

ShiftLeft2::ShiftLeft2(double x, double y, double width, double height, std::string name, bool isPcPath)
    : Part(x, y, width, height, std::move(name), ComponentKind::ShiftLeft2, false, isPcPath, 0.25, 0.7) {
    createInputPort(Input, 0, 0.5, PortSide::Left, "Input", false, false, false, 0, 0, 0, 32);
    createOutputPort(Output, 1, 0.5, PortSide::Right, "Output", false, false, false, 0, 0);
}
