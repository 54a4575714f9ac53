// The forwarding layout with a hazard detection unit: a load-use stall holds the PC and IF/ID
// and sends a bubble through the control multiplexer; a taken branch flushes IF/ID and,
// through the two control multiplexers, what enters ID/EX and EX/MEM. Written as what it
// changes in the forwarding layout's tables and what it adds after them, in build order.
#include <stdexcept>
#include <string_view>
#include <vector>

#include "sim/layouts/CarriedTaps.h"
#include "sim/layouts/ForwardingTables.h"

namespace {

using namespace forwarding_tables;

// After the forwarding layout's 40 components.
constexpr ComponentRow addedComponents[] = {
    // instance, class, label, x, y, width, height, stage, program-counter line
    /*41*/
    {"hazardDetection", ComponentKind::HazardDetection, "Hazard Detection\n         Unit", 66, 6, 34, 12, 1,
     PcLine::Fixed},
    /*42*/ {"controlMux", ComponentKind::ControlMux, "M\nU\nX", 95, 134, 5, 26, 1, PcLine::Fixed},
    /*43*/ {"node18", ComponentKind::Node, "", 172, 168, 2, 2, 3, PcLine::Fixed},
    /*44*/ {"node19", ComponentKind::Node, "", 97, 168, 2, 2, 3, PcLine::Fixed},
    /*45*/ {"node20", ComponentKind::Node, "", 53, 168, 2, 2, 3, PcLine::Fixed},
    /*46*/ {"node21", ComponentKind::Node, "", 8, 143, 2, 2, 3, PcLine::Fixed},
    /*47*/ {"node22", ComponentKind::Node, "", 59, 40, 2, 2, 1, PcLine::Fixed},
    /*48*/ {"node23", ComponentKind::Node, "", 111, 11, 2, 2, 2, PcLine::Fixed},
    /*49*/ {"exControlMux", ComponentKind::ControlMux, "M\nU\nX", 170, 134, 5, 26, 2, PcLine::Fixed},
};

static_assert(countRows(forwardingComponents, false) + countRows(addedComponents, false) <= ClockEngine::MaxParts,
              "the hazard layout has more parts besides junctions than the clock's masks hold");
static_assert(countRows(forwardingComponents, true) + countRows(addedComponents, true) <= ClockEngine::MaxJunctions,
              "the hazard layout has more junctions than the clock's masks hold");

constexpr PortSettingRow addedSettings[] = {
    // EX/MEM's multiplexer carries the WB and MEM groups only, and only a flush switches it.
    {"exControlMux", 2, PortSetting::Constant, 0},
    {"exControlMux", 3, PortSetting::Constant, 0},
};

// Forwarding-layout wires that end somewhere else here, by the wire they replace.
struct Rewire {
    const char* from;
    int fromPort;
    const char* to;
    int toPort;
    WireRow now;
};

const Rewire rewired[] = {
    // The control groups go through the multiplexer before ID/EX.
    {"control", 1, "idEx", 8, {"control", 1, "controlMux", 0, Active::RType | Active::LW | Active::ADDI, {}}},
    {"control", 2, "idEx", 7, {"control", 2, "controlMux", 1, Active::All, {}}},
    {"control", 3, "idEx", 6, {"control", 3, "controlMux", 2, Active::AllButNop, {}}},
    // The taken branch also flushes: it goes by the junctions above the pipeline.
    {"branchGate", 2, "pcSrcMux", 2, {"branchGate", 2, "node18", 3, Active::All, {{205, 109}, {205, 168}}}},
    // The WB and MEM groups go through the multiplexer before EX/MEM.
    {"idEx", 18, "exMem", 5, {"idEx", 18, "exControlMux", 1, Active::All, {}}},
    {"idEx", 19, "exMem", 6, {"idEx", 19, "exControlMux", 0, Active::RType | Active::LW | Active::ADDI, {}}},
    // Junctions where the hazard detection unit taps the load's rt and the instruction in ID.
    {"node1", 4, "forwarding", 0, {"node1", 4, "node23", 1, Active::LW | Active::ADDI, {}}},
    {"node14", 4, "node15", 1, {"node14", 4, "node22", 1, Active::AllButNop, {}}},
};

// After the forwarding layout's 88 wires, whose numbers the comments continue.
const WireRow addedWires[] = {
    // The bubble: the control groups through the multiplexer the hazard detection unit switches.
    /*89*/ {"controlMux", 4, "idEx", 8, Active::RType | Active::LW | Active::ADDI, {}},
    /*90*/ {"controlMux", 5, "idEx", 7, Active::All, {}},
    /*91*/ {"controlMux", 6, "idEx", 6, Active::AllButNop, {}},
    /*92*/ {"hazardDetection", 5, "controlMux", 3, Active::All, {}},
    // The stall: PC and IF/ID hold.
    /*93*/ {"hazardDetection", 3, "pc", 2, Active::All, {{10, 9}}},
    /*94*/ {"hazardDetection", 4, "ifId", 4, Active::All, {{52, 12}}},
    // What the unit compares: the fields of the instruction in ID, the load in EX.
    /*95*/ {"node22", 6, "node15", 1, Active::AllButNop, {}},
    /*96*/ {"node22", 7, "hazardDetection", 0, Active::AllButNop, {{70, 40}}},
    /*97*/ {"idEx", 22, "hazardDetection", 1, Active::All, {{109, 19}, {109, 14}}},
    /*98*/ {"node23", 7, "forwarding", 0, Active::LW | Active::ADDI, {}},
    /*99*/ {"node23", 4, "hazardDetection", 2, Active::LW, {}},
    // The taken branch: the PC takes the target and the three instructions behind it are flushed.
    /*100*/ {"node18", 6, "exControlMux", 7, Active::All, {}},
    /*101*/ {"node18", 4, "node19", 3, Active::All, {}},
    /*102*/ {"node19", 6, "controlMux", 7, Active::All, {}},
    /*103*/ {"node19", 4, "node20", 3, Active::All, {}},
    /*104*/ {"node20", 6, "pcSrcMux", 2, Active::All, {}},
    /*105*/ {"node20", 4, "node21", 1, Active::All, {{8, 168}}},
    /*106*/ {"node21", 6, "pc", 3, Active::All, {}},
    /*107*/ {"node21", 7, "ifId", 5, Active::All, {{53, 143}}},
    // Forwarding only from an instruction that writes a register.
    /*108*/ {"exMem", 16, "forwarding", 6, Active::All, {{184, 19}, {184, 14}}},
    /*109*/ {"memWb", 9, "forwarding", 7, Active::All, {{231, 19}, {231, 9}}},
    /*110*/ {"exControlMux", 4, "exMem", 6, Active::RType | Active::LW | Active::ADDI, {}},
    /*111*/ {"exControlMux", 5, "exMem", 5, Active::All, {}},
};

// What hazard detection asks of the parts: a PC and an IF/ID that hold and flush, ID/EX
// handing MemRead on, RegWrite handed on to a forwarding unit that checks it.
constexpr PartOptionRow addedOptions[] = {
    {"pc", PartOption::Gated},          {"ifId", PartOption::Gated},        {"idEx", PartOption::MemReadOut},
    {"exMem", PartOption::RegWriteOut}, {"memWb", PartOption::RegWriteOut}, {"forwarding", PartOption::ChecksRegWrite},
};

struct Tables {
    std::vector<ComponentRow> components;
    std::vector<PortSettingRow> settings;
    std::vector<WireRow> wires;
    std::vector<PartOptionRow> options;
};

Tables build() {
    Tables t;
    t.components.assign(std::begin(forwardingComponents), std::end(forwardingComponents));
    t.components.insert(t.components.end(), std::begin(addedComponents), std::end(addedComponents));
    t.settings.assign(std::begin(forwardingSettings), std::end(forwardingSettings));
    t.settings.insert(t.settings.end(), std::begin(addedSettings), std::end(addedSettings));
    size_t replaced = 0;
    for (const WireRow& w : forwardingWires) {
        const Rewire* change = nullptr;
        for (const Rewire& r : rewired)
            if (std::string_view(r.from) == w.from && r.fromPort == w.fromPort && std::string_view(r.to) == w.to &&
                r.toPort == w.toPort)
                change = &r;
        t.wires.push_back(change ? change->now : w);
        replaced += change ? 1 : 0;
    }
    if (replaced != std::size(rewired))
        throw std::logic_error("hazard layout: a rewired wire is not in the forwarding layout");
    t.wires.insert(t.wires.end(), std::begin(addedWires), std::end(addedWires));
    t.options.assign(std::begin(forwardingOptions), std::end(forwardingOptions));
    t.options.insert(t.options.end(), std::begin(addedOptions), std::end(addedOptions));
    return t;
}

}  // namespace

const Netlist& hazardNetlist() {
    static const Tables tables = build();
    static const Netlist netlist{tables.components,    tables.settings, tables.wires,
                                 carried_taps::hazard, &HazardSchedule, tables.options};
    return netlist;
}
