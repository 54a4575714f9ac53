/*
 * Builds one line of text about whatever lies under the mouse on the datapath drawing: a part, a
 * port or a wire, with the values its ports hold. LineAt finds the target and hands it to
 * PartLine, PortLine or WireLine. Each of those calls Follow to bring the cached part names up to
 * date, empties the line, sets the number format and then appends pieces through Put. The helpers
 * share that state (text, length, format and names), so they may run only after those steps. The
 * simulator is read through const references and its ports supply the results shown, so no
 * decision of a unit is worked out again here.
 */
#include "sim/Readout.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "asm/Isa.h"
#include "model/ALU.h"
#include "model/ALUControl.h"
#include "model/AndGate.h"
#include "model/ControlGroups.h"
#include "model/ControlMux.h"
#include "model/Forwarding.h"
#include "model/HazardDetection.h"
#include "model/MainControl.h"
#include "model/Mux.h"
#include "model/Mux3.h"
#include "model/Node.h"
#include "sim/Popup.h"
#include "sim/Simulator.h"
#include "sim/layouts/Netlist.h"
#include "sim/layouts/PartNames.h"

namespace {

constexpr std::string_view Arrow = " \xE2\x86\x92 ";  // " → "

// What the ALU does for each code of its operation input.
const char* operationName(uint64_t code) {
    switch (code) {
    case 0: return "and";
    case 1: return "or";
    case 2: return "add";
    case 6: return "subtract";
    case 7: return "set on less than";
    default: return "no operation";
    }
}

// Only the five opcodes listed have a name; another value in the field still gives readable text
// instead of a null pointer.
const char* opcodeName(uint64_t opcode) {
    switch (opcode) {
    case OpcodeRFormat: return "R-type";
    case OpcodeBEQ: return "BEQ";
    case OpcodeADDI: return "ADDI";
    case OpcodeLW: return "LW";
    case OpcodeSW: return "SW";
    default: return "not an instruction";
    }
}

// Where a forwarding multiplexer takes its operand from, by the unit's selection.
const char* forwardSource(uint64_t selection) {
    switch (selection) {
    case 2: return "from EX/MEM";
    case 1: return "from MEM/WB";
    // Selections 0 and 3 both end up here, since only 1 and 2 name a pipeline register.
    default: return "from the register file";
    }
}

// An empty span means the shape is not a control group. PutPort relies on that to tell packed
// groups from plain values.
std::span<const ControlField> groupFields(ValueShape shape) {
    switch (shape) {
    case ValueShape::WbGroup: return WbFields;
    case ValueShape::MemGroup: return MemFields;
    case ValueShape::ExGroup: return ExFields;
    default: return {};
    }
}

// Squared distance from (px, py) to the segment a-b.
double segmentDistance2(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double span = dx * dx + dy * dy;
    // t is how far along a-b the nearest point lies, 0 at a and 1 at b. A segment of no length
    // would divide by zero, so it counts as the point a.
    double t = span > 0 ? ((px - ax) * dx + (py - ay) * dy) / span : 0;
    // Without the clamp the distance would be to the endless line through a and b. For a (0,0), b
    // (10,0) and the point (13,4), t is 1.3 and becomes 1, so the result is 3*3 + 4*4 = 25, not
    // 16.
    t = std::clamp(t, 0.0, 1.0);
    const double ex = ax + t * dx - px, ey = ay + t * dy - py;
    return ex * ex + ey * ey;
}

// The output that really drives an input: through any junctions back to a part.
const OutputLink* realDriver(const InputLink& in) {
    const OutputLink* from = in.source();
    // The guard ends the walk after 16 junctions, so junctions wired in a ring cannot hang it. A
    // junction that nothing feeds gives null.
    for (int guard = 0; from && guard < 16 && isJunction(from->owner()->kind); ++guard) {
        const InputLink* feed = static_cast<const Node*>(from->owner())->drivingPort();
        from = feed ? feed->source() : nullptr;
    }
    return from;
}

}  // namespace

