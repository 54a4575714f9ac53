// The forwarding layout with a hazard detection unit: a load-use stall holds the PC and IF/ID
// and sends a bubble through the control multiplexer; a taken branch flushes IF/ID and,
// through the two control multiplexers, what enters ID/EX and EX/MEM. Written as what it
// changes in the forwarding layout's tables and what it adds after them, in build order.
#include <stdexcept>
#include <string_view>
#include <vector>

#include "model/ControlMux.h"
#include "model/HazardDetection.h"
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
    {"exControlMux", ControlMux::ExIn, PortSetting::Constant, 0},
    {"exControlMux", ControlMux::Stall, PortSetting::Constant, 0},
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
    {"control",
     MainControlPipelined::WB,
     "idEx",
     IDEXReg::WbIn,
     {"control",
      MainControlPipelined::WB,
      "controlMux",
      ControlMux::WbIn,
      Active::RType | Active::LW | Active::ADDI,
      {}}},
    {"control",
     MainControlPipelined::MEM,
     "idEx",
     IDEXReg::MemIn,
     {"control", MainControlPipelined::MEM, "controlMux", ControlMux::MemIn, Active::All, {}}},
    {"control",
     MainControlPipelined::EX,
     "idEx",
     IDEXReg::ExIn,
     {"control", MainControlPipelined::EX, "controlMux", ControlMux::ExIn, Active::AllButNop, {}}},
    // The taken branch also flushes: it goes by the junctions above the pipeline.
    {"branchGate",
     AndGate::Output,
     "pcSrcMux",
     Mux::Control,
     {"branchGate", AndGate::Output, "node18", Node::InRight, Active::All, {{205, 109}, {205, 168}}}},
    // The WB and MEM groups go through the multiplexer before EX/MEM.
    {"idEx",
     IDEXReg::MemOut,
     "exMem",
     EXMEMReg::MemIn,
     {"idEx", IDEXReg::MemOut, "exControlMux", ControlMux::MemIn, Active::All, {}}},
    {"idEx",
     IDEXReg::WbOut,
     "exMem",
     EXMEMReg::WbIn,
     {"idEx", IDEXReg::WbOut, "exControlMux", ControlMux::WbIn, Active::RType | Active::LW | Active::ADDI, {}}},
    // Junctions where the hazard detection unit taps the load's rt and the instruction in ID.
    {"node1",
     Node::OutLeft,
     "forwarding",
     Forwarding::ReadReg2,
     {"node1", Node::OutLeft, "node23", Node::InTop, Active::LW | Active::ADDI, {}}},
    {"node14",
     Node::OutLeft,
     "node15",
     Node::InTop,
     {"node14", Node::OutLeft, "node22", Node::InTop, Active::AllButNop, {}}},
};

// After the forwarding layout's 88 wires, whose numbers the comments continue.
const WireRow addedWires[] = {
    // The bubble: the control groups through the multiplexer the hazard detection unit switches.
    /*89*/ {"controlMux", ControlMux::WbOut, "idEx", IDEXReg::WbIn, Active::RType | Active::LW | Active::ADDI, {}},
    /*90*/ {"controlMux", ControlMux::MemOut, "idEx", IDEXReg::MemIn, Active::All, {}},
    /*91*/ {"controlMux", ControlMux::ExOut, "idEx", IDEXReg::ExIn, Active::AllButNop, {}},
    /*92*/ {"hazardDetection", HazardDetection::Stall, "controlMux", ControlMux::Stall, Active::All, {}},
    // The stall: PC and IF/ID hold.
    /*93*/ {"hazardDetection", HazardDetection::PcWrite, "pc", PC::Write, Active::All, {{10, 9}}},
    /*94*/ {"hazardDetection", HazardDetection::IfIdWrite, "ifId", IFIDReg::Write, Active::All, {{52, 12}}},
    // What the unit compares: the fields of the instruction in ID, the load in EX.
    /*95*/ {"node22", Node::OutBottom, "node15", Node::InTop, Active::AllButNop, {}},
    /*96*/ {"node22", Node::OutRight, "hazardDetection", HazardDetection::Instruction, Active::AllButNop, {{70, 40}}},
    /*97*/
    {"idEx", IDEXReg::MemRead, "hazardDetection", HazardDetection::ExMemRead, Active::All, {{109, 19}, {109, 14}}},
    /*98*/ {"node23", Node::OutRight, "forwarding", Forwarding::ReadReg2, Active::LW | Active::ADDI, {}},
    /*99*/ {"node23", Node::OutLeft, "hazardDetection", HazardDetection::ExRt, Active::LW, {}},
    // The taken branch: the PC takes the target and the three instructions behind it are flushed.
    /*100*/ {"node18", Node::OutBottom, "exControlMux", ControlMux::Flush, Active::All, {}},
    /*101*/ {"node18", Node::OutLeft, "node19", Node::InRight, Active::All, {}},
    /*102*/ {"node19", Node::OutBottom, "controlMux", ControlMux::Flush, Active::All, {}},
    /*103*/ {"node19", Node::OutLeft, "node20", Node::InRight, Active::All, {}},
    /*104*/ {"node20", Node::OutBottom, "pcSrcMux", Mux::Control, Active::All, {}},
    /*105*/ {"node20", Node::OutLeft, "node21", Node::InTop, Active::All, {{8, 168}}},
    /*106*/ {"node21", Node::OutBottom, "pc", PC::Branch, Active::All, {}},
    /*107*/ {"node21", Node::OutRight, "ifId", IFIDReg::Flush, Active::All, {{53, 143}}},
    // Forwarding only from an instruction that writes a register.
    /*108*/ {"exMem", EXMEMReg::RegWrite, "forwarding", Forwarding::ExMemRegWrite, Active::All, {{184, 19}, {184, 14}}},
    /*109*/
    {"memWb", MEMWBReg::RegWriteBelow, "forwarding", Forwarding::MemWbRegWrite, Active::All, {{231, 19}, {231, 9}}},
    /*110*/ {"exControlMux", ControlMux::WbOut, "exMem", EXMEMReg::WbIn, Active::RType | Active::LW | Active::ADDI, {}},
    /*111*/ {"exControlMux", ControlMux::MemOut, "exMem", EXMEMReg::MemIn, Active::All, {}},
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
