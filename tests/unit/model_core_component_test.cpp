// The component base: port look-ups, connections, activity, pop-up text and the report line (ids: sim_session_test).
#include <gtest/gtest.h>

#include "Reports.h"
#include "clock_ops.h"
#include "model/ALU.h"
#include "model/Mux.h"
#include "model/Node.h"
#include "model/SignExtend.h"
#include "model_core_fixtures.h"

namespace {

// Output is the last index, 3, so Output + 1 is the first one that names no port. Each setter is
// called with it and must return quietly, neither crashing nor growing the port list.
TEST(ComponentPorts, IndexAtOrPastTheCountNamesNoPort) {
    Mux mux(0, 0, 4, 10, "mux", false);
    ASSERT_EQ(mux.portCount(), 4);
    constexpr int PastTheCount = Mux::Output + 1;
    EXPECT_EQ(mux.port(PastTheCount), nullptr);
    EXPECT_EQ(mux.port(-1), nullptr);
    mux.setPortValue(PastTheCount, 9);
    mux.setDefaultValid(PastTheCount, true);
    mux.setBitRange(PastTheCount, 1, 1);
    mux.setActiveFor(PastTheCount, 20, true);
    mux.addWaypoint(PastTheCount, 1, 1);
    mux.setPortControl(PastTheCount, true);
    EXPECT_EQ(mux.portCount(), 4) << "out-of-range operations create nothing";
}

// Probe has ports 0 to 2, so index 7 names nothing. The three refused calls must leave both ends
// untouched, since a half-made connection would show on one of the ports checked. The valid call
// at the end proves that the earlier refusals did not spoil the ports.
TEST(ComponentPorts, ConnectOnlyJoinsAnOutputToAnInput) {
    Probe a(true), b(true);
    a.connect(Probe::In, b, Probe::In);      // from an input
    a.connect(Probe::Out, b, Probe::Spare);  // onto an output
    a.connect(Probe::Out, b, 7);             // onto no port
    EXPECT_FALSE(a.port(Probe::Out)->isConnected());
    EXPECT_FALSE(b.port(Probe::In)->isConnected());
    EXPECT_FALSE(b.port(Probe::Spare)->isConnected());
    a.connect(Probe::Out, b, Probe::In);
    EXPECT_TRUE(b.port(Probe::In)->isConnected());
}

// Waypoints are appended, so the order of the calls is the order of the points along the wire.
// Fractions survive: 3.5 is stored as given, not truncated as anchors are.
TEST(ComponentPorts, WaypointsGoOnTheNamedPort) {
    Mux mux(0, 0, 4, 10, "mux", false);
    mux.addWaypoint(Mux::Input1, 3.5, 7);
    mux.addWaypoint(Mux::Input1, 4, 8);
    ASSERT_EQ(mux.port(Mux::Input1)->waypoints().size(), 2u);
    EXPECT_EQ(mux.port(Mux::Input1)->waypoints()[0].x, 3.5);
    EXPECT_EQ(mux.port(Mux::Input1)->waypoints()[1].y, 8);
}

// With no inputs there is nothing that could be invalid, so the check succeeds. That is what lets
// a source activate by itself when it is evaluated.
TEST(ComponentValidity, WithoutInputsIsValidAndEveryInputCounts) {
    Probe outputsOnly;
    EXPECT_TRUE(clockops::inputsValid(outputsOnly));
    Probe withInput(true);
    EXPECT_FALSE(clockops::inputsValid(withInput));
    withInput.setDefaultValid(Probe::In, true);
    EXPECT_TRUE(clockops::inputsValid(withInput));
}

// Activity has two stages: a pending flag and the visible one that the commit copies it to. The
// fade follows its own path: latching while active lowers 1.0 to 0.7, setting pending to true
// leaves it there, and setting pending to false restores 1.0 at once, although the component stays
// visibly active until the next commit.
TEST(ComponentActivity, PendingCommitAndFade) {
    Probe p;
    p.setPendingActive(true);
    EXPECT_FALSE(p.isActive()) << "not visible before the commit";
    p.commitActivity();
    EXPECT_TRUE(p.isActive());
    clockops::latchInputs(p);  // dims what is active
    p.setPendingActive(true);
    EXPECT_FLOAT_EQ(p.fade(), 0.7f) << "activating keeps the fade";
    p.setPendingActive(false);
    EXPECT_FLOAT_EQ(p.fade(), 1.0f);
    EXPECT_TRUE(p.isActive());
    p.commitActivity();
    EXPECT_FALSE(p.isActive());
}

// The source is never activated, yet its 77 arrives: latching copies the driver's value whether or
// not the input is valid. Dimming looks at the visible activity, so the first latch leaves the
// fade at 1.0 and the one after makeActive lowers it to 0.7.
TEST(ComponentActivity, LatchDimsAnActiveComponentAndPullsInputs) {
    Probe source, sink(true);
    source.connect(Probe::Out, sink, Probe::In);
    source.setPortValue(Probe::Out, 77);
    latchAndCommit(sink);
    EXPECT_EQ(sink.port(Probe::In)->value(), 77u);
    EXPECT_FLOAT_EQ(sink.fade(), 1.0f) << "inactive components keep full brightness";
    sink.makeActive();
    clockops::latchInputs(sink);
    EXPECT_FLOAT_EQ(sink.fade(), 0.7f);
}

// One source output drives two inputs of the same mux, and Input2 counts as valid only through its
// default. The second mux differs in that default alone and must stay inactive, even though its
// selector is 0 and Input2 would not be used.
TEST(ComponentActivity, ActivatesOnlyWhenEveryInputIsValid) {
    Probe source;
    Mux mux(0, 0, 4, 10, "mux", false);
    source.connect(Probe::Out, mux, Mux::Input1);
    source.connect(Probe::Out, mux, Mux::Control);
    mux.setDefaultValid(Mux::Input2, true);
    // The source must be active before the mux is evaluated, because validity is read at that
    // moment.
    source.makeActive();
    clockops::evaluate(mux);
    mux.commitActivity();
    EXPECT_TRUE(mux.isActive());

    Mux missing(0, 0, 4, 10, "mux", false);
    source.connect(Probe::Out, missing, Mux::Input1);
    source.connect(Probe::Out, missing, Mux::Control);  // Input2 unconnected and not valid by default
    clockops::evaluate(missing);
    missing.commitActivity();
    EXPECT_FALSE(missing.isActive());
}

// The order is by direction, not by index: Probe's input has index 2 but comes before outputs 0
// and 1. An unnamed port shows its index, hence "1: 8". For the ALU, 0xFFFFFFFF prints as -1, and
// 5 + 0xFFFFFFFF wraps to 4.
TEST(ComponentDescribe, ListsInputsThenOutputsWithIndexForUnnamedPorts) {
    ALU alu(0, 0, 10, 20, "ALU", false);
    alu.setPortValue(ALU::Input1, 5);
    alu.setPortValue(ALU::Input2, 0xFFFFFFFFull);
    alu.setPortValue(ALU::Control, 2);
    clockops::evaluate(alu);
    EXPECT_EQ(alu.describe(NumberFormat::Decimal), "Input1: 5\nInput2: -1\nControl: 2\nResult: 4\nZero: 0");

    Probe probe(true);  // output 0 "Out", unnamed output 1, input 2 "In"
    probe.setPortValue(Probe::Out, 3);
    probe.setPortValue(Probe::Spare, 8);
    probe.setPortValue(Probe::In, 4);
    EXPECT_EQ(probe.describe(NumberFormat::Decimal), "\nIn: 4\nOut: 3\n1: 8");
}

// 0xFFFC read as 16 bits is 65532 - 65536 = -4, and its extension 0xFFFFFFFC is -4 in 32 bits, so
// both lines agree although the stored values differ. The 16 and 32 are the port names. Binary
// text has no leading zeros.
TEST(ComponentDescribe, SignedSixteenBitPortsAndNumberFormat) {
    SignExtend ext(0, 0, 6, 10, "ext");
    ext.setPortValue(SignExtend::Input, 0xFFFC);
    clockops::evaluate(ext);
    EXPECT_EQ(ext.describe(NumberFormat::Decimal), "16: -4\n32: -4");
    ext.setPortValue(SignExtend::Input, 5);
    clockops::evaluate(ext);
    EXPECT_EQ(ext.describe(NumberFormat::Binary), "16: 101\n32: 101");
}

// The first report comes before a sink is attached: it leaves no text but still raises the count
// to 1. The second reaches the sink, so the text holds one line while the count is 2.
TEST(ComponentReport, GivesTheSinkOneLineWithTheIdAndPrintsNothing) {
    Probe p;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    p.reportInvalidInput(InvalidInputException());
    unittest::Reports reports;
    p.setDiagnostics(&reports.sink);
    p.reportInvalidInput(InvalidInputException());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(reports.text, "Invalid Input: ComponentID: " + std::to_string(p.id) + "\n") << "none before the sink";
    EXPECT_EQ(p.invalidReportCount(), 2u) << "counted with or without a sink";
}

// Sizes are cut, not rounded, so 5.9 gives 5 and 8.99 gives 8. The table also holds a pipeline
// register colour, to show that a component of kind Other takes the ComponentBody entry.
TEST(ComponentColour, BodyFromTheTableAndBoxSizesTruncated) {
    Probe p(false, false, false, 0, 0, 5.9, 8.99);
    EXPECT_EQ(p.boxWidth(), 5);
    EXPECT_EQ(p.boxHeight(), 8);
    EXPECT_FALSE(p.colour().set) << "colours come from whoever draws, not from the settings file";
    ColourTable table;
    table.set(ColourKey::ComponentBody, Rgba{10, 20, 30, 255});
    table.set(ColourKey::PipelineRegisterBody, Rgba{200, 200, 200, 255});
    p.applyColour(table);
    EXPECT_EQ(p.colour(), table[ColourKey::ComponentBody]);
}

}  // namespace