// Refills the name cache only when the run was reset, the first part's id changed or the number of
// parts differs. It must run before NameOf, which indexes names by a part's position in
// sim.components().
void Readout::Follow(const Simulator& sim) {
    const auto parts = sim.components();
    const int first = parts.empty() ? -1 : parts.front()->id;
    if (sim.resetCount() == namedReset && first == firstId && names.size() == parts.size()) return;
    namedReset = sim.resetCount();
    firstId = first;
    // Starting from null leaves parts beyond the end of the netlist without a name, and PutTitle
    // then falls back to the part's own.
    names.assign(parts.size(), nullptr);
    // Names are matched by position: entry i of the netlist must describe part i of the simulator.
    const Netlist& netlist = netlistFor(sim.layout());
    for (size_t i = 0; i < parts.size() && i < netlist.components.size(); ++i)
        names[i] = PartNameOf(netlist.components[i].instance, parts[i]->kind);
}

const PartName* Readout::NameOf(const Simulator& sim, const Component& part) const {
    // The builder makes a layout's parts one after another, so their ids count up from the first.
    const auto parts = sim.components();
    // The id gives a direct index, for example id 45 with first id 40 gives 5. The pointer
    // comparison confirms the guess; if it fails, the loop below searches all the parts, and a
    // part that is not in this simulator gives null.
    const long index = long(part.id) - long(firstId);
    if (index >= 0 && size_t(index) < parts.size() && parts[size_t(index)] == &part) return names[size_t(index)];
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i] == &part) return names[i];
    return nullptr;
}

// Copies only what still fits, so length never passes text.size() and a line that is too long is
// cut short instead of overrunning the buffer.
void Readout::Put(std::string_view piece) {
    const size_t n = std::min(piece.size(), text.size() - length);
    std::copy_n(piece.data(), n, text.data() + length);
    length += n;
}

void Readout::PutValue(uint64_t value, bool halfWord) { Put(FormatValueText(value, false, halfWord, format).view()); }

// inputsHalf matters only for pipeline registers, whose two sides belong to different stages and
// so are told apart by "(in)" and "(out)".
void Readout::PutTitle(const Simulator& sim, const Component& part, bool inputsHalf) {
    const PartName* name = NameOf(sim, part);
    if (isJunction(part.kind))
        Put("Junction");
    else
        Put(name ? std::string_view(name->title) : std::string_view(part.name));
    if (isPipelineRegister(part.kind)) Put(inputsHalf ? " (in)" : " (out)");
}

void Readout::PutPortName(const Simulator& sim, const Link& port) {
    const Component& owner = *port.owner();
    PutTitle(sim, owner, !port.isOutput());
    const PartName* part = NameOf(sim, owner);
    const PortName* name = part ? PortNameOf(*part, port.index()) : nullptr;
    // The label from the name table wins over the port's own display name. With neither, the title
    // stands alone without a trailing space.
    if (name || !port.displayName().empty()) {
        Put(" ");
        Put(name ? std::string_view(name->label) : std::string_view(port.displayName()));
    }
}

void Readout::PutPort(const Simulator& sim, const Link& port, bool withName) {
    const PartName* part = NameOf(sim, *port.owner());
    const PortName* name = part ? PortNameOf(*part, port.index()) : nullptr;
    const ValueShape shape = name ? name->shape : ValueShape::Number;
    const uint64_t value = port.value();
    // A control group travels as one packed number, so it is split into its named signals. This
    // branch returns before withName is looked at: the signals are always named, even in a wire's
    // line.
    if (const auto fields = groupFields(shape); !fields.empty()) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) Put(", ");
            Put(fields[i].name);
            Put(" ");
            // Two-bit signals are shown as binary digits whatever the number format, so 2 reads
            // "10".
            if (fields[i].bits == 2) {
                const uint64_t v = fields[i].of(value);
                Put((v & 2) ? "1" : "0");
                Put((v & 1) ? "1" : "0");
            } else {
                PutValue(fields[i].of(value), false);
            }
        }
        return;
    }
    if (withName) {
        const std::string_view label = name ? std::string_view(name->label) : std::string_view(port.displayName());
        if (!label.empty()) (Put(label), Put(" "));
    }
    if (shape == ValueShape::TwoBits) {
        Put((value & 2) ? "1" : "0");
        Put((value & 1) ? "1" : "0");
    } else if (shape == ValueShape::Word) {
        Put(FormatValueText(value, true, false, format).view());
    } else {
        PutValue(value, port.isSigned16());
    }
}

