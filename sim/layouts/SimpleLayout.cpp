// Single-cycle datapath: components, port settings and wires in build order.
// Junction ports: inputs 0 left, 1 top, 2 bottom, 3 right; outputs 4 left, 5 top, 6 bottom, 7 right.
#include "sim/layouts/Netlist.h"

namespace {

// 27 components, in registry order.
constexpr ComponentRow simpleComponents[] = {
    // instance, class, label, x, y, width, height, stage, program-counter line
    /* 1*/ {"pc", ComponentKind::PC, "PC", 6, 67, 5, 8, 0, PcLine::Fixed},
    /* 2*/
    {"instructionMemory", ComponentKind::InstructionMemory, "Instruction\n Memory", 23, 59, 25, 25, 0, PcLine::Fixed},
    /* 3*/ {"regDstMux", ComponentKind::Mux, "M\nU\nX\n4", 75, 47, 5, 15, 0, PcLine::No},
    /* 4*/ {"control", ComponentKind::MainControl, "Control", 69, 90, 16, 34, 0, PcLine::Fixed},
    /* 5*/ {"pcAdder", ComponentKind::ALU, "Add", 30, 137, 10, 25, 0, PcLine::Yes},
    /* 6*/ {"registers", ComponentKind::Registers, "Registers", 91, 59, 25, 25, 0, PcLine::Fixed},
    /* 7*/ {"signExtend", ComponentKind::SignExtend, "  Sign\nExtend", 107, 35, 9, 15, 0, PcLine::Fixed},
    /* 8*/ {"aluSrcMux", ComponentKind::Mux, "M\nU\nX\n1", 141, 42, 5, 15, 0, PcLine::No},
    /* 9*/ {"shiftLeft2", ComponentKind::ShiftLeft2, "Shift\n Left\n  2", 129, 127, 9, 15, 0, PcLine::Yes},
    /*10*/ {"branchAdder", ComponentKind::ALU, "Add", 155, 129, 10, 25, 0, PcLine::Yes},
    /*11*/ {"alu", ComponentKind::ALU, "ALU", 152, 44, 10, 25, 0, PcLine::No},
    /*12*/ {"aluControl", ComponentKind::ALUControl, "   ALU\nControl", 153, 22, 9, 15, 0, PcLine::Fixed},
    /*13*/ {"dataMemory", ComponentKind::DataMemory, "  Data\nMemory", 178, 36, 25, 25, 0, PcLine::Fixed},
    /*14*/ {"branchGate", ComponentKind::AndGate, "", 177, 118, 8, 5, 0, PcLine::Yes},
    /*15*/ {"pcSrcMux", ComponentKind::Mux, "M\nU\nX\n2", 183, 137, 5, 15, 0, PcLine::Yes},
    /*16*/ {"memToRegMux", ComponentKind::Mux, "M\nU\nX\n3", 212, 52, 5, 15, 0, PcLine::No},
    /*17*/ {"node1", ComponentKind::Node, "", 53, 71, 2, 2, 0, PcLine::Fixed},
    /*18*/ {"node2", ComponentKind::Node, "", 16, 71, 2, 2, 0, PcLine::Fixed},
    /*19*/ {"node3", ComponentKind::Node, "", 143, 149, 2, 2, 0, PcLine::Fixed},
    /*20*/ {"node4", ComponentKind::Node, "", 125, 52, 2, 2, 0, PcLine::Fixed},
    /*21*/ {"node5", ComponentKind::Node, "", 121, 46, 2, 2, 0, PcLine::Fixed},
    /*22*/ {"node6", ComponentKind::Node, "", 171, 56, 2, 2, 0, PcLine::Fixed},
    /*23*/ {"node7", ComponentKind::Node, "", 53, 74, 2, 2, 0, PcLine::Fixed},
    /*24*/ {"node8", ComponentKind::Node, "", 53, 69, 2, 2, 0, PcLine::Fixed},
    /*25*/ {"node9", ComponentKind::Node, "", 53, 51, 2, 2, 0, PcLine::Fixed},
    /*26*/ {"node10", ComponentKind::Node, "", 87, 42, 2, 2, 0, PcLine::Fixed},
    /*27*/ {"node11", ComponentKind::Node, "", 65, 69, 2, 2, 0, PcLine::Fixed},
};

CORVANE_CHECK_PART_COUNTS(simpleComponents);

const PortSettingRow simpleSettings[] = {
    {"regDstMux", 0, PortSetting::BitField, 16, 5}, {"regDstMux", 1, PortSetting::BitField, 11, 5},
    {"control", 8, PortSetting::StoredValue, 1},    {"pcAdder", 1, PortSetting::Constant, 4},
    {"pcAdder", 2, PortSetting::Constant, 2},       {"signExtend", 0, PortSetting::BitField, 0, 16},
    {"branchAdder", 2, PortSetting::Constant, 2},   {"aluControl", 1, PortSetting::BitField, 0, 6},
};

// 47 wires: from instance, output port, to instance, input port, active for, route points.
const WireRow simpleWires[] = {
    /* 1*/ {"pc", 1, "node2", 0, Active::All, {}},
    /* 2*/ {"instructionMemory", 1, "node1", 0, Active::All, {}},
    /* 3*/ {"regDstMux", 3, "registers", 4, Active::RType | Active::LW | Active::ADDI, {{83, 54}, {83, 64}}},
    /* 4*/ {"control", 1, "branchGate", 1, Active::All, {}},
    /* 5*/ {"control", 2, "memToRegMux", 2, Active::RType | Active::LW | Active::ADDI, {{214, 115}}},
    /* 6*/ {"control", 3, "dataMemory", 1, Active::LW, {{198, 111}}},
    /* 7*/ {"control", 4, "aluControl", 0, Active::AllButNop, {{129, 107}, {129, 32}}},
    /* 8*/ {"control", 5, "dataMemory", 0, Active::SW, {{183, 102}}},
    /* 9*/ {"control", 6, "aluSrcMux", 2, Active::AllButNop, {{143, 98}}},
    /*10*/ {"control", 7, "registers", 0, Active::RType | Active::LW | Active::ADDI, {{103, 94}}},
    /*11*/ {"control", 8, "regDstMux", 2, Active::RType | Active::LW | Active::ADDI, {}},
    /*12*/ {"pcAdder", 3, "node3", 0, Active::All, {}},
    /*13*/ {"registers", 5, "alu", 0, Active::AllButNop, {{133, 79}, {133, 64}}},
    /*14*/ {"registers", 6, "node4", 1, Active::RType | Active::SW | Active::BEQ, {{125, 64}}},
    /*15*/ {"signExtend", 1, "node5", 2, Active::LW | Active::SW | Active::ADDI | Active::BEQ, {{121, 42}}},
    /*16*/ {"aluSrcMux", 3, "alu", 1, Active::AllButNop, {}},
    /*17*/ {"shiftLeft2", 1, "branchAdder", 1, Active::BEQ, {}},
    /*18*/ {"branchAdder", 3, "pcSrcMux", 1, Active::BEQ, {}},
    /*19*/ {"alu", 3, "node6", 0, Active::RType | Active::LW | Active::SW | Active::ADDI, {}},
    /*20*/ {"alu", 4, "branchGate", 0, Active::BEQ, {{166, 54}, {166, 122}}},
    /*21*/ {"aluControl", 2, "alu", 2, Active::AllButNop, {}},
    /*22*/ {"dataMemory", 4, "memToRegMux", 1, Active::LW, {{215, 56}}},
    /*23*/ {"branchGate", 2, "pcSrcMux", 2, Active::All, {{195, 120}, {195, 160}, {185, 160}}},
    /*24*/ {"pcSrcMux", 3, "pc", 0, Active::All, {{205, 144}, {205, 169}, {2, 169}, {2, 71}}},
    /*25*/
    {"memToRegMux",
     3,
     "registers",
     1,
     Active::RType | Active::LW | Active::ADDI,
     {{225, 59}, {225, 89}, {84, 89}, {84, 79}}},
    /*26*/ {"node1", 5, "node7", 2, Active::All, {}},
    /*27*/ {"node1", 6, "node8", 1, Active::AllButNop, {}},
    /*28*/ {"node2", 5, "pcAdder", 0, Active::All, {{16, 157}}},
    /*29*/ {"node2", 7, "instructionMemory", 0, Active::All, {}},
    /*30*/ {"node3", 5, "pcSrcMux", 0, Active::All, {{143, 160}, {172, 160}, {172, 147}}},
    /*31*/ {"node3", 7, "branchAdder", 0, Active::BEQ, {}},
    /*32*/ {"node4", 6, "dataMemory", 3, Active::SW, {{125, 41}}},
    /*33*/ {"node4", 7, "aluSrcMux", 0, Active::RType | Active::BEQ, {}},
    /*34*/ {"node5", 5, "shiftLeft2", 0, Active::BEQ, {{121, 134}}},
    /*35*/ {"node5", 7, "aluSrcMux", 1, Active::LW | Active::SW | Active::ADDI, {}},
    /*36*/ {"node6", 5, "memToRegMux", 0, Active::RType | Active::ADDI, {{171, 69}, {206, 69}, {206, 62}}},
    /*37*/ {"node6", 7, "dataMemory", 2, Active::LW | Active::SW, {}},
    /*38*/ {"node7", 5, "control", 0, Active::All, {{53, 107}}},
    /*39*/ {"node7", 7, "registers", 2, Active::AllButNop, {}},
    /*40*/ {"node8", 6, "node9", 1, Active::AllButNop, {}},
    /*41*/ {"node8", 7, "node11", 0, Active::AllButNop, {}},
    /*42*/ {"node9", 6, "node10", 0, Active::AllButNop, {{53, 42}}},
    /*43*/ {"node9", 7, "regDstMux", 1, Active::RType, {}},
    /*44*/ {"node10", 6, "aluControl", 1, Active::RType, {{87, 26}}},
    /*45*/ {"node10", 7, "signExtend", 0, Active::LW | Active::SW | Active::ADDI | Active::BEQ, {}},
    /*46*/ {"node11", 6, "regDstMux", 0, Active::LW | Active::ADDI, {{65, 57}}},
    /*47*/ {"node11", 7, "registers", 3, Active::RType | Active::SW | Active::BEQ, {}},
};

}  // namespace

const Netlist& simpleNetlist() {
    static const Netlist netlist{simpleComponents, simpleSettings, simpleWires, {}, &SingleCycleSchedule};
    return netlist;
}
