// Colour table, stage colours, the wire colour rule and the bold rule on small hand-built graphs.
#include <gtest/gtest.h>

#include <algorithm>

#include "clock_ops.h"
#include "model/ALU.h"
#include "model/MainControl.h"
#include "model/Mux.h"
#include "model/Node.h"
#include "model/WireRules.h"
#include "model_core_fixtures.h"
#include "sim/layouts/Netlist.h"
#include "view/ViewState.h"

namespace {

// Each test draws with a view state of its own: colours from the settings, no highlight, no bold.
class DrawingState : public ::testing::Test {
protected:
    DrawingState() : view(ViewState::FromSettings(Settings(Settings::FileName))) {
        view.options.boldDataLines = false;
        view.options.highlightSingleInstruction = false;
    }

    ViewState view;
    // The list gives the slot of stages 0 to 4 as at rotation 0, and the colour is Stage1 plus the
    // slot: stage 1 has slot 4 and so Stage5, stage 2 has slot 3 and so Stage4, stage 3 has slot 2
    // and so Stage3. The expected keys in the wire tests below rest on this order. The -1 means
    // that no instruction is chosen for the highlight.
    StageRing ring{{0, 4, 3, 2, 1}, -1};
    // lw in IF, add in ID, sw in EX, beq in MEM, nop in WB.
    const StageKinds kinds{Mnemonic::LW, Mnemonic::ADD, Mnemonic::SW, Mnemonic::BEQ, Mnemonic::NOP};
};

TEST(ColourTableEntries, StoresSettingsColoursAsFractionsWithFullAlpha) {
    ColourTable table;
    // The alpha of 10 is there to be dropped: the entry must come out with alpha 1.0, and asRgb
    // must give 255 rather than 10.
    table.set(ColourKey::Stage3, Rgba{12, 200, 255, 10});
    const Colour& c = table[ColourKey::Stage3];
    EXPECT_TRUE(c.set);
    EXPECT_FLOAT_EQ(c.g, 200 / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_EQ(table.asRgb(ColourKey::Stage3), (Rgba{12, 200, 255, 255}));
    // Channels are kept as v / 255 in floating point, so the way back has to round. Cutting off
    // the fraction would lose one whenever the product lands just below v. The values are the two
    // ends, their neighbours and the middle pair.
    for (int v : {0, 1, 127, 128, 254, 255}) {
        table.set(ColourKey::Text, Rgba{uint8_t(v), 0, 0, 255});
        EXPECT_EQ(table.asRgb(ColourKey::Text).r, v) << "8-bit values survive the round trip";
    }
    // The cast makes a key just past the last entry. Writing it must change nothing, and reading
    // it, like reading key 0, must still give an entry that is not set.
    table.set(ColourKey(13), Rgba{1, 2, 3, 255});
    EXPECT_FALSE(table[ColourKey(13)].set) << "keys outside 1..12 are ignored";
    EXPECT_FALSE(table[ColourKey(0)].set);
}

TEST(ColourTableEntries, LoadsTheSettingsAndLerpsEveryChannel) {
    const Settings settings(Settings::FileName);
    const ColourTable table = ColourTable::FromSettings(settings);
    for (int k = 1; k <= 12; ++k) {
        const Rgba s = settings.GetColour(k);
        EXPECT_EQ(table.asRgb(ColourKey(k)), (Rgba{s.r, s.g, s.b, 255})) << "entry " << k;
    }
    // At a quarter of the way red goes from 0 to 0.25, green from 1 down to 0.75, blue stays at
    // 0.5 and alpha reaches 0.25, so a skipped or swapped channel shows. Both ends are marked as
    // not set, yet the blend must count as set.
    const Colour mid = colourLerp(Colour{0, 1, 0.5f, 0, false}, Colour{1, 0, 0.5f, 1, false}, 0.25f);
    EXPECT_FLOAT_EQ(mid.r, 0.25f);
    EXPECT_FLOAT_EQ(mid.g, 0.75f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.25f);
    EXPECT_TRUE(mid.set);
}

// Known WCAG values: the extremes, and mid grey #777777 just under the 4.5 line on white.
TEST(ReadableText, ContrastRatioAgreesWithWcag) {
    // WCAG divides the lighter luminance plus 0.05 by the darker plus 0.05, so black and white
    // give 1.05 / 0.05 = 21 in either order. Grey 0x77 is 119 / 255, a linear luminance of about
    // 0.184, which gives 1.05 / 0.234, or about 4.48.
    const Colour white{1, 1, 1, 1, true}, black{0, 0, 0, 1, true}, grey{0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f};
    EXPECT_NEAR(contrastRatio(black, white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(white, black), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(white, white), 1.0, 1e-9);
    EXPECT_NEAR(contrastRatio(grey, white), 4.48, 0.01);
}

// Every default stage colour and the text colour read on the default background, in
// their own hue, and no darker than they need to be; the table itself is untouched.
TEST(ReadableText, DefaultCaptionColoursReadOnTheBackgroundInTheirHue) {
    const ColourTable table = ColourTable::FromSettings(Settings(Settings::FileName));
    const Colour& background = table[ColourKey::Background];
    const Rgba stage5 = table.asRgb(ColourKey::Stage5);
    for (ColourKey key : {ColourKey::Stage1, ColourKey::Stage2, ColourKey::Stage3, ColourKey::Stage4, ColourKey::Stage5,
                          ColourKey::Text}) {
        SCOPED_TRACE(int(key));
        const Colour& ink = table[key];
        const Colour shown = readableOn(ink, background);
        EXPECT_GE(contrastRatio(shown, background), ReadableContrast);
        // There are two outcomes. An ink that meets the limit must come back exactly equal, and
        // one that had to be changed must end within 0.05 above the limit, which catches a
        // correction that overshoots.
        if (contrastRatio(ink, background) >= ReadableContrast)
            EXPECT_EQ(shown, ink) << "a colour that reads already is kept";
        else
            EXPECT_LT(contrastRatio(shown, background), ReadableContrast + 0.05) << "darker than needed";
        // A darkened colour keeps the ratios of its channels, so its hue (black has none to keep).
        const float inkMax = std::max({ink.r, ink.g, ink.b}), shownMax = std::max({shown.r, shown.g, shown.b});
        // Dividing by the largest channel compares hues whatever the brightness: (0.8, 0.4, 0) and
        // (0.4, 0.2, 0) both become (1, 0.5, 0). Black would divide by zero, so it is skipped
        // here, and the assertion below guards the other divisor.
        if (inkMax == 0) continue;
        ASSERT_GT(shownMax, 0.0f) << "darkened all the way to black";
        for (auto channel : {&Colour::r, &Colour::g, &Colour::b})
            EXPECT_NEAR(shown.*channel / shownMax, ink.*channel / inkMax, 1e-4);
    }
    EXPECT_EQ(table.asRgb(ColourKey::Stage5), stage5);
}

// On a dark background a dark ink is lightened instead, still in its hue.
TEST(ReadableText, DarkBackgroundsLightenTheInk) {
    // Navy has no red or green, so lightening it must raise those two by the same amount while
    // blue stays the largest. That is what the last two checks use to tell that the hue is kept.
    const Colour navy{0, 0, 0.4f, 1, true}, background{0.1f, 0.1f, 0.1f, 1, true};
    const Colour shown = readableOn(navy, background);
    EXPECT_GE(contrastRatio(shown, background), ReadableContrast);
    EXPECT_GT(relativeLuminance(shown), relativeLuminance(navy));
    EXPECT_GT(shown.b, shown.r);
    EXPECT_FLOAT_EQ(shown.r, shown.g);
}

struct StageCase {
    unsigned rotation;
    int stage;
    ColourKey key;
};

class StageColour : public ::testing::TestWithParam<StageCase> {};

TEST_P(StageColour, RotationTurnsStagesIntoRingSlots) {
    StageRing ring;
    // The rotation must be set before the key is asked for, since the same stage maps to another
    // colour after each clock step of the ring.
    ring.setRotation(GetParam().rotation);
    EXPECT_EQ(ring.stageColourKey(GetParam().stage), GetParam().key);
}

// The key is Stage1 + (10 - rotation - stage) mod 5. Rotation 0 with stage 4 gives 6 mod 5 = 1, so
// Stage2; rotation 4 with stage 1 gives 5 mod 5 = 0, so Stage1; rotation 4 with stage 0 gives 6
// mod 5 = 1, so Stage2. Three of the cases follow one slot, Stage1, through rotations 4, 3 and 1
// as its stage goes from 1 to 2 to 4.
INSTANTIATE_TEST_SUITE_P(Ring, StageColour,
                         ::testing::Values(StageCase{0, 0, ColourKey::Stage1}, StageCase{0, 4, ColourKey::Stage2},
                                           StageCase{0, 1, ColourKey::Stage5}, StageCase{4, 1, ColourKey::Stage1},
                                           StageCase{4, 0, ColourKey::Stage2}, StageCase{3, 2, ColourKey::Stage1},
                                           StageCase{1, 4, ColourKey::Stage1}));

using WireColour = DrawingState;

TEST_F(WireColour, InactiveOwnerOrUnusedPortIsInactiveWhateverTheFlags) {
    ALU alu(0, 0, 10, 20, "ALU", false);
    // Stage 2 of the fixture holds sw, so the port's flag for sw decides. The flag is set before
    // the first check, which leaves the idle ALU as the one reason for the inactive colour.
    alu.setStage(2);
    alu.setActiveFor(ALU::Result, 20, true);
    EXPECT_EQ(wireColourKey(view, ring, alu.port(ALU::Result), alu, kinds, false).key, ColourKey::InactiveLink);

    // Activity changes in two steps: the pending value is set first and counts only after the
    // commit. With the owner active, the used port takes the colour of stage 2, slot 3, which is
    // Stage4. The Zero port and a null port still get the inactive colour.
    alu.setPendingActive(true);
    alu.commitActivity();
    EXPECT_EQ(wireColourKey(view, ring, alu.port(ALU::Result), alu, kinds, false),
              (WireColourChoice{ColourKey::Stage4, 1.0f}));
    EXPECT_EQ(wireColourKey(view, ring, alu.port(ALU::Zero), alu, kinds, false).key, ColourKey::InactiveLink)
        << "Zero is not active for sw";
    EXPECT_EQ(wireColourKey(view, ring, nullptr, alu, kinds, false).key, ColourKey::InactiveLink);
}

TEST_F(WireColour, FadeDimsTheStageColourOnly) {
    Probe source;
    // Fixed channel values make the dimmed result exact whatever the settings hold: red 1.0
    // becomes 0.7, green 100 / 255 becomes about 0.275, and alpha must stay at 1.0.
    view.colours.set(ColourKey::Stage1, Rgba{255, 100, 0, 255});
    source.setActiveFor(Probe::Out, 1, true);
    source.makeActive();
    clockops::latchInputs(source);  // latched while active: dimmed
    const WireColourChoice choice = wireColourKey(view, ring, source.port(Probe::Out), source, kinds, true);
    EXPECT_EQ(choice.key, ColourKey::Stage1);
    EXPECT_FLOAT_EQ(choice.fade, 0.7f);
    const Colour c = wireColour(view, ring, source.port(Probe::Out), source, kinds, true);
    EXPECT_FLOAT_EQ(c.r, 0.7f);
    EXPECT_FLOAT_EQ(c.g, 0.7f * 100 / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);

    Probe idle;
    // Dimmed while active, then switched off: the fade stays, as after a clock pass.
    idle.makeActive();
    // The order matters. The inputs are latched while the probe is still active, because the
    // pending value has not been committed, so the fade drops to 0.7; the commit then switches the
    // probe off. The inactive colour must ignore that leftover fade and report 1.0.
    idle.setPendingActive(false);
    clockops::latchInputs(idle);
    idle.commitActivity();
    ASSERT_FLOAT_EQ(idle.fade(), 0.7f);
    EXPECT_EQ(wireColourKey(view, ring, idle.port(Probe::Out), idle, kinds, true),
              (WireColourChoice{ColourKey::InactiveLink, 1.0f}));
}

struct HighlightCase {
    bool highlightOn;
    int highlightStage;
    int ownerStage;
    bool singleCycle;
    ColourKey expected;
    const char* why;
};

class WireHighlight : public DrawingState, public ::testing::WithParamInterface<HighlightCase> {};

// The port is active for lw, add and beq only (stages 0, 1 and 3 of the fixture's kinds).
TEST_P(WireHighlight, OnlyTheChosenInstructionUpstreamOfIt) {
    // In the pipelined cases with the highlight on, the chosen stage replaces the owner's own
    // stage, both for the test of whether the port is used and for the colour. An owner in a later
    // stage than the chosen one gets the inactive colour.
    const HighlightCase& c = GetParam();
    view.options.highlightSingleInstruction = c.highlightOn;
    ring.highlightStage = c.highlightStage;
    Probe owner;
    owner.setStage(c.ownerStage);
    owner.setActiveFor(Probe::Out, int(Mnemonic::LW), true);
    owner.setActiveFor(Probe::Out, int(Mnemonic::ADD), true);
    owner.setActiveFor(Probe::Out, int(Mnemonic::BEQ), true);
    owner.makeActive();
    EXPECT_EQ(wireColourKey(view, ring, owner.port(Probe::Out), owner, kinds, c.singleCycle).key, c.expected) << c.why;
}

// In the fourth case the owner in stage 2 holds sw, which does not use the port, but beq in stage
// 3 does, and 2 is not past 3, so the wire takes Stage3. In the sixth the owner in stage 4 is past
// 3 and the wire goes inactive. In the seventh the owner's own add would use the port, but the
// chosen sw does not.
INSTANTIATE_TEST_SUITE_P(
    Rules, WireHighlight,
    ::testing::Values(
        HighlightCase{false, 3, 1, false, ColourKey::Stage5, "highlight off: own stage 1 (add)"},
        HighlightCase{false, 3, 2, false, ColourKey::InactiveLink, "own stage 2 holds sw, port unused"},
        HighlightCase{true, -1, 1, false, ColourKey::InactiveLink, "highlight on, nothing chosen"},
        HighlightCase{true, 3, 2, false, ColourKey::Stage3, "chosen beq in MEM colours EX wires in its colour"},
        HighlightCase{true, 3, 3, false, ColourKey::Stage3, "its own stage"},
        HighlightCase{true, 3, 4, false, ColourKey::InactiveLink, "downstream of the chosen instruction"},
        HighlightCase{true, 2, 1, false, ColourKey::InactiveLink, "chosen sw does not use the port"},
        HighlightCase{true, -1, 0, true, ColourKey::Stage1, "the single-cycle layout ignores the highlight"},
        HighlightCase{true, 3, 4, true, ColourKey::InactiveLink, "single cycle, stage 4 holds nop"}));

TEST_F(WireColour, JunctionsTakeTheirOwnOutputFlagsAndTheDriversActivity) {
    Probe source;
    source.setStage(1);
    source.setActiveFor(Probe::Out, 17, true);
    Node node(10, 10, 2, 2, "");
    node.setStage(1);
    Mux mux(20, 0, 4, 10, "mux", false);
    source.connect(Probe::Out, node, Node::InLeft);
    node.connect(Node::OutRight, mux, Mux::Input1);
    // This flag is for sw while stage 1 holds add, so the junction's port stays unused until the
    // flag for add is set further down.
    node.setActiveFor(Node::OutRight, int(Mnemonic::SW), true);

    // The link is taken from the multiplexer's end: the source of its input is the junction's
    // output port. The node itself is never made active, so the colour can change only through the
    // probe that drives it.
    const Link& arriving = *static_cast<InputLink&>(*mux.port(Mux::Input1)).source();
    EXPECT_EQ(wireColourKey(view, ring, &arriving, node, kinds, false).key, ColourKey::InactiveLink)
        << "driver inactive";
    source.makeActive();
    EXPECT_EQ(wireColourKey(view, ring, &arriving, node, kinds, false).key, ColourKey::InactiveLink)
        << "the junction's port is not active for add";
    node.setActiveFor(Node::OutRight, int(Mnemonic::ADD), true);
    EXPECT_EQ(wireColourKey(view, ring, &arriving, node, kinds, false).key, ColourKey::Stage5);
    EXPECT_EQ(wireColourKey(view, ring, node.drivingSource(), node, kinds, false).key, ColourKey::Stage5)
        << "the dot's colour uses the driver's flags";
}

struct BoldCase {
    bool ownerActive, boldDataLines, highlightOn;
    int highlightStage;
    bool destinationControl, ownerControl, portControl;
    bool expected;
    const char* why;
};

class BoldRule : public DrawingState, public ::testing::WithParamInterface<BoldCase> {};

// A control mark on the port, the owner or the destination rules bold out, even with bold data
// lines on. Otherwise bold data lines make the wire bold at once, and without them the owner must
// be active and, when highlighting, hold the chosen instruction.
TEST_P(BoldRule, DataWiresFromActiveSources) {
    const BoldCase& c = GetParam();
    view.options.boldDataLines = c.boldDataLines;
    view.options.highlightSingleInstruction = c.highlightOn;
    ring.highlightStage = c.highlightStage;
    Probe owner(false, c.ownerControl);
    owner.setStage(2);
    if (c.ownerActive) owner.makeActive();
    owner.setPortControl(Probe::Out, c.portControl);
    Probe destination(true, c.destinationControl);
    EXPECT_EQ(isBoldWire(view, ring, *owner.port(Probe::Out), owner, destination, false), c.expected) << c.why;
}

// The owner sits in stage 2, so with the highlight on a chosen stage of 2 gives a bold wire, while
// 1 or -1 gives a thin one although the owner is active.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoldRule,
    ::testing::Values(BoldCase{true, false, false, -1, false, false, false, true, "active data wire"},
                      BoldCase{false, false, false, -1, false, false, false, false, "inactive data wire"},
                      BoldCase{false, true, false, -1, false, false, false, true, "bold data lines: always"},
                      BoldCase{true, true, false, -1, true, false, false, false, "into a control unit"},
                      BoldCase{true, true, false, -1, false, true, false, false, "out of a control unit"},
                      BoldCase{true, true, false, -1, false, false, true, false, "a control port"},
                      BoldCase{true, false, true, -1, false, false, false, false, "highlight on, nothing chosen"},
                      BoldCase{true, false, true, 2, false, false, false, true, "chosen instruction at the owner"},
                      BoldCase{true, false, true, 1, false, false, false, false, "chosen instruction upstream"}));

TEST_F(WireColour, OpcodeIntoTheControlUnitIsNeverBold) {
    view.options.boldDataLines = true;
    Probe instructionMemory;
    instructionMemory.makeActive();
    MainControl control(0, 0, 16, 34, "Control");
    instructionMemory.connect(Probe::Out, control, MainControl::Input);
    // The source is an ordinary active data component, so the destination alone makes this wire
    // thin. The second check asks about the same source without a destination, and there it is
    // bold.
    EXPECT_FALSE(isBoldWire(view, ring, *instructionMemory.port(Probe::Out), instructionMemory, control, true));
    EXPECT_TRUE(isBoldSource(view, ring, instructionMemory, true));
}

TEST_F(WireColour, SingleCycleBoldIgnoresTheHighlight) {
    view.options.highlightSingleInstruction = true;
    ring.highlightStage = -1;
    Probe owner, destination(true);
    owner.makeActive();
    // The two calls differ only in the last argument. With nothing chosen, the pipelined rule
    // finds no instruction to make bold, while the single-cycle rule never looks at the choice.
    EXPECT_TRUE(isBoldWire(view, ring, *owner.port(Probe::Out), owner, destination, true));
    EXPECT_FALSE(isBoldWire(view, ring, *owner.port(Probe::Out), owner, destination, false));
}

}  // namespace
