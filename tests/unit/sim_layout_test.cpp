// The three netlists as built: the parts the simulator looks up, wiring, port settings.
// Positions, routes and active sets are seen through the drawing and trace goldens.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

#include "model/ALU.h"
#include "model/ALUControl.h"
#include "model/EXMEMReg.h"
#include "model/IDEXReg.h"
#include "model/IFIDReg.h"
#include "model/MEMWBReg.h"
#include "model/MainControl.h"
#include "model/MainControlPipelined.h"
#include "model/Mux.h"
#include "model/Node.h"
#include "model/PC.h"
#include "model/SignExtend.h"
#include "sim/Simulator.h"
#include "sim_support.h"

using namespace simtest;

// Compares addresses, so each accessor must return the very object in the component list. The PC
// and memory 0 are pinned by position, first and second in components(), while the other parts are
// looked up by instance name; reordering the first two rows of a netlist breaks this test.
TEST(SimLayout, TheSimulatorFindsItsPartsByRole) {
    for (LayoutKind kind : {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard}) {
        SCOPED_TRACE(layoutName(kind));
        Simulator sim;
        sim.SetLayout(kind);
        EXPECT_EQ(sim.pc(), sim.components()[0]);
        EXPECT_EQ(sim.MemoryAt(0), sim.components()[1]);
        EXPECT_EQ(sim.branchGate(), &named(sim, "branchGate"));
        EXPECT_EQ(sim.MemoryAt(1), &named(sim, "registers"));
        EXPECT_EQ(sim.MemoryAt(2), &named(sim, "dataMemory"));
        // Comparing two booleans checks both directions at once: null on the single-cycle layout,
        // and not null on the three others.
        EXPECT_EQ(sim.ifId() == nullptr, kind == LayoutKind::Simple);
    }
}

// Both ends of every wire know each other, so a wire is drawn, clocked and reported alike.
TEST(SimLayout, EveryWireIsKnownAtBothEnds) {
    for (LayoutKind kind : {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard}) {
        SCOPED_TRACE(layoutName(kind));
        Simulator sim;
        sim.SetLayout(kind);
        // The same wires counted from both sides: wires counts the entries in the outputs' target
        // lists, sourced counts the inputs that have a source.
        int wires = 0, sourced = 0;
        for (const auto& c : sim.components())
            for (int i = 0; i < c->portCount(); ++i) {
                const Link* p = c->port(i);
                // An index below portCount() can still give null, for instance for a port that
                // only an option row adds.
                if (!p) continue;
                if (p->isOutput()) {
                    for (const InputLink* in : static_cast<const OutputLink*>(p)->targets()) {
                        EXPECT_EQ(in->source(), p) << c->name << " port " << i;
                        ++wires;
                    }
                } else if (static_cast<const InputLink*>(p)->source()) {
                    // Inputs without a source, such as the constant on pcAdder's second input,
                    // stay out of the count.
                    ++sourced;
                }
            }
        // Without this, a layout with no wires at all would pass the next check as 0 == 0.
        EXPECT_GT(wires, 0);
        // The loop has shown that each listed target points back. An input whose source does not
        // list it adds to sourced but not to wires, so the counts differ.
        EXPECT_EQ(sourced, wires) << "every input with a source is among that source's targets";
    }
}

TEST(SimLayout, PortSettingsMakeConstantsAndBitFields) {
    for (LayoutKind kind : {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard}) {
        SCOPED_TRACE(layoutName(kind));
        Simulator sim;
        sim.SetLayout(kind);
        // No wire ends here: the port itself holds the 4 and counts as valid although it is
        // unconnected.
        auto& four = static_cast<const InputLink&>(portOf(sim, "pcAdder", ALU::Input2));
        EXPECT_FALSE(four.isConnected());
        EXPECT_TRUE(four.isValid());
        EXPECT_EQ(four.value(), 4u);
        EXPECT_EQ(portOf(sim, "pcAdder", ALU::Control).value(), 2u);
        EXPECT_EQ(portOf(sim, "branchAdder", ALU::Control).value(), 2u);
        auto& function = static_cast<const InputLink&>(portOf(sim, "aluControl", ALUControl::Function));
        // Starting at bit 0 and six bits wide, the field is the instruction's funct, the same bits
        // as w & 63.
        EXPECT_EQ(function.lowBit(), 0);
        EXPECT_EQ(function.bitCount(), 6);
        EXPECT_EQ(static_cast<const InputLink&>(portOf(sim, "signExtend", SignExtend::Input)).bitCount(), 16);
    }
    Simulator simple;
    simple.SetLayout(LayoutKind::Simple);
    // In a MIPS instruction word rt starts at bit 16 and rd at bit 11, so the mux chooses between
    // the two possible destination registers.
    EXPECT_EQ(static_cast<const InputLink&>(portOf(simple, "regDstMux", Mux::Input1)).lowBit(), 16);
    EXPECT_EQ(static_cast<const InputLink&>(portOf(simple, "regDstMux", Mux::Input2)).lowBit(), 11);
    // No step has run yet, so this is the value SetLayout leaves on the port.
    EXPECT_EQ(portOf(simple, "control", MainControl::RegDst).value(), 1u) << "RegDst starts at 1";

    Simulator forwarding;
    forwarding.SetLayout(LayoutKind::Forwarding);
    EXPECT_EQ(static_cast<const InputLink&>(portOf(forwarding, "idEx", IDEXReg::RsIn)).lowBit(), 21);
    EXPECT_EQ(static_cast<const InputLink&>(portOf(forwarding, "control", MainControlPipelined::Input)).lowBit(), 26);
    // Two outputs of one node differ here, so whether a line is control has to be asked of the
    // port, not of the node.
    EXPECT_TRUE(portOf(forwarding, "node15", Node::OutRight).isControl());
    EXPECT_FALSE(portOf(forwarding, "node15", Node::OutLeft).isControl());
}