// Lists the part inputs that an output reaches, going through junctions to what lies beyond them.
// first is shared by the whole recursion so that commas fall only between names; if it is still
// true at the end, the caller knows that nothing was listed.
void Readout::PutEnds(const Simulator& sim, const OutputLink& from, int depth, bool& first) {
    for (const InputLink* to : from.targets()) {
        const Component& owner = *to->owner();
        if (isJunction(owner.kind)) {
            // Bounds the recursion, so that junctions feeding each other in a ring come to an end.
            if (depth > 16) continue;
            for (int i = 0; i < owner.portCount(); ++i)
                if (const Link* out = owner.port(i); out && out->isOutput())
                    PutEnds(sim, static_cast<const OutputLink&>(*out), depth + 1, first);
            continue;
        }
        if (!first) Put(", ");
        first = false;
        PutPortName(sim, *to);
    }
}

void Readout::PutPipelineHalf(const Simulator& sim, const Component& reg, bool inputs) {
    // Top to bottom, as the pop-up lists them; at one height the higher index first.
    std::array<const Link*, 32> listed{};
    size_t count = 0;
    // The comparison keeps the ports of one side: with inputs true, those whose isOutput() is
    // false. Ports that do not fit in the 32 places are left out.
    for (int i = 0; i < reg.portCount() && count < listed.size(); ++i)
        if (const Link* p = reg.port(i); p && p->isOutput() != inputs) listed[count++] = p;
    std::sort(listed.begin(), listed.begin() + long(count), [](const Link* a, const Link* b) {
        // Comparing the index when heights are equal gives a fixed order, which std::sort alone
        // would not promise for equal elements.
        if (a->fy() != b->fy()) return a->fy() > b->fy();
        return a->index() > b->index();
    });
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) Put(", ");
        PutPort(sim, *listed[i]);
    }
}

void Readout::PutHazardUnit(const Component& unit) {
    // This port carries the whole instruction word, so rs and rt are cut out of it below, while
    // ID/EX.rt arrives as a port of its own.
    const uint64_t word = unit.portValue(HazardDetection::Instruction);
    Put("ID/EX.MemRead ");
    PutValue(unit.portValue(HazardDetection::ExMemRead), false);
    Put(", ID/EX.rt ");
    PutValue(unit.portValue(HazardDetection::ExRt), false);
    Put(", IF/ID.rs ");
    PutValue(RsField(word), false);
    Put(", IF/ID.rt ");
    PutValue(RtField(word), false);
    Put(Arrow);
    Put(unit.portValue(HazardDetection::Stall) != 0 ? "stall" : "no stall");
}

void Readout::PutForwardingUnit(const Component& unit) {
    Put("ID/EX.rs ");
    PutValue(unit.portValue(Forwarding::ReadReg1), false);
    Put(", ID/EX.rt ");
    PutValue(unit.portValue(Forwarding::ReadReg2), false);
    Put(", EX/MEM.Write Reg ");
    PutValue(unit.portValue(Forwarding::ExMemWriteReg), false);
    Put(", MEM/WB.Write Reg ");
    PutValue(unit.portValue(Forwarding::MemWbWriteReg), false);
    // The unit may lack the RegWrite inputs. This one test decides for both, so a layout has to
    // provide the two together.
    if (unit.port(Forwarding::ExMemRegWrite)) {
        Put(", EX/MEM.RegWrite ");
        PutValue(unit.portValue(Forwarding::ExMemRegWrite), false);
        Put(", MEM/WB.RegWrite ");
        PutValue(unit.portValue(Forwarding::MemWbRegWrite), false);
    }
    const uint64_t a = unit.portValue(Forwarding::ForwardA), b = unit.portValue(Forwarding::ForwardB);
    Put(Arrow);
    Put("Forward A ");
    PutValue(a, false);
    Put(" (");
    Put(forwardSource(a));
    Put("), Forward B ");
    PutValue(b, false);
    Put(" (");
    Put(forwardSource(b));
    Put(")");
}

