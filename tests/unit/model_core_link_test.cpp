// Ports and wires: validity, bit fields, activity keys, anchors, hit boxes and junctions.
#include <gtest/gtest.h>

#include "clock_ops.h"
#include "model/Mux.h"
#include "model/Node.h"
#include "model_core_fixtures.h"

namespace {

// Gives access to members of InputLink. The cast is unchecked, so the index must name an existing
// input port of the component; port() returns null for an index out of range.
InputLink& input(Component& c, int index) { return static_cast<InputLink&>(*c.port(index)); }
// The same for outputs, with the same duty on the caller to pass an index that names an output.
OutputLink& output(Component& c, int index) { return static_cast<OutputLink&>(*c.port(index)); }

// This is how fixed operands are built: an input without a wire is invalid until its default says
// otherwise, and a latch has no source to copy from, so the value set by hand lasts.
TEST(LinkValidity, UnconnectedInputFollowsDefaultValidAndKeepsItsConstant) {
    Mux mux(0, 0, 4, 10, "mux", false);
    EXPECT_FALSE(mux.port(Mux::Input2)->isValid());
    mux.setDefaultValid(Mux::Input2, true);
    mux.setPortValue(Mux::Input2, 4);
    EXPECT_TRUE(mux.port(Mux::Input2)->isValid());
    clockops::latchInputs(mux);  // nothing to pull: the constant stays
    EXPECT_EQ(mux.port(Mux::Input2)->value(), 4u);
}

// Nothing is evaluated or committed in this test. Making the source active is enough for both
// junctions and the mux input to follow, because a junction works out its activity and value from
// its driver each time it is read.
TEST(LinkValidity, FollowsTheDriverThroughAChainOfJunctions) {
    Probe source;
    Node first(10, 10, 2, 2, ""), second(20, 10, 2, 2, "");
    Mux mux(30, 0, 4, 10, "mux", false);
    source.connect(Probe::Out, first, Node::InLeft);
    first.connect(Node::OutRight, second, Node::InLeft);
    second.connect(Node::OutRight, mux, Mux::Input1);

    EXPECT_FALSE(mux.port(Mux::Input1)->isValid()) << "inactive driver";
    source.makeActive();
    EXPECT_TRUE(mux.port(Mux::Input1)->isValid());
    EXPECT_TRUE(second.isActive());

    source.setPortValue(Probe::Out, 0x1234);
    EXPECT_EQ(second.port(Node::OutRight)->value(), 0x1234u) << "junctions pass the value through without delay";
    clockops::latchInputs(second);
    // The stored value stays 0 although value() gives 0x1234, since a junction's input is never
    // copied into. The mux input is an ordinary one and shows the new value only after its latch.
    EXPECT_EQ(second.port(Node::InLeft)->storedValue(), 0u) << "junctions never latch";
    clockops::latchInputs(mux);
    EXPECT_EQ(mux.port(Mux::Input1)->value(), 0x1234u);
}

// stored is what gets latched, expected is what the port presents once the field of bitCount bits
// starting at lowBit has been cut out.
struct BitFieldCase {
    uint64_t stored;
    int lowBit, bitCount;
    uint64_t expected;
    const char* why;
};

class LinkBitField : public ::testing::TestWithParam<BitFieldCase> {};

// The field is applied when the value is read, not when it is stored, so changing the range later
// would still find all the bits.
TEST_P(LinkBitField, PresentsTheSelectedBits) {
    const BitFieldCase& c = GetParam();
    Probe p(true);
    p.setBitRange(Probe::In, c.lowBit, c.bitCount);
    p.setPortValue(Probe::In, c.stored);
    EXPECT_EQ(p.port(Probe::In)->value(), c.expected) << c.why;
    EXPECT_EQ(p.port(Probe::In)->storedValue(), c.stored) << "the whole value stays latched";
}

// In the second row 0x0143FFFF >> 21 is 10, and the ones below bit 21 must not show. Widths of 0
// and 64 and a start at bit 64 are the edges: C++ leaves a 64-bit shift by 64 undefined, so the
// port has to handle these without such a shift.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkBitField,
    ::testing::Values(BitFieldCase{(35ull << 26) | 0x3ABCDEF, 26, 6, 35, "opcode of lw with noise below"},
                      BitFieldCase{0x0143FFFFull, 21, 5, 10, "rs field"},
                      BitFieldCase{0xFFFFFFFFFFull, 0, 32, 0xFFFFFFFF, "default field drops the upper 32 bits"},
                      BitFieldCase{0x123456789Aull, 0, 64, 0x123456789A, "a 64-bit field is the whole value"},
                      BitFieldCase{~0ull, 64, 5, 0, "a field past the top reads 0 instead of shifting by 64"},
                      BitFieldCase{~0ull, 3, 0, 0, "an empty field reads 0"}));

