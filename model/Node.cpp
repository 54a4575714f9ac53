#include "model/Node.h"

#include "model/DrawContext.h"
#include "model/WireRules.h"

namespace {
// Marks a junction as being walked for the lifetime of one query.
class Visit {
public:
    // Tied to scope so that the flag is cleared on every way out of a query, including an
    // exception; left set, it would make later queries answer as if they were in a loop.
    explicit Visit(bool& flag) : flag(flag) { flag = true; }
    ~Visit() { flag = false; }
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

private:
    bool& flag;
};
}  // namespace

Node::Node(double x, double y, double width, double height, std::string name)
    : Component(x, y, width, height, std::move(name), ComponentKind::Node, false, false, 0, 1) {
    createInputPort(InLeft, {.fx = 0, .fy = 0, .side = PortSide::Left});
    createInputPort(InTop, {.fx = 0, .fy = 0, .side = PortSide::Top});
    createInputPort(InBottom, {.fx = 0, .fy = 0.1, .side = PortSide::Bottom});
    createInputPort(InRight, {.fx = 0.1, .fy = 0, .side = PortSide::Right});
    createOutputPort(OutLeft, {.fx = 0, .fy = 0, .side = PortSide::Left});
    createOutputPort(OutTop, {.fx = 0, .fy = 0.1, .side = PortSide::Top});
    createOutputPort(OutBottom, {.fx = 0, .fy = 0, .side = PortSide::Bottom});
    createOutputPort(OutRight, {.fx = 0.1, .fy = 0, .side = PortSide::Right});
}

// With several inputs connected the lowest index wins: left, top, bottom, then right. Outputs are
// skipped first, which is what makes the cast to InputLink valid.
const InputLink* Node::drivingPort() const {
    for (int i = 0; i < portCount(); ++i) {
        const Link* link = port(i);
        if (!link || link->isOutput()) continue;
        const auto* in = static_cast<const InputLink*>(link);
        if (in->isConnected()) return in;
    }
    return nullptr;
}

const OutputLink* resolveJunctions(const OutputLink* out) {
    // A chain is never longer than the number of junctions; a loop ends the walk with no driver.
    for (int hops = 0; out && out->owner()->kind == ComponentKind::Node; ++hops) {
        // This walk does not use the visiting flag, so the hop count is what ends a loop, such as
        // two junctions feeding each other.
        if (hops > 10000) return nullptr;
        out = static_cast<const Node*>(out->owner())->drivingSource();
    }
    return out;
}

const OutputLink* Node::drivingSource() const {
    const InputLink* in = drivingPort();
    return in ? in->source() : nullptr;
}

bool Node::isActive() const {
    const OutputLink* source = drivingSource();
    if (!source) return false;
    // A loop counts as active here, whereas the value and the two line-kind queries answer 0 or
    // false for it.
    if (source->owner() == this || visiting) return true;
    Visit visit(visiting);
    return source->owner()->isActive();
}

uint64_t Node::passThroughValue() const {
    const OutputLink* source = drivingSource();
    if (!source || source->owner() == this || visiting) return 0;
    Visit visit(visiting);
    return source->value();
}

bool Node::isControl() const {
    const OutputLink* source = drivingSource();
    if (!source || source->owner() == this || visiting) return false;
    Visit visit(visiting);
    return source->owner()->isControl();
}

bool Node::isPcPath() const {
    const OutputLink* source = drivingSource();
    if (!source || source->owner() == this || visiting) return false;
    Visit visit(visiting);
    return source->owner()->isPcPath();
}

bool Node::sourceActiveFor(int kind) const {
    const OutputLink* source = drivingSource();
    return source && source->isActiveFor(kind);
}

// Sources are judged by the component that drives them, targets by both the outgoing link and the
// component they reach. With control lines hidden, a junction feeding one data part and two
// control parts counts one target and gets no dot.
bool Node::dotVisible(bool showControl, bool showPcLines) const {
    if (showControl && showPcLines) return true;
    auto passes = [&](const Component& c) {
        return !(!showControl && c.isControl()) && !(!showPcLines && c.isPcPath());
    };
    int sources = 0, targets = 0;
    for (int i = 0; i < portCount(); ++i) {
        const Link* link = port(i);
        if (!link) continue;
        if (!link->isOutput()) {
            const auto& in = static_cast<const InputLink&>(*link);
            if (in.isConnected() && passes(*in.source()->owner())) ++sources;
            continue;
        }
        if ((!showControl && link->isControl()) || (!showPcLines && link->isPcPath())) continue;
        for (const InputLink* target : static_cast<const OutputLink&>(*link).targets()) {
            if (passes(*target->owner())) ++targets;
        }
    }
    return sources >= 1 && targets >= 2;
}

void Node::draw(const DrawContext& dc) {
    if (!dotVisible(dc.showControl, dc.showPcLines)) return;
    // A bold source enlarges the dot from 0.25 to 0.325.
    const double radius = isBoldSource(dc.view, dc.ring, *this, dc.singleCycle) ? 0.25 * 1.3 : 0.25;
    SavedPainterState saved(dc.painter);
    enterLocalFrame(dc.painter);
    dc.painter.disc(0, 0, radius, wireColour(dc.view, dc.ring, drivingSource(), *this, dc.stageKinds, dc.singleCycle));
}
