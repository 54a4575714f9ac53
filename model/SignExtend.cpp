/*
 * Places the ports of the sign extender, labelled with their widths in bits. compute copies bit 15
 * into the upper half: 0xFFFC becomes 0xFFFFFFFC, while 0x7FFF passes unchanged.
 */
#include "model/SignExtend.h"

SignExtend::SignExtend(double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::SignExtend, false, false, 0.05, 0.6) {
    createInputPort(Input, {.fx = 0,
                            .fy = 0.5,
                            .side = PortSide::Left,
                            .name = "16",
                            .showLabel = true,
                            .labelDx = -0.4,
                            .labelDy = 0.52});
    // Marks the port's value as signed 16-bit; compute tests bit 15 itself.
    setPortSigned16(Input, true);
    createOutputPort(Output, {.fx = 1,
                              .fy = 0.5,
                              .side = PortSide::Right,
                              .name = "32",
                              .showLabel = true,
                              .labelDx = 1.1,
                              .labelDy = 0.52});
}
