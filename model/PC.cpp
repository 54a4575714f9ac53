#include "model/PC.h"

#include <utility>


PC::PC(LayoutKind layout, double x, double y, double width, double height, std::string name)
    : Component(x, y, width, height, std::move(name), ComponentType::PC, false, false, 0.1, 0.48) {
    const bool simple = layout == LayoutKind::Simple;
    period = simple ? 7 : 5;
    samplePhase = simple ? 0 : 2;
    drivePhase = simple ? 0 : 1;
    counter = period;
    input = createInputPort(0, 0, 0.5, PortSide::Left, "Input", false, false, false, 0, 0, 0, 32);
    output = createOutputPort(1, 1, 0.5, PortSide::Right, "Output", false, false, false, 0, 0);
    output->storedValue = 0;
}

void PC::reset() { counter = period; }

void PC::draw(bool showControl, bool showPcLines, const StageKinds&, bool) {
    drawPlainBody(showControl, showPcLines);
}

// No activity ending: the layout activates the PC once and it stays active.
void PC::evaluate() {
    --counter;
    if (counter == samplePhase) held = input->value();
    if (counter == drivePhase) output->storedValue = held;
    if (counter == 0) counter = period;
}