void Readout::PutControlMux(const Component& mux) {
    Put("Stall ");
    PutValue(mux.portValue(ControlMux::Stall), false);
    Put(", Flush ");
    PutValue(mux.portValue(ControlMux::Flush), false);
    Put(Arrow);
    // Either signal alone is enough for a bubble. The line then ends, because listing the incoming
    // signals would suggest that they pass through.
    const bool bubble = mux.portValue(ControlMux::Stall) != 0 || mux.portValue(ControlMux::Flush) != 0;
    Put(bubble ? "bubble: every control signal 0" : "passes the control signals: ");
    if (bubble) return;
    bool first = true;
    // A group whose input is not wired (EX/MEM's multiplexer has no EX group) is left out.
    for (const int in : {int(ControlMux::WbIn), int(ControlMux::MemIn), int(ControlMux::ExIn)}) {
        const Link* p = mux.port(in);
        if (!p || !p->isConnected()) continue;
        if (!first) Put(", ");
        first = false;
        const ValueShape shape = in == ControlMux::WbIn    ? ValueShape::WbGroup
                                 : in == ControlMux::MemIn ? ValueShape::MemGroup
                                                           : ValueShape::ExGroup;
        const auto fields = groupFields(shape);
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) Put(", ");
            Put(fields[i].name);
            Put(" ");
            const uint64_t v = fields[i].of(p->value());
            if (fields[i].bits == 2) {
                Put((v & 2) ? "1" : "0");
                Put((v & 1) ? "1" : "0");
            } else {
                PutValue(v, false);
            }
        }
    }
}

void Readout::PutGeneric(const Simulator& sim, const Component& part) {
    // Inputs, then outputs, each in index order, as the pop-up lists them.
    bool first = true;
    // Two passes over the same ports, since index order alone may mix inputs with outputs.
    for (const bool outputs : {false, true}) {
        for (int i = 0; i < part.portCount(); ++i) {
            const Link* p = part.port(i);
            if (!p || p->isOutput() != outputs) continue;
            if (!first) Put(", ");
            first = false;
            PutPort(sim, *p);
            const uint64_t v = p->value();
            // Adds the meaning of a code right after its value, so an ALU control value of 6 is
            // followed by "(subtract)".
            switch (part.kind) {
            case ComponentKind::ALU:
                if (i == ALU::Control) (Put(" ("), Put(operationName(v)), Put(")"));
                break;
            case ComponentKind::ALUControl:
                if (i == ALUControl::Output) (Put(" ("), Put(operationName(v)), Put(")"));
                break;
            case ComponentKind::MainControl:
                if (i == MainControl::Input) (Put(" ("), Put(opcodeName(v)), Put(")"));
                break;
            case ComponentKind::MainControlPipelined:
                if (i == 0) (Put(" ("), Put(opcodeName(v)), Put(")"));
                break;
            case ComponentKind::Mux:
                // The selection doubles as the index of the chosen data port: 1 names port 1. The
                // bound keeps a larger value from naming a port that is not a choice.
                if (i == Mux::Control && v <= 1) (Put(" (picks "), Put(part.port(int(v))->displayName()), Put(")"));
                break;
            case ComponentKind::Mux3:
                // With three data ports the selections 0 to 2 name one; 3 gets no note.
                if (i == Mux3::Control && v <= 2) (Put(" (picks "), Put(part.port(int(v))->displayName()), Put(")"));
                break;
            default: break;
            }
        }
    }
    // Comes after the loop so that the verdict follows all the gate's inputs and outputs.
    if (part.kind == ComponentKind::AndGate) {
        Put(Arrow);
        Put(part.portValue(AndGate::Output) != 0 ? "take the branch" : "no branch");
    }
}

std::string_view Readout::PartLine(const Simulator& sim, const Component& part, int mouseX, NumberFormat f) {
    Follow(sim);
    // Writing restarts at the front of the one buffer, so each new line overwrites the one before.
    length = 0;
    format = f;
    // The half of the box under the mouse chooses the side of a pipeline register. With x 100 and
    // width 20, 109 shows the inputs and 110 the outputs. Other parts list both sides wherever the
    // mouse is.
    const bool inputs = mouseX < int(part.x) + part.boxWidth() / 2;
    PutTitle(sim, part, inputs);
    Put(": ");
    switch (part.kind) {
    case ComponentKind::IFIDReg:
    case ComponentKind::IDEXReg:
    case ComponentKind::EXMEMReg:
    case ComponentKind::MEMWBReg: PutPipelineHalf(sim, part, inputs); break;
    case ComponentKind::HazardDetection: PutHazardUnit(part); break;
    case ComponentKind::Forwarding: PutForwardingUnit(part); break;
    case ComponentKind::ControlMux: PutControlMux(part); break;
    default: PutGeneric(sim, part); break;
    }
    return Done();
}

