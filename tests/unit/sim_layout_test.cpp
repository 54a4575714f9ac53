// The three netlists as built: registry order, stages, wiring, port settings.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "sim/Simulator.h"
#include "sim_support.h"

using namespace simtest;

namespace {

struct Registry {
    LayoutKind kind;
    int components;
    int wires;
    std::vector<int> typeCodes;  // registry order
    std::vector<int> stages;
};

// clang-format off
const Registry registries[] = {
    {LayoutKind::Simple, 27, 47,
     {11, 6, 0, 2, 9, 7, 4, 0, 5, 9, 9, 3, 8, 10, 0, 0, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
     std::vector<int>(27, 0)},
    {LayoutKind::Pipelined, 30, 68,
     {11, 6, 0, 2, 9, 7, 4, 0, 5, 9, 9, 3, 8, 10, 0, 0, 13, 14, 15, 16, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
     {0, 0, 2, 1, 0, 1, 1, 2, 2, 2, 2, 2, 3, 3, 0, 4, 1, 2, 3, 4, 0, 0, 2, 2, 2, 1, 1, 1, 1, 3}},
    {LayoutKind::Forwarding, 40, 88,
     {11, 6, 0, 2, 9, 7, 4, 0, 1, 1, 5, 9, 9, 3, 8, 10, 0, 0, 13, 14, 15, 16, 17,
      12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
     {0, 0, 2, 1, 0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 0, 4, 1, 2, 3, 4, 2,
      2, 3, 4, 3, 3, 4, 4, 2, 2, 0, 0, 1, 1, 1, 1, 1, 2}},
};
// clang-format on

int wireCount(const Simulator& sim) {
    int n = 0;
    for (const auto& c : sim.components())
        for (int i = 0; i < c->portCount(); ++i)
            if (const Link* p = c->port(i); p && p->isOutput())
                n += int(static_cast<const OutputLink*>(p)->targets().size());
    return n;
}

std::vector<int> activeKinds(const Link& port) {
    std::vector<int> kinds;
    for (int k = 0; k < MnemonicCount; ++k)
        if (port.isActiveFor(k)) kinds.push_back(k);
    return kinds;
}

const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const std::vector<int> allButNop{1, 2, 3, 4, 5, 6, 7, 8, 9};

}  // namespace

TEST(SimLayout, RegistryHoldsTheTableRowsInOrderWithTheirStages) {
    for (const Registry& r : registries) {
        SCOPED_TRACE(layoutName(r.kind));
        Simulator sim;
        sim.SetLayout(r.kind);
        ASSERT_EQ(int(sim.components().size()), r.components);
        EXPECT_EQ(wireCount(sim), r.wires);
        std::vector<int> codes, stages;
        for (const auto& c : sim.components()) {
            codes.push_back(c->typeCode());
            stages.push_back(c->stage());
        }
        EXPECT_EQ(codes, r.typeCodes);
        EXPECT_EQ(stages, r.stages);
        EXPECT_EQ(sim.pc(), sim.components()[0]);
        EXPECT_EQ(sim.MemoryAt(0), sim.components()[1]);
        EXPECT_EQ(sim.branchGate(), &named(sim, "branchGate"));
        EXPECT_EQ(sim.MemoryAt(1), &named(sim, "registers"));
        EXPECT_EQ(sim.MemoryAt(2), &named(sim, "dataMemory"));
        EXPECT_EQ(sim.ifId() == nullptr, r.kind == LayoutKind::Simple);
    }
}

TEST(SimLayout, ComponentsSitWhereTheDrawingPutsThem) {
    struct Spot {
        LayoutKind kind;
        const char* instance;
        double x, y, width, height;
        const char* label;
        bool pcPath;
    };
    const Spot spots[] = {
        {LayoutKind::Simple, "instructionMemory", 23, 59, 25, 25, "Instruction\n Memory", false},
        {LayoutKind::Simple, "shiftLeft2", 129, 127, 9, 15, "Shift\n Left\n  2", true},
        {LayoutKind::Simple, "branchGate", 177, 118, 8, 5, "", true},
        {LayoutKind::Simple, "node11", 65, 69, 2, 2, "", false},
        {LayoutKind::Pipelined, "aluControl", 151, 33, 9, 15, "   ALU\nControl", false},
        {LayoutKind::Pipelined, "memWb", 221, 10, 5, 120, "MEM/WB", false},
        {LayoutKind::Pipelined, "pcSrcMux", 54, 149, 5, 15, "M\nU\nX\n2", true},
        {LayoutKind::Forwarding, "forwarding", 132, 9, 30, 10, "Forwarding\n     Unit", false},
        {LayoutKind::Forwarding, "forwardAMux", 132, 78, 5, 15, "M\nU\nX\nA", false},
        {LayoutKind::Forwarding, "signExtend", 84, 39, 9, 15, "  Sign\nExtend", false},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.instance);
        Simulator sim;
        sim.SetLayout(s.kind);
        const Component& c = named(sim, s.instance);
        EXPECT_EQ(c.x, s.x);
        EXPECT_EQ(c.y, s.y);
        EXPECT_EQ(c.width, s.width);
        EXPECT_EQ(c.height, s.height);
        EXPECT_EQ(c.name, s.label);
        EXPECT_EQ(c.isPcPath(), s.pcPath);
    }
    Simulator sim;
    sim.SetLayout(LayoutKind::Forwarding);
    EXPECT_EQ(&named(sim, "forwarding"), sim.components()[22]) << "the forwarding unit is the 23rd component";
}

TEST(SimLayout, WiresConnectTheNamedPortsWithRoutesAndKinds) {
    struct Wire {
        LayoutKind kind;
        const char* from;
        int out;
        const char* to;
        int in;
        std::vector<int> kinds;
        std::vector<Point> route;
    };
    // clang-format off
    const Wire wires[] = {
        {LayoutKind::Simple, "node7", 5, "control", 0, all, {{53, 107}}},
        {LayoutKind::Simple, "pcSrcMux", 3, "pc", 0, all, {{205, 144}, {205, 169}, {2, 169}, {2, 71}}},
        {LayoutKind::Simple, "control", 3, "dataMemory", 1, {1}, {{198, 111}}},
        {LayoutKind::Simple, "signExtend", 1, "node5", 2, {1, 2, 3, 4}, {{121, 42}}},
        {LayoutKind::Simple, "node11", 7, "registers", 3, {2, 4, 5, 6, 7, 8, 9}, {}},
        {LayoutKind::Pipelined, "exMem", 11, "pcSrcMux", 1, {4},
         {{194, 105}, {194, 162}, {70, 162}, {70, 143}, {48, 143}, {48, 153}}},
        {LayoutKind::Pipelined, "exMem", 9, "branchGate", 1, {4}, {{184, 67}, {184, 92}}},
        {LayoutKind::Pipelined, "exMem", 12, "branchGate", 0, all, {{184, 136}, {184, 95}}},
        {LayoutKind::Pipelined, "idEx", 17, "regDstMux", 2, {1, 3, 5, 6, 7, 8, 9}, {{169, 136}, {169, 50}, {134, 50}}},
        {LayoutKind::Forwarding, "forwarding", 5, "forwardAMux", 3, allButNop, {{154, 32}, {172, 32}, {172, 98}, {134, 98}}},
        {LayoutKind::Forwarding, "node15", 7, "idEx", 20, allButNop, {}},
        {LayoutKind::Forwarding, "node4", 4, "node5", 2, {1, 2, 3, 5, 6, 7, 8, 9}, {{184, 7}, {120, 7}}},
        {LayoutKind::Forwarding, "memWb", 8, "registers", 0, {1, 3, 5, 6, 7, 8, 9},
         {{240, 133}, {240, 171}, {68, 171}, {68, 98}, {79, 98}}},
    };
    // clang-format on
    for (const Wire& w : wires) {
        SCOPED_TRACE(std::string(w.from) + " -> " + w.to);
        Simulator sim;
        sim.SetLayout(w.kind);
        auto& out = static_cast<const OutputLink&>(portOf(sim, w.from, w.out));
        auto& in = static_cast<const InputLink&>(portOf(sim, w.to, w.in));
        ASSERT_TRUE(out.isOutput());
        ASSERT_FALSE(in.isOutput());
        ASSERT_EQ(out.targets().size(), 1u);
        EXPECT_EQ(out.targets()[0], &in);
        EXPECT_EQ(in.source(), &out);
        EXPECT_EQ(activeKinds(out), w.kinds);
        ASSERT_EQ(in.waypoints().size(), w.route.size());
        for (size_t i = 0; i < w.route.size(); ++i) {
            EXPECT_EQ(in.waypoints()[i].x, w.route[i].x);
            EXPECT_EQ(in.waypoints()[i].y, w.route[i].y);
        }
    }
}

TEST(SimLayout, ANopUsesOnlyTheWiresMarkedForEveryKind) {
    Simulator sim;
    sim.SetLayout(LayoutKind::Simple);
    // Wires 1, 2, 4, 12, 23, 24, 26, 28, 29, 30 and 38 of the single-cycle drawing.
    const std::vector<std::pair<const char*, int>> expected{{"pc", 1},         {"instructionMemory", 1},
                                                            {"control", 1},    {"pcAdder", 3},
                                                            {"branchGate", 2}, {"pcSrcMux", 3},
                                                            {"node1", 5},      {"node2", 5},
                                                            {"node2", 7},      {"node3", 5},
                                                            {"node7", 5}};
    std::vector<std::pair<const char*, int>> found;
    const Netlist& n = simpleNetlist();
    for (size_t c = 0; c < sim.components().size(); ++c) {
        const Component& comp = *sim.components()[c];
        for (int i = 0; i < comp.portCount(); ++i)
            if (const Link* p = comp.port(i); p && p->isOutput() && p->isActiveFor(int(Mnemonic::NOP)))
                found.emplace_back(n.components[c].instance, i);
    }
    ASSERT_EQ(found.size(), expected.size());
    for (const auto& [instance, port] : expected) {
        bool seen = false;
        for (const auto& f : found) seen = seen || (std::string(f.first) == instance && f.second == port);
        EXPECT_TRUE(seen) << instance << " " << port;
    }
}

TEST(SimLayout, PortSettingsMakeConstantsAndBitFields) {
    for (LayoutKind kind : {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding}) {
        SCOPED_TRACE(layoutName(kind));
        Simulator sim;
        sim.SetLayout(kind);
        auto& four = static_cast<const InputLink&>(portOf(sim, "pcAdder", 1));
        EXPECT_FALSE(four.isConnected());
        EXPECT_TRUE(four.isValid());
        EXPECT_EQ(four.value(), 4u);
        EXPECT_EQ(portOf(sim, "pcAdder", 2).value(), 2u);
        EXPECT_EQ(portOf(sim, "branchAdder", 2).value(), 2u);
        auto& function = static_cast<const InputLink&>(portOf(sim, "aluControl", 1));
        EXPECT_EQ(function.lowBit(), 0);
        EXPECT_EQ(function.bitCount(), 6);
        EXPECT_EQ(static_cast<const InputLink&>(portOf(sim, "signExtend", 0)).bitCount(), 16);
    }
    Simulator simple;
    simple.SetLayout(LayoutKind::Simple);
    EXPECT_EQ(static_cast<const InputLink&>(portOf(simple, "regDstMux", 0)).lowBit(), 16);
    EXPECT_EQ(static_cast<const InputLink&>(portOf(simple, "regDstMux", 1)).lowBit(), 11);
    EXPECT_EQ(portOf(simple, "control", 8).value(), 1u) << "RegDst starts at 1";

    Simulator forwarding;
    forwarding.SetLayout(LayoutKind::Forwarding);
    EXPECT_EQ(static_cast<const InputLink&>(portOf(forwarding, "idEx", 20)).lowBit(), 21);
    EXPECT_EQ(static_cast<const InputLink&>(portOf(forwarding, "control", 0)).lowBit(), 26);
    EXPECT_TRUE(portOf(forwarding, "node15", 7).isControl());
    EXPECT_FALSE(portOf(forwarding, "node15", 4).isControl());
}

TEST(SimLayout, ForwardedResultFansOutThroughTwoJunctions) {
    Simulator sim;
    sim.SetLayout(LayoutKind::Forwarding);
    auto sourceOf = [&](const char* instance, int in) {
        return static_cast<const InputLink&>(portOf(sim, instance, in)).source();
    };
    EXPECT_EQ(sourceOf("forwardAMux", 2)->owner(), &named(sim, "node5"));
    EXPECT_EQ(sourceOf("forwardBMux", 2)->owner(), &named(sim, "node5"));
    EXPECT_EQ(sourceOf("node5", 2)->owner(), &named(sim, "node4"));
    EXPECT_EQ(sourceOf("node4", 0), &portOf(sim, "exMem", 10));
    EXPECT_EQ(sourceOf("dataMemory", 2)->owner(), &named(sim, "node4"));
    EXPECT_EQ(sourceOf("memWb", 2)->owner(), &named(sim, "node4"));
}

TEST(SimLayout, BuilderRefusesRowsThatNameNothing) {
    const ComponentRow components[] = {
        {"pc", ComponentKind::PC, "PC", 6, 67, 5, 8, 0, PcLine::Fixed},
        {"node1", ComponentKind::Node, "", 16, 71, 2, 2, 0, PcLine::Fixed},
    };
    const PortSettingRow settings[] = {{"pc", 0, PortSetting::StoredValue, 3}};
    const WireRow good[] = {{"pc", 1, "node1", 0, Active::All, {{1, 2}}}};
    auto failure = [&](std::span<const PortSettingRow> s, std::span<const WireRow> w) -> std::string {
        try {
            buildNetlist({components, s, w}, LayoutKind::Simple);
        } catch (const std::logic_error& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_EQ(failure(settings, good), "");
    const WireRow misspelt[] = {{"pc", 1, "nod1", 0, Active::All, {}}};
    const WireRow wrongDirection[] = {{"pc", 0, "node1", 0, Active::All, {}}};
    const WireRow missingPort[] = {{"pc", 1, "node1", 9, Active::All, {}}};
    const PortSettingRow badSetting[] = {{"pcc", 0, PortSetting::StoredValue, 0}};
    EXPECT_NE(failure(settings, misspelt).find("nod1"), std::string::npos);
    EXPECT_NE(failure(settings, wrongDirection).find("output port 0"), std::string::npos);
    EXPECT_NE(failure(settings, missingPort).find("input port 9"), std::string::npos);
    EXPECT_NE(failure(badSetting, good).find("pcc"), std::string::npos);
}