namespace {

// One pass as the simulator runs it: evaluate all, latch all, commit all.
void pass(std::initializer_list<Component*> parts) {
    // All parts evaluate before any of them latches, so each one computes from the inputs of the
    // previous pass. Merging the loops would make the result depend on the order of the list.
    for (Component* c : parts) clockops::evaluate(*c);
    // Latching precedes the commit, so a part that becomes active in this pass is not dimmed until
    // the next one.
    for (Component* c : parts) clockops::latchInputs(*c);
    for (Component* c : parts) c->commitActivity();
}

// The value 100 moves one component per pass. In pass 1 the adder computes 0 + 4 = 4 and then
// latches 100; in pass 2 it computes 100 + 4 = 104 while the mux passes on the 4 it latched
// before; in pass 3 the mux shows 104. Activity moves the same way, and the junction costs no pass
// because it is read through.
TEST(ComponentPass, ValuesAndActivityCrossOneComponentPerPassAndJunctionsAddNoDelay) {
    Probe pc;
    Node node(10, 10, 2, 2, "");
    ALU adder(20, 0, 10, 20, "Add", true);
    Mux mux(40, 0, 4, 10, "mux", true);
    pc.connect(Probe::Out, node, Node::InLeft);
    node.connect(Node::OutRight, adder, ALU::Input1);
    // The unconnected inputs act as constants: they are valid by default and no latch overwrites
    // them, so the adder adds 4 with operation 2 in every pass.
    adder.setDefaultValid(ALU::Input2, true);
    adder.setPortValue(ALU::Input2, 4);
    adder.setDefaultValid(ALU::Control, true);
    adder.setPortValue(ALU::Control, 2);
    adder.connect(ALU::Result, mux, Mux::Input1);
    // Input2 is never selected, as Control stays 0, but Mux needs all its inputs valid before it
    // activates.
    mux.setDefaultValid(Mux::Input2, true);
    mux.setDefaultValid(Mux::Control, true);
    // The source has no inputs, so each evaluation finds it valid and it stays active after this
    // single call.
    pc.makeActive();
    pc.setPortValue(Probe::Out, 100);

    pass({&pc, &node, &adder, &mux});
    EXPECT_EQ(adder.port(ALU::Input1)->value(), 100u) << "latched through the junction in the same pass";
    EXPECT_EQ(adder.port(ALU::Result)->value(), 4u) << "the adder computed from the old input";
    EXPECT_TRUE(adder.isActive());
    EXPECT_FALSE(mux.isActive()) << "its input was not yet valid when it evaluated";

    pass({&pc, &node, &adder, &mux});
    EXPECT_EQ(adder.port(ALU::Result)->value(), 104u);
    EXPECT_TRUE(mux.isActive());
    EXPECT_EQ(mux.port(Mux::Output)->value(), 4u) << "the mux computed from the adder's first result";
    EXPECT_FLOAT_EQ(adder.fade(), 0.7f) << "latched while active";

    pass({&pc, &node, &adder, &mux});
    EXPECT_EQ(mux.port(Mux::Output)->value(), 104u);
}

}  // namespace
