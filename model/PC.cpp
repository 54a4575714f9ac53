#include "model/PC.h"

#include <utility>

PC::PC(const PartSetup& setup, double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::PC, false, false, 0.1, 0.48),
      Countdown(setup.schedule->pcPeriod, (1u << setup.schedule->pcSamplePhase) | (1u << setup.schedule->pcDrivePhase)),
      samplePhase(setup.schedule->pcSamplePhase),
      drivePhase(setup.schedule->pcDrivePhase),
      gated(setup.has(PartOption::Gated)) {
    createInputPort(0, 0, 0.5, PortSide::Left, "Input", false, false, false, 0, 0, 0, 32);
    createOutputPort(1, 1, 0.5, PortSide::Right, "Output", false, false, false, 0, 0);
    if (gated) {
        createInputPort(Write, 0.7, 0, PortSide::Bottom, "PCWrite", true, false, false, 0, 0, 0, 32);
        createInputPort(Branch, 0.3, 1, PortSide::Top, "Branch", true, true, false, 0, 0, 0, 32);
    }
    setPortValue(1, 0);
}

void PC::reset() { restartCount(); }

void PC::draw(const DrawContext& dc) { drawPlainBody(dc); }