// Only inputs have a bit field. If the call took effect here, the output would read (0xABCDEF >>
// 8) & 0xF = 0xD.
TEST(LinkBitField, OutputsIgnoreSetBitRange) {
    Probe p;
    p.setPortValue(Probe::Out, 0xABCDEF);
    p.setBitRange(Probe::Out, 8, 4);
    EXPECT_EQ(p.port(Probe::Out)->value(), 0xABCDEFu);
}

// One call of setActiveFor and the full set of kinds that must read true afterwards. key may be a
// plain kind or a group key.
struct ActiveCase {
    int key;
    bool flag;
    std::array<bool, MnemonicCount> expected;  // kinds 0..10
    const char* why;
};

class LinkActiveFor : public ::testing::TestWithParam<ActiveCase> {};

// The probe is new for each row, so every kind starts out false and a true can only come from this
// one call.
TEST_P(LinkActiveFor, SetsTheRightKinds) {
    const ActiveCase& c = GetParam();
    Probe p;
    p.setActiveFor(Probe::Out, c.key, c.flag);
    for (int kind = 0; kind < MnemonicCount; ++kind) {
        EXPECT_EQ(p.port(Probe::Out)->isActiveFor(kind), c.expected[size_t(kind)]) << c.why << ", kind " << kind;
    }
}

// The group keys 17 and 20 are given false on purpose, yet they set kinds 5 to 9 and 1 to 9. A
// plain key obeys the flag. Key 15 lies above the last kind, 10, and is no group, so all kinds
// stay false.
INSTANTIATE_TEST_SUITE_P(
    Keys, LinkActiveFor,
    ::testing::Values(
        ActiveCase{17, false, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0}, "17 means every R-type kind, flag ignored"},
        ActiveCase{20, false, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, "20 means everything but nop, flag ignored"},
        ActiveCase{3, true, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, "a plain kind"},
        ActiveCase{10, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "nop itself"},
        ActiveCase{15, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "an unknown key sets no real kind"}));

// 17 and 20 have a meaning only when setting. When reading they are kinds out of range, and give
// false like -1 or 1000.
TEST(LinkActiveFor, UnsetAndOutOfRangeKindsReadFalse) {
    Probe p;
    for (int kind : {0, 5, 10, 11, 15, 17, 20, -1, 1000}) EXPECT_FALSE(p.port(Probe::Out)->isActiveFor(kind)) << kind;
    p.setActiveFor(Probe::Out, 5, true);
    p.setActiveFor(Probe::Out, 5, false);
    EXPECT_FALSE(p.port(Probe::Out)->isActiveFor(5)) << "a plain key can clear again";
}

// Targets are ports, not components, so mux a is listed twice, once for Input2 and once for
// Control. The addresses are compared to prove that both ends of each wire refer to the very same
// link objects.
TEST(LinkConnection, OutputListsTargetsInConnectionOrder) {
    Probe source;
    Mux a(10, 0, 4, 10, "a", false), b(20, 0, 4, 10, "b", false);
    source.connect(Probe::Out, a, Mux::Input2);
    source.connect(Probe::Out, b, Mux::Input1);
    source.connect(Probe::Out, a, Mux::Control);
    const auto& targets = output(source, 0).targets();
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0], &input(a, Mux::Input2));
    EXPECT_EQ(targets[1], &input(b, Mux::Input1));
    EXPECT_EQ(targets[2], &input(a, Mux::Control));
    for (const InputLink* t : targets) {
        EXPECT_EQ(t->source(), &output(source, 0));
        EXPECT_TRUE(t->isConnected());
    }
    EXPECT_TRUE(source.port(Probe::Out)->isConnected());
    EXPECT_FALSE(source.port(Probe::Spare)->isConnected());
}

