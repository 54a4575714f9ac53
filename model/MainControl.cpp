#include "model/MainControl.h"

MainControl::MainControl(double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::MainControl, true, false, 0.1, 0.5) {
    createInputPort(
        Input,
        {.fx = 0, .fy = 0.5, .side = PortSide::Left, .name = "Input", .isControl = true, .lowBit = 26, .bitCount = 6});
    createOutputPort(RegDst, {.fx = 0.5,
                              .fy = 0,
                              .side = PortSide::Bottom,
                              .name = "RegDst",
                              .isControl = true,
                              .showLabel = true,
                              .labelDy = -0.05});
    createOutputPort(Branch, {.fx = rim(0.875),
                              .fy = 0.875,
                              .side = PortSide::Right,
                              .name = "Branch",
                              .isControl = true,
                              .isPcPath = true,
                              .showLabel = true,
                              .labelDx = 1.1,
                              .labelDy = 0.895});
    createOutputPort(MemToReg, {.fx = rim(0.75),
                                .fy = 0.75,
                                .side = PortSide::Right,
                                .name = "MemToReg",
                                .isControl = true,
                                .showLabel = true,
                                .labelDx = 1.1,
                                .labelDy = 0.77});
    createOutputPort(MemRead, {.fx = rim(0.625),
                               .fy = 0.625,
                               .side = PortSide::Right,
                               .name = "MemRead",
                               .isControl = true,
                               .showLabel = true,
                               .labelDx = 1.1,
                               .labelDy = 0.645});
    createOutputPort(ALUOp, {.fx = 1,
                             .fy = 0.5,
                             .side = PortSide::Right,
                             .name = "ALUOp",
                             .isControl = true,
                             .showLabel = true,
                             .labelDx = 1.1,
                             .labelDy = 0.52});
    createOutputPort(MemWrite, {.fx = rim(0.375),
                                .fy = 0.375,
                                .side = PortSide::Right,
                                .name = "MemWrite",
                                .isControl = true,
                                .showLabel = true,
                                .labelDx = 1.1,
                                .labelDy = 0.395});
    createOutputPort(ALUSrc, {.fx = rim(0.25),
                              .fy = 0.25,
                              .side = PortSide::Right,
                              .name = "ALUSrc",
                              .isControl = true,
                              .showLabel = true,
                              .labelDx = 1.1,
                              .labelDy = 0.27});
    createOutputPort(RegWrite, {.fx = rim(0.125),
                                .fy = 0.125,
                                .side = PortSide::Right,
                                .name = "RegWrite",
                                .isControl = true,
                                .showLabel = true,
                                .labelDx = 1.1,
                                .labelDy = 0.145});
}
