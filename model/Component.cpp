/*
 * Holds what the drawn parts share: their ports, the wiring between them, their activity and the
 * texts of their pop-ups. Ports are created into two lists, one drawn and one unseen, and later
 * calls find them by index through port(). A port must therefore exist before it is connected or
 * configured, since a call that names a missing one does nothing. Evaluation is not done here;
 * pullInputs only brings values across finished connections.
 */
#include "model/Component.h"

#include <algorithm>
#include <charconv>
#include <cstring>

Component::Component(double x, double y, double width, double height, std::string name, ComponentKind kind,
                     bool isControl, bool isPcPath, double labelX, double labelY)
    : name(std::move(name)),
      kind(kind),
      x(x),
      y(y),
      labelX(labelX),
      labelY(labelY),
      width(width),
      height(height),
      controlFlag(isControl),
      pcPathFlag(isPcPath) {}

void Component::reset() {}

void Component::applyColour(const ColourTable& colours) { bodyColour = colours[ColourKey::ComponentBody]; }

void Component::pullInputs() {
    for (auto* list : {&ports, &unseen})
        for (auto& p : *list)
            if (p && !p->isOutput()) static_cast<InputLink&>(*p).pullFromSource();
}

int Component::boxWidth() const { return int(width); }
int Component::boxHeight() const { return int(height); }
bool Component::isActive() const { return active; }
bool Component::isControl() const { return controlFlag; }
bool Component::isPcPath() const { return pcPathFlag; }

// Only the pending flag changes here; the active flag follows at commitActivity. Going inactive
// restores full brightness, while going active leaves the fade as it is.
void Component::setPendingActive(bool flag) {
    pendingActive = flag;
    if (!flag) fadeLevel = 1.0f;
}

namespace {
// Returns a pointer to a link that the list owns. Using an index again destroys the earlier link,
// so pointers to that one dangle.
template <class L>
L* storePort(std::vector<std::unique_ptr<Link>>& ports, int index, std::unique_ptr<L> link) {
    if (index < 0) return nullptr;
    // Index 3 in an empty list makes four slots, the first three null, which is why loops over the
    // ports test for null.
    if (size_t(index) >= ports.size()) ports.resize(size_t(index) + 1);
    L* raw = link.get();
    ports[size_t(index)] = std::move(link);
    return raw;
}
}  // namespace

InputLink* Component::createInputPort(int index, PortPlace p) {
    return storePort(ports, index,
                     std::make_unique<InputLink>(index, this, p.fx, p.fy, p.side, std::move(p.name), p.isControl,
                                                 p.isPcPath, p.showLabel, p.labelDx, p.labelDy, p.lowBit, p.bitCount));
}

OutputLink* Component::createOutputPort(int index, PortPlace p) {
    return storePort(ports, index,
                     std::make_unique<OutputLink>(index, this, p.fx, p.fy, p.side, std::move(p.name), p.isControl,
                                                  p.isPcPath, p.showLabel, p.labelDx, p.labelDy));
}

// The link keeps its full index while the list counts from zero: index 65 goes to slot 1, and an
// index below 64 turns negative and yields nullptr.
InputLink* Component::createUnseenInput(int index, int bitCount) {
    return storePort(
        unseen, index - UnseenBase,
        std::make_unique<InputLink>(index, this, 0, 0, PortSide::Left, "", false, false, false, 0, 0, 0, bitCount));
}

OutputLink* Component::createUnseenOutput(int index) {
    return storePort(unseen, index - UnseenBase,
                     std::make_unique<OutputLink>(index, this, 1, 0, PortSide::Right, "", false, false, false, 0, 0));
}

void Component::tap(int outIndex, Component& other, int inIndex) {
    Link* from = port(outIndex);
    Link* to = other.port(inIndex);
    // Wires run from an output to an input, and anything else is ignored without a report. The
    // check also makes the two casts below valid.
    if (!from || !to || !from->isOutput() || to->isOutput()) return;
    static_cast<OutputLink*>(from)->tap(*static_cast<InputLink*>(to));
}

void Component::connect(int outIndex, Component& other, int inIndex) {
    Link* from = port(outIndex);
    Link* to = other.port(inIndex);
    if (!from || !to || !from->isOutput() || to->isOutput()) return;
    static_cast<OutputLink*>(from)->connectTo(*static_cast<InputLink*>(to));
}

void Component::addWaypoint(int index, double px, double py) {
    if (Link* p = port(index)) p->addWaypoint(px, py);
}

void Component::setActiveFor(int index, int key, bool flag) {
    if (Link* p = port(index)) p->setActiveFor(key, flag);
}

void Component::setPortValue(int index, uint64_t value) {
    if (Link* p = port(index)) p->stored = value;
}

void Component::setDefaultValid(int index, bool flag) {
    if (Link* p = port(index)) p->setDefaultValid(flag);
}

void Component::setBitRange(int index, int lowBit, int bitCount) {
    if (Link* p = port(index)) p->setBitRange(lowBit, bitCount);
}

void Component::setPortControl(int index, bool flag) {
    if (Link* p = port(index)) p->setControl(flag);
}

void Component::renamePort(int index, std::string name) {
    if (Link* p = port(index)) p->rename(std::move(name));
}

void Component::setPortSigned16(int index, bool flag) {
    if (Link* p = port(index)) p->setSigned16(flag);
}

// Inputs come before outputs whatever their index: ControlMux lists Flush, port 7, ahead of WbOut,
// port 4.
std::string Component::describe(NumberFormat format) const {
    std::string inputs, outputs;
    for (size_t i = 0; i < ports.size(); ++i) {
        const Link* p = ports[i].get();
        if (!p) continue;
        std::string line = p->displayName().empty() ? std::to_string(i) : p->displayName();
        line += ": ";
        line += FormatValue(p->value(), false, p->isSigned16(), format);
        if (p->isOutput()) {
            outputs += "\n" + line;
        } else {
            if (i != 0) inputs += "\n";
            inputs += line;
        }
    }
    return inputs + outputs;
}

std::string Component::popupText(const PopupQuery& query) const { return describe(query.format); }

WorldRect Component::popupArea(int) const {
    // Position and size are truncated separately: x = 10.7 and width 5.6 give 10 to 15, although
    // the sum is 16.3.
    const int left = int(x), bottom = int(y);
    return {left, bottom, left + boxWidth(), bottom + boxHeight()};
}

std::string Component::portPopupText(const Link& port, const PopupQuery& query) const {
    return port.displayName() + ": " + port.valueText(query.format);
}

void Component::reportInvalidInput(const InvalidInputException& e) const {
    // Counted before the sink is looked at, so the count grows even when no line is written.
    ++invalidReports;
    if (!diagnostics || !*diagnostics) return;
    // Built in place: a part can report on every evaluation of a clock pass.
    char line[64];
    // Twelve bytes stay free for the id, enough for the 11 characters of -2147483648, so to_chars
    // has room for a 32-bit int; a message longer than 52 characters is cut.
    const size_t prefix = std::min(std::strlen(e.what()), sizeof line - 12);
    std::memcpy(line, e.what(), prefix);
    // No terminator is written: the sink gets a view into this stack buffer, valid only during the
    // call.
    const auto end = std::to_chars(line + prefix, line + sizeof line, id).ptr;
    (*diagnostics)(std::string_view(line, size_t(end - line)));
}