TEST(LinkAnchor, TruncatesTowardZero) {
    Probe p(true, false, false, 10.7, 20.9, 5.9, 8.2);  // box 5 x 8 at (10, 20)
    EXPECT_EQ(p.port(Probe::Out)->anchorX(), 15);       // 1 * 5 + 10
    EXPECT_EQ(p.port(Probe::Out)->anchorY(), 24);       // trunc(0.5 * 8 + 20)
    EXPECT_EQ(p.port(Probe::Spare)->anchorY(), 21);     // trunc(0.2 * 8 + 20) = trunc(21.6)
    EXPECT_EQ(p.port(Probe::In)->anchorX(), 10);

    Probe negative(false, false, false, -3.7, -2.2, 3, 4);  // trunc(-3.7) = -3, not -4
    EXPECT_EQ(negative.port(Probe::Out)->anchorX(), 0);     // 3 - 3
    EXPECT_EQ(negative.port(Probe::Spare)->anchorY(), -1);  // trunc(0.8 - 2) = trunc(-1.2) = -1, not -2
}

// A junction's box has size 0, so the fraction of each port is multiplied by 0 and just the
// truncated corner remains: 40.6 gives 40 and 33.9 gives 33.
TEST(LinkAnchor, EveryJunctionPortSitsOnTheJunctionPoint) {
    Node node(40.6, 33.9, 2, 2, "");
    for (int i = 0; i < node.portCount(); ++i) {
        EXPECT_EQ(node.port(i)->anchorX(), 40) << i;
        EXPECT_EQ(node.port(i)->anchorY(), 33) << i;
    }
}

// The bounds of one port's hit area. top is larger than bottom, so y grows upward here.
struct HitCase {
    PortSide side;
    bool output;
    int top, bottom, left, right;
};

class LinkHitBox : public ::testing::TestWithParam<HitCase> {};

// A port anchored at (50, 30) on a box at (50, 30) of size 0 x 0 (a junction).
TEST_P(LinkHitBox, BoundsAndStrictness) {
    const HitCase& c = GetParam();
    Node node(50, 30, 2, 2, "");
    Link* port = nullptr;
    // Finds the port by side and direction, so the test does not depend on the order of the
    // junction's ports. If none matched, the fatal check after the loop would stop before the null
    // pointer is used.
    for (int i = 0; i < node.portCount(); ++i) {
        if (node.port(i)->side() == c.side && node.port(i)->isOutput() == c.output) port = node.port(i);
    }
    ASSERT_NE(port, nullptr);
    // hitBound takes 0 for top, 1 for bottom, 2 for left and 3 for right.
    EXPECT_EQ(port->hitBound(0), c.top);
    EXPECT_EQ(port->hitBound(1), c.bottom);
    EXPECT_EQ(port->hitBound(2), c.left);
    EXPECT_EQ(port->hitBound(3), c.right);
    // Two opposite corners one unit inside must hit, while a point exactly on any of the four
    // edges must not.
    EXPECT_TRUE(port->hits(c.left + 1, c.bottom + 1));
    EXPECT_TRUE(port->hits(c.right - 1, c.top - 1));
    EXPECT_FALSE(port->hits(c.left, c.bottom + 1)) << "edges do not hit";
    EXPECT_FALSE(port->hits(c.right, c.bottom + 1));
    EXPECT_FALSE(port->hits(c.left + 1, c.bottom));
    EXPECT_FALSE(port->hits(c.left + 1, c.top));
}

// The anchor is (50, 30) and the area reaches outward from it on the port's side. An input's area
// is 4 by 4: on the left it spans x 46 to 50 and y 28 to 32. An output's is 4 wide but 2 high: on
// the left y runs from 29 to 31, on the top from 30 to 32.
INSTANTIATE_TEST_SUITE_P(
    Sides, LinkHitBox,
    ::testing::Values(HitCase{PortSide::Left, false, 32, 28, 46, 50}, HitCase{PortSide::Right, false, 32, 28, 50, 54},
                      HitCase{PortSide::Top, false, 34, 30, 48, 52}, HitCase{PortSide::Bottom, false, 30, 26, 48, 52},
                      HitCase{PortSide::Left, true, 31, 29, 46, 50}, HitCase{PortSide::Right, true, 31, 29, 50, 54},
                      HitCase{PortSide::Top, true, 32, 30, 48, 52}, HitCase{PortSide::Bottom, true, 30, 28, 48, 52}));

