// Five-stage pipeline without forwarding: components, port settings and wires in build order.
// Junction ports: inputs 0 left, 1 top, 2 bottom, 3 right; outputs 4 left, 5 top, 6 bottom, 7 right.
#include "sim/layouts/CarriedTaps.h"
#include "sim/layouts/Netlist.h"

namespace {

// 30 components, in registry order.
constexpr ComponentRow pipelinedComponents[] = {
    // instance, class, label, x, y, width, height, stage, program-counter line
    /* 1*/ {"pc", ComponentKind::PC, "PC", 8, 66, 5, 8, 0, PcLine::Fixed},
    /* 2*/
    {"instructionMemory", ComponentKind::InstructionMemory, "Instruction\n Memory", 21, 58, 25, 25, 0, PcLine::Fixed},
    /* 3*/ {"regDstMux", ComponentKind::Mux, "M\nU\nX\n4", 132, 13, 5, 15, 2, PcLine::No},
    /* 4*/ {"control", ComponentKind::MainControlPipelined, "Control", 74, 119, 16, 34, 1, PcLine::Fixed},
    /* 5*/ {"pcAdder", ComponentKind::ALU, "Add", 29, 101, 10, 25, 0, PcLine::Yes},
    /* 6*/ {"registers", ComponentKind::Registers, "Registers", 82, 60, 25, 25, 1, PcLine::Fixed},
    /* 7*/ {"signExtend", ComponentKind::SignExtend, "  Sign\nExtend", 97, 30, 9, 15, 1, PcLine::Fixed},
    /* 8*/ {"aluSrcMux", ComponentKind::Mux, "M\nU\nX\n1", 133, 55, 5, 15, 2, PcLine::No},
    /* 9*/ {"shiftLeft2", ComponentKind::ShiftLeft2, "Shift\n Left\n  2", 139, 91, 9, 15, 2, PcLine::Yes},
    /*10*/ {"branchAdder", ComponentKind::ALU, "Add", 153, 93, 10, 25, 2, PcLine::Yes},
    /*11*/ {"alu", ComponentKind::ALU, "ALU", 150, 57, 10, 25, 2, PcLine::No},
    /*12*/ {"aluControl", ComponentKind::ALUControl, "   ALU\nControl", 151, 33, 9, 15, 2, PcLine::Fixed},
    /*13*/ {"dataMemory", ComponentKind::DataMemory, "  Data\nMemory", 189, 49, 25, 25, 3, PcLine::Fixed},
    /*14*/ {"branchGate", ComponentKind::AndGate, "", 193, 91, 8, 5, 3, PcLine::Yes},
    /*15*/ {"pcSrcMux", ComponentKind::Mux, "M\nU\nX\n2", 54, 149, 5, 15, 0, PcLine::Yes},
    /*16*/ {"memToRegMux", ComponentKind::Mux, "M\nU\nX\n3", 236, 65, 5, 15, 4, PcLine::No},
    /*17*/ {"ifId", ComponentKind::IFIDReg, "IF/ID", 54, 11, 5, 120, 1, PcLine::Fixed},
    /*18*/ {"idEx", ComponentKind::IDEXReg, "ID/EX", 117, 10, 5, 140, 2, PcLine::Fixed},
    /*19*/ {"exMem", ComponentKind::EXMEMReg, "EX/MEM", 174, 10, 5, 140, 3, PcLine::Fixed},
    /*20*/ {"memWb", ComponentKind::MEMWBReg, "MEM/WB", 221, 10, 5, 120, 4, PcLine::Fixed},
    /*21*/ {"node1", ComponentKind::Node, "", 16, 70, 2, 2, 0, PcLine::Fixed},
    /*22*/ {"node2", ComponentKind::Node, "", 43, 113, 2, 2, 0, PcLine::Fixed},
    /*23*/ {"node3", ComponentKind::Node, "", 126, 65, 2, 2, 2, PcLine::Fixed},
    /*24*/ {"node4", ComponentKind::Node, "", 124, 37, 2, 2, 2, PcLine::Fixed},
    /*25*/ {"node5", ComponentKind::Node, "", 124, 59, 2, 2, 2, PcLine::Fixed},
    /*26*/ {"node6", ComponentKind::Node, "", 65, 70, 2, 2, 1, PcLine::Fixed},
    /*27*/ {"node7", ComponentKind::Node, "", 65, 75, 2, 2, 1, PcLine::Fixed},
    /*28*/ {"node8", ComponentKind::Node, "", 65, 37, 2, 2, 1, PcLine::Fixed},
    /*29*/ {"node9", ComponentKind::Node, "", 65, 23, 2, 2, 1, PcLine::Fixed},
    /*30*/ {"node10", ComponentKind::Node, "", 182, 69, 2, 2, 3, PcLine::Fixed},
};

CORVANE_CHECK_PART_COUNTS(pipelinedComponents);

const PortSettingRow pipelinedSettings[] = {
    {"control", 0, PortSetting::BitField, 26, 6}, {"pcAdder", 1, PortSetting::Constant, 4},
    {"pcAdder", 2, PortSetting::Constant, 2},     {"signExtend", 0, PortSetting::BitField, 0, 16},
    {"branchAdder", 2, PortSetting::Constant, 2}, {"aluControl", 1, PortSetting::BitField, 0, 6},
    {"idEx", 0, PortSetting::BitField, 11, 5},    {"idEx", 1, PortSetting::BitField, 16, 5},
};

// 68 wires: from instance, output port, to instance, input port, active for, route points.
const WireRow pipelinedWires[] = {
    /* 1*/ {"pc", 1, "node1", 0, Active::All, {}},
    /* 2*/ {"instructionMemory", 1, "ifId", 0, Active::All, {}},
    /* 3*/ {"regDstMux", 3, "exMem", 0, Active::RType | Active::LW | Active::ADDI, {}},
    /* 4*/ {"control", 1, "idEx", 8, Active::RType | Active::LW | Active::ADDI, {}},
    /* 5*/ {"control", 2, "idEx", 7, Active::All, {}},
    /* 6*/ {"control", 3, "idEx", 6, Active::AllButNop, {}},
    /* 7*/ {"pcAdder", 3, "node2", 0, Active::All, {}},
    /* 8*/ {"registers", 5, "idEx", 4, Active::AllButNop, {}},
    /* 9*/ {"registers", 6, "idEx", 3, Active::RType | Active::SW | Active::BEQ, {}},
    /*10*/ {"signExtend", 1, "idEx", 2, Active::AllButNop, {}},
    /*11*/ {"aluSrcMux", 3, "alu", 1, Active::AllButNop, {}},
    /*12*/ {"shiftLeft2", 1, "branchAdder", 1, Active::BEQ, {}},
    /*13*/ {"branchAdder", 3, "exMem", 4, Active::BEQ, {}},
    /*14*/ {"alu", 3, "exMem", 3, Active::RType | Active::LW | Active::SW | Active::ADDI, {}},
    /*15*/ {"alu", 4, "exMem", 2, Active::BEQ, {}},
    /*16*/ {"aluControl", 2, "alu", 2, Active::AllButNop, {}},
    /*17*/ {"dataMemory", 4, "memWb", 1, Active::LW, {}},
    /*18*/ {"branchGate", 2, "pcSrcMux", 2, Active::All, {{210, 93}, {210, 171}, {56, 171}}},
    /*19*/ {"pcSrcMux", 3, "pc", 0, Active::All, {{62, 156}, {62, 168}, {3, 168}, {3, 70}}},
    /*20*/
    {"memToRegMux",
     3,
     "registers",
     1,
     Active::RType | Active::LW | Active::ADDI,
     {{246, 72}, {246, 1}, {62, 1}, {62, 80}}},
    /*21*/ {"ifId", 2, "node6", 0, Active::All, {}},
    /*22*/ {"ifId", 3, "idEx", 5, Active::BEQ, {}},
    /*23*/ {"idEx", 9, "regDstMux", 1, Active::RType, {}},
    /*24*/ {"idEx", 10, "regDstMux", 0, Active::LW | Active::ADDI, {}},
    /*25*/ {"idEx", 11, "node4", 0, Active::AllButNop, {}},
    /*26*/ {"idEx", 12, "node3", 0, Active::RType | Active::SW | Active::BEQ, {}},
    /*27*/ {"idEx", 13, "alu", 0, Active::AllButNop, {{142, 80}, {142, 77}}},
    /*28*/ {"idEx", 14, "branchAdder", 0, Active::BEQ, {}},
    /*29*/ {"idEx", 15, "aluSrcMux", 2, Active::AllButNop, {{135, 127}}},
    /*30*/ {"idEx", 16, "aluControl", 0, Active::AllButNop, {{167, 135}, {167, 52}, {145, 52}, {145, 43}}},
    /*31*/ {"idEx", 17, "regDstMux", 2, Active::RType | Active::LW | Active::ADDI, {{169, 136}, {169, 50}, {134, 50}}},
    /*32*/ {"idEx", 18, "exMem", 5, Active::All, {}},
    /*33*/ {"idEx", 19, "exMem", 6, Active::RType | Active::LW | Active::ADDI, {}},
    /*34*/ {"exMem", 7, "memWb", 0, Active::RType | Active::LW | Active::ADDI, {}},
    /*35*/ {"exMem", 8, "dataMemory", 3, Active::SW, {}},
    /*36*/ {"exMem", 9, "branchGate", 1, Active::BEQ, {{184, 67}, {184, 92}}},
    /*37*/ {"exMem", 10, "node10", 2, Active::RType | Active::LW | Active::SW | Active::ADDI, {}},
    /*38*/
    {"exMem", 11, "pcSrcMux", 1, Active::BEQ, {{194, 105}, {194, 162}, {70, 162}, {70, 143}, {48, 143}, {48, 153}}},
    /*39*/ {"exMem", 12, "branchGate", 0, Active::All, {{184, 136}, {184, 95}}},
    /*40*/ {"exMem", 13, "dataMemory", 0, Active::SW, {{203, 137}, {203, 79}, {194, 79}}},
    /*41*/ {"exMem", 14, "dataMemory", 1, Active::LW, {{205, 138}, {205, 79}, {209, 79}}},
    /*42*/ {"exMem", 15, "memWb", 3, Active::RType | Active::LW | Active::ADDI, {{212, 144}, {212, 125}}},
    /*43*/
    {"memWb", 4, "registers", 4, Active::RType | Active::LW | Active::ADDI, {{230, 20}, {230, 5}, {75, 5}, {75, 65}}},
    /*44*/ {"memWb", 5, "memToRegMux", 1, Active::LW, {}},
    /*45*/ {"memWb", 6, "memToRegMux", 0, Active::RType | Active::ADDI, {{230, 82}, {230, 75}}},
    /*46*/ {"memWb", 7, "memToRegMux", 2, Active::RType | Active::LW | Active::ADDI, {{238, 124}}},
    /*47*/ {"memWb", 8, "registers", 0, Active::RType | Active::LW | Active::ADDI, {{238, 125}, {238, 168}, {94, 168}}},
    /*48*/ {"node1", 4, "instructionMemory", 0, Active::All, {}},
    /*49*/ {"node1", 5, "pcAdder", 0, Active::All, {{16, 121}}},
    /*50*/ {"node2", 5, "pcSrcMux", 0, Active::All, {{43, 159}}},
    /*51*/ {"node2", 7, "ifId", 1, Active::BEQ, {}},
    /*52*/ {"node3", 4, "exMem", 1, Active::SW, {{126, 54}}},
    /*53*/ {"node3", 7, "aluSrcMux", 0, Active::RType | Active::BEQ, {}},
    /*54*/ {"node4", 4, "node5", 2, Active::LW | Active::SW | Active::ADDI | Active::BEQ, {}},
    /*55*/ {"node4", 7, "aluControl", 1, Active::RType, {}},
    /*56*/ {"node5", 5, "shiftLeft2", 0, Active::BEQ, {{124, 98}}},
    /*57*/ {"node5", 7, "aluSrcMux", 1, Active::LW | Active::SW | Active::ADDI, {}},
    /*58*/ {"node6", 4, "node8", 1, Active::RType | Active::LW | Active::ADDI | Active::BEQ, {}},
    /*59*/ {"node6", 5, "node7", 2, Active::All, {}},
    /*60*/ {"node6", 7, "registers", 3, Active::RType | Active::SW | Active::BEQ, {}},
    /*61*/ {"node7", 4, "registers", 2, Active::AllButNop, {}},
    /*62*/ {"node7", 5, "control", 0, Active::All, {{65, 136}}},
    /*63*/ {"node8", 4, "node9", 1, Active::RType | Active::LW | Active::ADDI, {}},
    /*64*/ {"node8", 7, "signExtend", 0, Active::AllButNop, {}},
    /*65*/ {"node9", 4, "idEx", 1, Active::LW | Active::ADDI, {}},
    /*66*/ {"node9", 5, "idEx", 0, Active::RType, {{65, 17}}},
    /*67*/ {"node10", 5, "memWb", 2, Active::RType | Active::ADDI, {{182, 82}}},
    /*68*/ {"node10", 7, "dataMemory", 2, Active::LW | Active::SW, {}},
};

// The register file writes before it reads within a pass.
constexpr PartOptionRow pipelinedOptions[] = {{"registers", PartOption::WriteFirst}};

}  // namespace

const Netlist& pipelinedNetlist() {
    static const Netlist netlist{pipelinedComponents,     pipelinedSettings,  pipelinedWires,
                                 carried_taps::pipelined, &PipelinedSchedule, pipelinedOptions};
    return netlist;
}