TEST(SimLayout, BuilderRefusesRowsThatNameNothing) {
    const ComponentRow components[] = {
        {"pc", ComponentKind::PC, "PC", 6, 67, 5, 8, 0, PcLine::Fixed},
        {"node1", ComponentKind::Node, "", 16, 71, 2, 2, 0, PcLine::Fixed},
    };
    const PortSettingRow settings[] = {{"pc", PC::Input, PortSetting::StoredValue, 3}};
    const WireRow good[] = {{"pc", PC::Output, "node1", Node::InLeft, Active::All, {{1, 2}}}};
    // Returns the builder's message, or an empty string if it built. The explicit std::string
    // return type matters: a deduced const char* would point into the exception after it is gone.
    // Exceptions other than std::logic_error pass through and fail the test.
    auto failure = [&](std::span<const PortSettingRow> s, std::span<const WireRow> w) -> std::string {
        try {
            buildNetlist({components, s, w});
        } catch (const std::logic_error& e) {
            return e.what();
        }
        return "";
    };
    // The correct tables come first, so each failure below can only come from the one row that was
    // swapped in.
    EXPECT_EQ(failure(settings, good), "");
    const WireRow misspelt[] = {{"pc", PC::Output, "nod1", Node::InLeft, Active::All, {}}};
    const WireRow wrongDirection[] = {{"pc", PC::Input, "node1", Node::InLeft, Active::All, {}}};
    // The expected message further down spells this port as 9, so renumbering Node's ports means
    // changing that text too.
    constexpr int NoSuchPort = Node::OutRight + 2;
    const WireRow missingPort[] = {{"pc", PC::Output, "node1", NoSuchPort, Active::All, {}}};
    const PortSettingRow badSetting[] = {{"pcc", PC::Input, PortSetting::StoredValue, 0}};
    // "nod1" is not a substring of "node1", so a message that merely mentions the real node does
    // not match.
    EXPECT_NE(failure(settings, misspelt).find("nod1"), std::string::npos);
    EXPECT_NE(failure(settings, wrongDirection).find("output port 0"), std::string::npos);
    EXPECT_NE(failure(settings, missingPort).find("input port 9"), std::string::npos);
    EXPECT_NE(failure(badSetting, good).find("pcc"), std::string::npos);
}

// What differs between layouts is in their rows: the plain pipelined tables with one
// option row more build the part as hazard detection needs it, and nothing else changes.
TEST(SimLayout, AnOptionRowChangesOnlyThePartItNames) {
    struct Case {
        const char* instance;
        uint32_t option;
        int port;  // a port only the option gives
    };
    const Case cases[] = {
        {"pc", PartOption::Gated, PC::Write},
        {"ifId", PartOption::Gated, IFIDReg::Flush},
        {"idEx", PartOption::MemReadOut, IDEXReg::MemRead},
        {"exMem", PartOption::RegWriteOut, EXMEMReg::RegWrite},
        {"memWb", PartOption::RegWriteOut, MEMWBReg::RegWriteBelow},
        {"idEx", PartOption::ForwardingPlaces, IDEXReg::RsOut},  // the rs field
    };
    const Netlist& plain = pipelinedNetlist();
    const BuiltLayout before = buildNetlist(plain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instance);
        // The WriteFirst row is present in every case but registers is never the named instance,
        // so its port count is also checked to stay the same.
        const PartOptionRow more[] = {{"registers", PartOption::WriteFirst}, {c.instance, c.option}};
        Netlist changed = plain;
        changed.options = more;
        const BuiltLayout after = buildNetlist(changed);
        // Has to be an ASSERT, because the loop uses one index for both builds and would run past
        // the end of the shorter one.
        ASSERT_EQ(after.components.size(), before.components.size());
        for (size_t i = 0; i < after.components.size(); ++i) {
            // Built components stand in the order of their rows, so index i names the same part in
            // the table and in both builds.
            const bool named = std::string_view(plain.components[i].instance) == c.instance;
            const Component& was = *before.components[i];
            const Component& now = *after.components[i];
            if (named) {
                // Absent before and present after shows that the option itself brings the port.
                EXPECT_EQ(was.port(c.port), nullptr);
                EXPECT_NE(now.port(c.port), nullptr);
            } else {
                // Parts that are not named are compared by number of ports only, not by wiring or
                // values.
                EXPECT_EQ(now.portCount(), was.portCount()) << plain.components[i].instance;
            }
        }
    }
}
