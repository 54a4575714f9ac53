/*
 * Gives ports their place on the component, their values and their wiring. An input takes a copy
 * of its driver's value with pullFromSource, and its bit field is cut out at each read. Validity
 * is not copied: a connected input asks its driver at each call, and the driver asks whether its
 * component is active.
 */
#include "model/Link.h"

#include <cmath>

#include "model/Component.h"
#include "model/Node.h"

Link::Link(int index, Component* owner, double fx, double fy, PortSide side, std::string name, bool isControl,
           bool isPcPath, bool showLabel, double labelDx, double labelDy, bool isOutput)
    : outputFlag(isOutput),
      labelShown(showLabel),
      controlFlag(isControl),
      pcPathFlag(isPcPath),
      portSide(side),
      fracX(fx),
      fracY(fy),
      labelOffsetX(labelDx),
      labelOffsetY(labelDy),
      portName(std::move(name)),
      portIndex(index),
      ownerComponent(owner) {}

void Link::setBitRange(int, int) {}

// The component's x loses its fraction before the sum is cut to a whole number: fraction 0.5,
// width 25 and x 10.7 give 12.5 + 10, so 22, where adding 10.7 would give 23.
int Link::anchorX() const { return int(fracX * ownerComponent->boxWidth() + std::trunc(ownerComponent->x)); }

int Link::anchorY() const { return int(fracY * ownerComponent->boxHeight() + std::trunc(ownerComponent->y)); }

int Link::hitBound(int edge) const {
    const int ax = anchorX();
    const int ay = anchorY();
    const int c = outputFlag ? 1 : 2;
    const int reach = outputFlag ? 2 : 4;  // how far a Top/Bottom box reaches out of the component
    int top = 0, bottom = 0, left = 0, right = 0;
    // With the strict comparisons in hits, an output on the right at (100, 50) is hit at x 101 to
    // 103 and only at y 50; an input there also takes y 49 and 51.
    switch (portSide) {
    case PortSide::Left: left = ax - 4, right = ax, bottom = ay - c, top = ay + c; break;
    case PortSide::Right: left = ax, right = ax + 4, bottom = ay - c, top = ay + c; break;
    case PortSide::Top: left = ax - 2, right = ax + 2, bottom = ay, top = ay + reach; break;
    case PortSide::Bottom: left = ax - 2, right = ax + 2, bottom = ay - reach, top = ay; break;
    }
    switch (edge) {
    case 0: return top;
    case 1: return bottom;
    case 2: return left;
    case 3: return right;
    default: return 0;
    }
}

bool Link::hits(int px, int py) const {
    return hitBound(2) < px && px < hitBound(3) && hitBound(1) < py && py < hitBound(0);
}

std::string Link::valueText(NumberFormat format) const { return FormatValue(value(), false, signed16, format); }

void Link::setActiveFor(int key, bool flag) {
    // The two group keys switch a whole range of kinds on whatever flag says; a single kind takes
    // flag, and a key outside the table changes nothing.
    if (key == ActiveKeyAllButNop) {
        for (int k = 1; k <= 9; ++k) activeFor[k] = true;
    } else if (key == ActiveKeyRType) {
        for (int k = 5; k <= 9; ++k) activeFor[k] = true;
    } else if (key >= 0 && key < MnemonicCount) {
        activeFor[key] = flag;
    }
}

bool Link::isActiveFor(int kind) const { return kind >= 0 && kind < MnemonicCount && activeFor[kind]; }

InputLink::InputLink(int index, Component* owner, double fx, double fy, PortSide side, std::string name, bool isControl,
                     bool isPcPath, bool showLabel, double labelDx, double labelDy, int lowBit, int bitCount)
    : Link(index, owner, fx, fy, side, std::move(name), isControl, isPcPath, showLabel, labelDx, labelDy, false),
      low(lowBit),
      bits(bitCount) {}

bool InputLink::isValid() const { return connected ? driver->isValid() : defaultValid(); }

uint64_t InputLink::value() const {
    // Shifts of 64 or more are undefined in C++; a field past the top reads 0, a field of 64+ bits is whole.
    if (low < 0 || low >= 64 || bits <= 0) return 0;
    // A field with low 16 and 5 bits of the word 0x012A4020 shifts to 0x012A, and the mask 31
    // leaves 10.
    const uint64_t shifted = storedValue() >> low;
    if (bits >= 64) return shifted;
    return shifted & ((uint64_t(1) << bits) - 1);
}

void InputLink::setBitRange(int low, int count) {
    this->low = low;
    bits = count;
}

void InputLink::pullFromSource() {
    // The driver's whole value is stored, so changing the bit range later needs no new pull. An
    // unconnected input keeps what it holds.
    if (connected) store(driver->value());
}

OutputLink::OutputLink(int index, Component* owner, double fx, double fy, PortSide side, std::string name,
                       bool isControl, bool isPcPath, bool showLabel, double labelDx, double labelDy)
    : Link(index, owner, fx, fy, side, std::move(name), isControl, isPcPath, showLabel, labelDx, labelDy, true) {}

bool OutputLink::isValid() const { return owner()->isActive(); }

uint64_t OutputLink::value() const {
    // A Node's output reports what passes through the node, not its own stored value; the kind
    // test is what makes the cast valid.
    return owner()->kind == ComponentKind::Node ? static_cast<const Node*>(owner())->passThroughValue() : storedValue();
}

// Only the input's end is set, so the input can pull from here while targets and isConnected stay
// as they were.
void OutputLink::tap(InputLink& input) {
    input.driver = this;
    input.connected = true;
}

void OutputLink::connectTo(InputLink& input) {
    // The list keeps a plain pointer and each call appends, so the input must outlive its use
    // through targets, and wiring it twice would list it twice.
    wired.push_back(&input);
    input.driver = this;
    input.connected = true;
}