// The mark changes the text, not the value: 0xFFFF reads as 65535 in the default 32-bit form and
// as 65535 - 65536 = -1 once the port is marked. Spare is never marked and still prints 0xFFFFFFFF
// as -1, so the default form is signed too.
TEST(LinkText, ValueTextUsesTheNumberFormatAndWidth) {
    Probe p;
    p.setPortValue(Probe::Out, 0xFFFF);
    EXPECT_EQ(p.port(Probe::Out)->valueText(NumberFormat::Decimal), "65535");
    p.markSigned16(Probe::Out);
    EXPECT_EQ(p.port(Probe::Out)->valueText(NumberFormat::Decimal), "-1");
    p.setPortValue(Probe::Spare, 0xFFFFFFFFull);
    EXPECT_EQ(p.port(Probe::Spare)->valueText(NumberFormat::Decimal), "-1");
    p.setPortValue(Probe::Spare, 5);
    EXPECT_EQ(p.port(Probe::Spare)->valueText(NumberFormat::Binary), "101");
}

// Everything a junction says about itself comes from its driver, so without one each answer falls
// back to false or 0. The 2 by 2 size passed in is ignored.
TEST(Junction, WithoutADriverIsInactiveZeroAndNeitherControlNorPcPath) {
    Node node(0, 0, 2, 2, "");
    EXPECT_FALSE(node.isActive());
    EXPECT_EQ(node.passThroughValue(), 0u);
    EXPECT_EQ(node.port(Node::OutLeft)->value(), 0u);
    EXPECT_FALSE(node.isControl());
    EXPECT_FALSE(node.isPcPath());
    EXPECT_FALSE(node.sourceActiveFor(5));
    EXPECT_EQ(node.boxWidth(), 0);
    EXPECT_EQ(node.boxHeight(), 0);
}

// The junction takes its kind from one input, not from a mix of all. InRight is connected first,
// but InTop has the lower index, so from then on the node is a control line and no longer a PC
// path, although the first wire is still there.
TEST(Junction, DrivenByTheFirstConnectedInputInIndexOrder) {
    Probe control(false, true, false), pcPath(false, false, true);
    Node node(0, 0, 2, 2, "");
    pcPath.connect(Probe::Out, node, Node::InRight);
    EXPECT_TRUE(node.isPcPath());
    control.connect(Probe::Out, node, Node::InTop);  // a lower index takes over
    EXPECT_TRUE(node.isControl());
    EXPECT_FALSE(node.isPcPath());
    control.setActiveFor(Probe::Out, 4, true);
    EXPECT_TRUE(node.sourceActiveFor(4));
    EXPECT_FALSE(node.sourceActiveFor(5));
}

// Following the driver leads back to the junction itself. A loop counts as active, unlike a
// junction with no wire at all, but its value is 0 because no real source is ever reached.
TEST(Junction, FedByItsOwnOutputIsActive) {
    Node node(0, 0, 2, 2, "");
    node.connect(Node::OutLeft, node, Node::InLeft);
    EXPECT_TRUE(node.isActive());
    EXPECT_EQ(node.passThroughValue(), 0u) << "a loop has no value to pass and must not recurse";
    EXPECT_FALSE(node.isControl());
}

// The same rule across two junctions: the search for a driver goes from a to b and back to a, and
// must notice this. It then answers active and valid, with value 0 and no PC path flag.
TEST(Junction, ALoopOfJunctionsEndsInsteadOfRecursingForever) {
    Node a(0, 0, 2, 2, ""), b(10, 0, 2, 2, "");
    a.connect(Node::OutRight, b, Node::InLeft);
    b.connect(Node::OutLeft, a, Node::InRight);
    EXPECT_TRUE(a.isActive());
    EXPECT_EQ(b.port(Node::OutRight)->value(), 0u);
    EXPECT_FALSE(a.isPcPath());
    EXPECT_TRUE(b.port(Node::OutRight)->isValid());
}

}  // namespace