std::string_view Readout::PortLine(const Simulator& sim, const Link& port, NumberFormat f) {
    Follow(sim);
    length = 0;
    format = f;
    PutTitle(sim, *port.owner(), !port.isOutput());
    Put(": ");
    PutPort(sim, port);
    if (port.isOutput()) {
        bool first = true;
        Put(", to ");
        PutEnds(sim, static_cast<const OutputLink&>(port), 0, first);
        // An input without a driver gets no "from" at all. Otherwise the part that really drives
        // it is named, not a junction on the way.
        if (first) length -= std::string_view(", to ").size();  // wired to nothing
    } else if (const OutputLink* from = realDriver(static_cast<const InputLink&>(port))) {
        Put(", from ");
        PutPortName(sim, *from);
    }
    return Done();
}

std::string_view Readout::WireLine(const Simulator& sim, const OutputLink& from, NumberFormat f) {
    Follow(sim);
    length = 0;
    format = f;
    const OutputLink* driver = &from;
    // A stretch that leaves a junction is traced back to the part driving it, so every branch of a
    // wire gives the same line with all its ends. If no driver is found, the junction's own output
    // is described.
    if (isJunction(from.owner()->kind))
        if (const InputLink* feed = static_cast<const Node*>(from.owner())->drivingPort())
            if (const OutputLink* real = realDriver(*feed)) driver = real;
    Put("Wire from ");
    PutPortName(sim, *driver);
    Put(" to ");
    bool first = true;
    PutEnds(sim, *driver, 0, first);
    Put(": ");
    PutPort(sim, *driver, false);
    return Done();
}

// Measures the distance to each drawn stretch of each visible wire and keeps the nearest. The
// result may be a junction's output, which WireLine then traces back.
const OutputLink* Readout::WireAt(const Simulator& sim, int x, int y, const DisplayOptions& options) {
    const OutputLink* nearest = nullptr;
    double best = 1.0;  // within a world unit
    for (const Component* c : sim.components()) {
        for (int i = 0; i < c->portCount(); ++i) {
            const Link* link = c->port(i);
            if (!link || !link->isOutput() || HiddenItem(*link, options)) continue;
            const auto& out = static_cast<const OutputLink&>(*link);
            for (const InputLink* target : out.targets()) {
                if (HiddenItem(*target->owner(), options)) continue;
                double ax = out.anchorX(), ay = out.anchorY();
                auto reach = [&](double bx, double by) {
                    const double d = segmentDistance2(x, y, ax, ay, bx, by);
                    // best holds a squared distance, as segmentDistance2 returns, and shrinks with
                    // each hit. At equal distance the later wire wins.
                    if (d <= best) best = d, nearest = &out;
                    // The end of this stretch is the start of the next, so the waypoints have to
                    // be visited in order from the source, with the target's anchor last.
                    ax = bx, ay = by;
                };
                for (const Point& p : target->waypoints()) reach(p.x, p.y);
                reach(target->anchorX(), target->anchorY());
            }
        }
    }
    return nearest;
}

std::string_view Readout::LineAt(const Simulator& sim, int x, int y, const DisplayOptions& options) {
    // Parts are tried before ports and ports before wires, so the more specific tests at the top
    // win where they overlap. A hidden part or port ends the search with an empty line, even if a
    // visible wire runs there.
    if (const Component* c = sim.ComponentAt(x, y)) {
        if (HiddenItem(*c, options)) return {};
        return PartLine(sim, *c, x, options.numberFormat);
    }
    if (const Link* p = sim.PortAt(x, y)) {
        if (HiddenItem(*p, options)) return {};
        return PortLine(sim, *p, options.numberFormat);
    }
    if (const OutputLink* wire = WireAt(sim, x, y, options)) return WireLine(sim, *wire, options.numberFormat);
    return {};
}
