#include "model/PC.h"

#include <utility>

PC::PC(const PartSetup& setup, double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::PC, false, false, 0.1, 0.48),
      Countdown(setup.schedule->pcPeriod, (1u << setup.schedule->pcSamplePhase) | (1u << setup.schedule->pcDrivePhase)),
      samplePhase(setup.schedule->pcSamplePhase),
      drivePhase(setup.schedule->pcDrivePhase),
      gated(setup.has(PartOption::Gated)) {
    createInputPort(Input, {.fx = 0, .fy = 0.5, .side = PortSide::Left, .name = "Input"});
    createOutputPort(Output, {.fx = 1, .fy = 0.5, .side = PortSide::Right, .name = "Output"});
    if (gated) {
        createInputPort(Write, {.fx = 0.7, .fy = 0, .side = PortSide::Bottom, .name = "PCWrite", .isControl = true});
        createInputPort(
            Branch, {.fx = 0.3, .fy = 1, .side = PortSide::Top, .name = "Branch", .isControl = true, .isPcPath = true});
    }
    setPortValue(Output, 0);
}

// Restarts the count only; heldValue keeps the last sample.
void PC::reset() { restartCount(); }

void PC::draw(const DrawContext& dc) { drawPlainBody(dc); }