namespace {

// A control source feeding a junction whose targets are given by the caller.
struct DotGraph {
    // The constructor flags are withInput, isControl and isPcPath, so the two control units are
    // control parts that also have an input to connect to.
    Probe control{false, true, false};
    Probe data{true};
    Probe dataToo{true};
    Probe controlUnit{true, true, false};
    Probe controlUnitToo{true, true, false};
    Node node{10, 10, 2, 2, ""};
    // Only the incoming wire is made here. Each test adds the outgoing ones, since the targets are
    // what decides whether the dot is drawn.
    DotGraph() { control.connect(Probe::Out, node, Node::InLeft); }
};

// With nothing hidden the number of branches does not matter: even a dot with one target, or with
// no wires at all, is drawn.
TEST(JunctionDot, AlwaysDrawnWhenBothLineKindsAreShown) {
    DotGraph g;
    g.node.connect(Node::OutRight, g.data, Probe::In);  // a single target
    EXPECT_TRUE(g.node.dotVisible(true, true));
    Node lonely(0, 0, 2, 2, "");
    EXPECT_TRUE(lonely.dotVisible(true, true));
}

// The first argument tells whether control lines are shown. When they are hidden, a dot needs a
// visible source and at least two visible targets, or it would mark a fork where just one line can
// be seen.
TEST(JunctionDot, HiddenControlLinesHideADotThatFeedsOnlyControlUnits) {
    DotGraph g;
    g.node.connect(Node::OutRight, g.controlUnit, Probe::In);
    g.node.connect(Node::OutBottom, g.controlUnitToo, Probe::In);
    EXPECT_FALSE(g.node.dotVisible(false, true)) << "its source is a control unit";

    Probe source;
    // This junction has a plain source, so only its targets decide. The control unit does not
    // count; data alone is one visible target, and dataToo makes it two. Marking OutTop as control
    // hides dataToo again and brings the count back to one. With control lines shown, the dot
    // returns.
    Node fork(20, 20, 2, 2, "");
    source.connect(Probe::Out, fork, Node::InLeft);
    fork.connect(Node::OutRight, g.controlUnit, Probe::In);
    fork.connect(Node::OutBottom, g.data, Probe::In);
    EXPECT_FALSE(fork.dotVisible(false, true)) << "one visible target is not a fork";
    fork.connect(Node::OutTop, g.dataToo, Probe::In);
    EXPECT_TRUE(fork.dotVisible(false, true));
    fork.setPortControl(Node::OutTop, true);  // a hidden output port hides its targets
    EXPECT_FALSE(fork.dotVisible(false, true));
    EXPECT_TRUE(fork.dotVisible(true, false));
}

}  // namespace

namespace {

// Walking back from b's output leads through a to the Spare port of the source, and that very port
// is returned. An output that belongs to no junction is its own driver. A loose junction and a
// loop both give null, so callers must check the result, even though a loop reports itself as
// active.
TEST(JunctionResolve, FindsTheRealDriverBehindAChain) {
    Probe source;
    Node a(0, 0, 2, 2, ""), b(10, 0, 2, 2, ""), loose(20, 0, 2, 2, "");
    source.connect(Probe::Spare, a, 2);
    a.connect(Node::OutTop, b, Node::InTop);
    // The cast is needed because port() returns the common Link type, while the search starts from
    // an output.
    EXPECT_EQ(resolveJunctions(static_cast<const OutputLink*>(b.port(Node::OutRight))), source.port(Probe::Spare));
    EXPECT_EQ(resolveJunctions(static_cast<const OutputLink*>(source.port(Probe::Out))), source.port(Probe::Out));
    EXPECT_EQ(resolveJunctions(static_cast<const OutputLink*>(loose.port(Node::OutLeft))), nullptr);
    Node x(0, 0, 2, 2, ""), y(10, 0, 2, 2, "");
    x.connect(Node::OutRight, y, Node::InLeft);
    y.connect(Node::OutLeft, x, Node::InLeft);
    EXPECT_EQ(resolveJunctions(static_cast<const OutputLink*>(x.port(Node::OutRight))), nullptr)
        << "a loop has no driver";
}

}  // namespace
