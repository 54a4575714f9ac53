/*
 * Builds the ports common to the pipeline registers, paints the box and words its pop-ups.
 * createPorts turns a table of rows into visible ports and adds the unseen ones that carry an
 * instruction's address and state. reset zeroes the fields through clearFields but leaves the
 * counter alone. The pop-up methods split the box at its middle, inputs on the left and outputs on
 * the right.
 */
#include "model/PipelineRegister.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/DrawContext.h"

// The counter takes its numbers from PipelinedSchedule in every layout, so HazardSchedule has to
// keep the same period 5 and latch count 1. The mask sets bit 1, the count latchesNow compares
// with.
PipelineRegister::PipelineRegister(double x, double y, double width, double height, std::string name,
                                   ComponentKind kind, double labelX, double labelY)
    : Component(x, y, width, height, std::move(name), kind, false, false, labelX, labelY),
      Countdown(PipelinedSchedule.pipelineRegisterPeriod, 1u << PipelinedSchedule.pipelineRegisterLatchAt) {}

void PipelineRegister::createPorts(const PartSetup& setup, std::span<const PortRow> rows) {
    // Skips the unseen ports too, so port(ClearIn) can be null and clearPort tests for it.
    if (!setup.pipelined()) return;
    const bool forwarding = setup.has(PartOption::ForwardingPlaces);
    for (const PortRow& row : rows) {
        const double fy = forwarding ? row.yForwarding : row.yPipelined;
        // The index of a row left out gets no port, which is why loops over portCount test for
        // null.
        if (fy < 0) continue;
        if (row.output)
            createOutputPort(
                row.index,
                {.fx = 1, .fy = fy, .side = PortSide::Right, .isControl = row.control, .isPcPath = row.pcPath});
        else
            createInputPort(row.index, {.fx = 0, .fy = fy, .side = PortSide::Left});
    }
    // Relies on the TagPort values being consecutive; a new tag output must also be named in the
    // test below.
    for (int i = AddressIn; i <= ClearIn; ++i) {
        if (i == AddressOut || i == CarriedOut)
            createUnseenOutput(i);
        else
            createUnseenInput(i);
    }
    // Address 0 could belong to an instruction, so "none" is all ones.
    setPortValue(AddressOut, NoAddress);
}

int PipelineRegister::clearPort() const {
    const Link* p = port(ClearIn);
    return p && p->isConnected() ? ClearIn : -1;
}

// Flush: the fields only; inputs, counter and the carried address stay.
void PipelineRegister::reset() { clearFields(OwnPorts(*this)); }

void PipelineRegister::applyColour(const ColourTable& colours) { setColour(colours[ColourKey::PipelineRegisterBody]); }

void PipelineRegister::draw(const DrawContext& dc) { drawPlainBody(dc); }

std::string PipelineRegister::PipelinePopupText(int mouseX, NumberFormat format) const {
    const bool inputs = mouseX < int(x) + boxWidth() / 2;
    std::vector<const Link*> listed;
    for (int i = 0; i < portCount(); ++i)
        if (const Link* p = port(i); p && p->isOutput() != inputs) listed.push_back(p);
    // Top to bottom; at equal heights the higher index hides the lower.
    std::stable_sort(listed.begin(), listed.end(), [](const Link* a, const Link* b) {
        // fy grows upwards: heights 0.75 and 0.25 give keys 0.25 and 0.75, so the upper port comes
        // first.
        const double ka = 1 - a->fy(), kb = 1 - b->fy();
        if (ka != kb) return ka < kb;
        return a->index() > b->index();
    });
    std::string text = inputs ? "Inputs\n" : "Outputs\n";
    for (size_t i = 0; i < listed.size(); ++i) {
        if (i > 0 && 1 - listed[i]->fy() == 1 - listed[i - 1]->fy()) continue;
        text += FormatValue(listed[i]->value(), false, false, format);
        text += '\n';
    }
    // Drops the last newline, which is the heading's own when no port is listed.
    text.pop_back();
    return text;
}

std::string PipelineRegister::popupText(const PopupQuery& query) const {
    return PipelinePopupText(query.mouseX, query.format);
}

WorldRect PipelineRegister::popupArea(int mouseX) const {
    WorldRect area = Component::popupArea(mouseX);
    // Must stay the same middle as in PipelinePopupText, or the marked half and the listed ports
    // would disagree.
    const int middle = area.left + boxWidth() / 2;
    if (mouseX < middle)
        area.right = middle;
    else
        area.left = middle;
    return area;
}

std::string PipelineRegister::portPopupText(const Link& port, const PopupQuery& query) const {
    return port.valueText(query.format);
}
