// Every kind's shape, the arrowheads, wires, junction dots and labels as a recording painter sees them,
// and the colour and bold rules on named wires of the real layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/ALU.h"
#include "model/AndGate.h"
#include "model/DrawContext.h"
#include "model/MainControl.h"
#include "model/Mux.h"
#include "model/Node.h"
#include "model/PC.h"
#include "model/WireRules.h"
#include "model_core_fixtures.h"
#include "sim_support.h"
#include "view/RecordingPainter.h"

using namespace simtest;
using Kind = RecordedShape::Kind;

namespace {

// Built-in colours, whatever settings file lies in the working folder.
ViewState defaultView() {
    // The path names a folder that is not expected to exist, so the settings find no file and keep
    // their defaults. Expected colours would otherwise change with the folder the tests are run
    // from.
    const Settings defaults("/nonexistent-folder/corvane.conf");
    return ViewState::FromSettings(defaults);
}

const StageKinds noKinds{};

struct Drawn {
    RecordingPainter painter;
    // The result points into the painter's own list. Take it once the drawing is finished and use
    // it only while this object lives, since recording more shapes may move the entries.
    std::vector<const RecordedShape*> of(Kind kind) const {
        std::vector<const RecordedShape*> out;
        for (const RecordedShape& s : painter.shapes)
            if (s.kind == kind) out.push_back(&s);
        return out;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const RecordedShape& s : painter.shapes)
            if (s.kind == Kind::Text) out.push_back(s.text);
        return out;
    }
};

void drawBody(Component& c, const ViewState& view, Drawn& out, bool showControl = true) {
    // The component takes its colours from the table before it is drawn; the shape tests then
    // compare the recorded vertices with that same table or with the component's own colour.
    c.applyColour(view.colours);
    const DrawContext dc{out.painter, view, noKinds, showControl, true, true};
    c.draw(dc);
}

bool near(double a, double b) { return std::abs(a - b) < 1e-6; }

// The outline stays inside the box and touches each given world point.
void expectOutline(const RecordedShape& outline, const Component& c, std::vector<Point> touches) {
    // The vertices are checked in two ways. None may leave the box, with 1e-9 allowed for
    // rounding, and each point in touches must itself be a vertex: a point that merely lies on an
    // edge between two vertices counts as missed.
    for (const PaintVertex& p : outline.points) {
        EXPECT_GE(p.x, c.x - 1e-9);
        EXPECT_LE(p.x, c.x + c.width + 1e-9);
        EXPECT_GE(p.y, c.y - 1e-9);
        EXPECT_LE(p.y, c.y + c.height + 1e-9);
    }
    for (const Point& t : touches) {
        const bool found = std::any_of(outline.points.begin(), outline.points.end(),
                                       [&](const PaintVertex& p) { return near(p.x, t.x) && near(p.y, t.y); });
        EXPECT_TRUE(found) << "outline misses (" << t.x << ", " << t.y << ")";
    }
}

TEST(Shapes, PlainBoxIsAGradientSquareWithBorderAndLabel) {
    const ViewState view = defaultView();
    PC pc(layoutSetup(LayoutKind::Simple, ComponentKind::PC), 6, 67, 5, 8, "PC");
    Drawn d;
    drawBody(pc, view, d);
    ASSERT_EQ(d.of(Kind::TriangleStrip).size(), 1u);
    const RecordedShape& body = *d.of(Kind::TriangleStrip)[0];
    ASSERT_EQ(body.points.size(), 4u);
    // The box starts at (6, 67) and is 5 by 8, so its upper right corner is (11, 75). Vertex 0 of
    // the strip is the lower left corner and vertex 3 the upper right one; the gradient runs
    // between them, and vertex 1 has to be the even blend of the two colours.
    EXPECT_TRUE(near(body.points[0].x, 6) && near(body.points[0].y, 67));
    EXPECT_TRUE(near(body.points[3].x, 11) && near(body.points[3].y, 75));
    EXPECT_EQ(body.points[0].colour, view.colours[ColourKey::ComponentFade]) << "faded at the lower left";
    EXPECT_EQ(body.points[3].colour, view.colours[ColourKey::ComponentBody]) << "full colour at the upper right";
    EXPECT_EQ(body.points[1].colour,
              colourLerp(view.colours[ColourKey::ComponentBody], view.colours[ColourKey::ComponentFade], 0.5f));
    ASSERT_EQ(d.of(Kind::LineLoop).size(), 1u);
    const RecordedShape& outline = *d.of(Kind::LineLoop)[0];
    ASSERT_EQ(outline.points.size(), 4u);
    expectOutline(outline, pc, {{6, 67}, {11, 67}, {11, 75}, {6, 75}});
    EXPECT_EQ(outline.points[0].colour, view.colours[ColourKey::Border]);
    ASSERT_EQ(d.texts(), std::vector<std::string>{"PC"});
    const RecordedShape& label = *d.of(Kind::Text)[0];
    // The label's place is a fraction of the box, so it is scaled by the width 5 and the height 8
    // before the corner is added.
    EXPECT_TRUE(near(label.points[0].x, 6 + pc.labelX * 5) && near(label.points[0].y, 67 + pc.labelY * 8));
    EXPECT_EQ(label.colour, view.colours[ColourKey::Text]);
    // A count of zero means that each state the component saved on the painter was restored, so
    // nothing leaks into whatever is drawn next.
    EXPECT_EQ(d.painter.openSaves(), 0u);
}

TEST(Shapes, MultiplexerHasRoundedEndsCutFromTheBackground) {
    ViewState view = defaultView();
    // An unusual background colour tells the corner pieces apart from the body. They must be
    // painted after the body, as the strip order shows, or the body would cover the rounding
    // again.
    view.colours.set(ColourKey::Background, Rgba{1, 2, 3, 255});
    Mux mux(100, 50, 4, 16, "M\nU\nX", false);
    Drawn d;
    drawBody(mux, view, d);
    const auto strips = d.of(Kind::TriangleStrip);
    ASSERT_EQ(strips.size(), 3u) << "body, then the two corners painted over";
    for (const RecordedShape* corner : {strips[1], strips[2]}) {
        ASSERT_EQ(corner->points.size(), 42u);
        for (const PaintVertex& p : corner->points) EXPECT_EQ(p.colour, view.colours[ColourKey::Background]);
    }
    const RecordedShape& outline = *d.of(Kind::LineLoop).at(0);
    EXPECT_EQ(outline.points.size(), 42u);
    // The ends reach the middle of the bottom and top edges; the sides run straight up.
    expectOutline(outline, mux, {{102, 50}, {102, 66}, {100, 52}, {104, 64}});
    // The label's line breaks split it into three separate texts. World y grows upwards, so the
    // first line lies 3 above the second and the difference is positive.
    EXPECT_EQ(d.texts(), (std::vector<std::string>{"M", "U", "X"}));
    const auto labels = d.of(Kind::Text);
    EXPECT_TRUE(near(labels[0]->points[0].y - labels[1]->points[0].y, 3)) << "lines 3 world units apart";
}

TEST(Shapes, AluHasItsNotchAndAThreeStepBlend) {
    const ViewState view = defaultView();
    ALU alu(150, 57, 10, 25, "ALU", false);
    Drawn d;
    drawBody(alu, view, d);
    const RecordedShape& body = *d.of(Kind::TriangleStrip).at(0);
    ASSERT_EQ(body.points.size(), 7u);
    EXPECT_EQ(body.points[0].colour, view.colours[ColourKey::ComponentFade]);
    EXPECT_EQ(body.points[6].colour, alu.colour());
    const RecordedShape& outline = *d.of(Kind::LineLoop).at(0);
    ASSERT_EQ(outline.points.size(), 7u);
    // For a box at (150, 57) of 10 by 25, the right side runs from 57 + 8.25 = 65.25 to 57 + 16.75
    // = 73.75. The tip of the notch is at (154.5, 69.5), which is 0.45 of the width in from the
    // left and half the height up.
    expectOutline(outline, alu, {{150, 57}, {160, 57 + 0.33 * 25}, {160, 57 + 0.67 * 25}, {150, 82}, {154.5, 69.5}});
    EXPECT_EQ(d.texts(), std::vector<std::string>{"ALU"});
}

TEST(Shapes, AndGateIsADWithTheBackgroundOutsideIt) {
    ViewState view = defaultView();
    // The second strip is what lies outside the D, so it has to carry the background colour; a
    // distinct value keeps it from matching a component colour by chance.
    view.colours.set(ColourKey::Background, Rgba{9, 9, 9, 255});
    AndGate gate(200, 100, 6, 4, "", false);
    Drawn d;
    drawBody(gate, view, d);
    const auto strips = d.of(Kind::TriangleStrip);
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[1]->points.at(0).colour, view.colours[ColourKey::Background]);
    const RecordedShape& outline = *d.of(Kind::LineLoop).at(0);
    ASSERT_EQ(outline.points.size(), 25u);
    // Straight back at x, flat top and bottom to two thirds of the width, then the half circle.
    double right = 0;
    for (const PaintVertex& p : outline.points) right = std::max(right, p.x);
    // The flat part is 6 * 0.67 = 4.02 wide and the arc adds half of that, so the rightmost vertex
    // is at 206.03. That is slightly past the box edge at 206, which is why this test checks its
    // points directly instead of calling expectOutline, whose bounds would reject it.
    EXPECT_NEAR(right, 200 + 6 * 0.67 * 1.5, 1e-9) << "the arc bulges half a height beyond the flat part";
    const bool backCorner = std::any_of(outline.points.begin(), outline.points.end(),
                                        [](const PaintVertex& p) { return near(p.x, 200) && near(p.y, 104); });
    EXPECT_TRUE(backCorner);
}

TEST(Shapes, ControlUnitIsAnOvalBrightTowardsTheUpperRight) {
    const ViewState view = defaultView();
    MainControl control(74, 119, 16, 34, "Control");
    Drawn d;
    drawBody(control, view, d);
    const RecordedShape& rim = *d.of(Kind::LineLoop).at(0);
    ASSERT_EQ(rim.points.size(), 21u);
    for (const PaintVertex& p : rim.points) {
        // The box at (74, 119) of 16 by 34 has its centre at (82, 136) and half axes of 8 and 17.
        // Dividing the offsets by the half axes turns the oval into a unit circle, so the squares
        // must add up to 1.
        const double ex = (p.x - 82) / 8, ey = (p.y - 136) / 17;
        EXPECT_NEAR(ex * ex + ey * ey, 1, 1e-9) << "on the ellipse inscribed in the box";
    }
    const RecordedShape& body = *d.of(Kind::TriangleStrip).at(0);
    // Directions are given on that unit circle: (0.707, 0.707) is the upper right of the rim,
    // whatever the oval's proportions. The lambda returns the colour of the closest body vertex,
    // so the test does not depend on where exactly the strip places its vertices.
    auto brightness = [&](double dx, double dy) {
        // The body vertex nearest the given direction from the centre.
        const PaintVertex* best = nullptr;
        double bestDistance = 1e9;
        for (const PaintVertex& p : body.points) {
            const double distance = std::hypot((p.x - 82) / 8 - dx, (p.y - 136) / 17 - dy);
            if (distance < bestDistance) bestDistance = distance, best = &p;
        }
        return best->colour;
    };
    const Colour& fade = view.colours[ColourKey::ComponentFade];
    const Colour upperRight = brightness(M_SQRT1_2, M_SQRT1_2), lowerLeft = brightness(-M_SQRT1_2, -M_SQRT1_2);
    // The blue channel shows the direction of the gradient: the upper right must be nearer to the
    // component's full colour than the lower left, which in turn lies within 0.05 of the fade
    // colour in red.
    EXPECT_LT(std::abs(upperRight.b - control.colour().b), std::abs(lowerLeft.b - control.colour().b));
    EXPECT_NEAR(lowerLeft.r, fade.r, 0.05f);
    EXPECT_EQ(d.texts().at(0), "Control") << "the label, then the names of the control outputs";
}

// A source feeding a junction that feeds two multiplexers.
struct Fork {
    Probe source;
    Node node{20, 10, 1, 1, ""};
    Mux left{40, 0, 4, 16, "left", false}, right{40, 30, 4, 16, "right", false};
    Fork() {
        source.setStage(1);
        node.setStage(1);
        // Probe and node both sit in stage 1, and add is the instruction the tests place there.
        // The flag is set on the probe's output and on the node's right output but not on its top
        // one, so for add the wire to the left multiplexer is in use and the wire to the right one
        // is not.
        source.setActiveFor(Probe::Out, int(Mnemonic::ADD), true);
        source.connect(Probe::Out, node, 0);
        node.connect(Node::OutRight, left, Mux::Input1);
        node.connect(Node::OutTop, right, Mux::Input2);
        node.setActiveFor(Node::OutRight, int(Mnemonic::ADD), true);
        // The route turns at (30, 10) and then at (30, 13), so the wire from the node at (20, 10)
        // runs level, then upwards, then on to the input. The order of the calls is the order of
        // the points along the wire.
        left.addWaypoint(Mux::Input1, 30, 10);
        left.addWaypoint(Mux::Input1, 30, 13);
    }
};

TEST(Shapes, JunctionDotTakesTheWireColourAndGrowsWhenBold) {
    ViewState view = defaultView();
    view.options.highlightSingleInstruction = false;
    view.options.boldDataLines = false;
    Fork f;
    const StageKinds kinds{Mnemonic::NOP, Mnemonic::ADD, Mnemonic::NOP, Mnemonic::NOP, Mnemonic::NOP};
    // Each call draws into a fresh recording, so the count of one shape holds every time. The
    // shape is returned by value because the recording is gone when the lambda ends.
    auto dot = [&] {
        Drawn d;
        f.node.draw(DrawContext{d.painter, view, kinds, true, true, false});
        EXPECT_EQ(d.painter.shapes.size(), 1u);
        return d.painter.shapes.at(0);
    };
    RecordedShape plain = dot();
    EXPECT_EQ(plain.kind, Kind::Disc);
    EXPECT_TRUE(near(plain.points[0].x, 20) && near(plain.points[0].y, 10));
    // A thin dot has a radius of 0.25. Once the driving probe is active the dot grows by 1.3 to
    // 0.325, although the node itself was never switched on.
    EXPECT_DOUBLE_EQ(plain.radiusX, 0.25);
    EXPECT_EQ(plain.colour, view.colours[ColourKey::InactiveLink]) << "the driver is idle";
    f.source.makeActive();
    RecordedShape bold = dot();
    EXPECT_DOUBLE_EQ(bold.radiusX, 0.25 * 1.3);
    // The drawing context is built without a ring, so the expected key comes from a default ring
    // as well. The stage is the 1 set in Fork.
    EXPECT_EQ(bold.colour, view.colours[StageRing{}.stageColourKey(1)]);

    // With control lines hidden, a fork whose other branch runs into a control unit is no fork.
    Node split(60, 60, 1, 1, "");
    Probe unit(true, true);
    f.source.connect(Probe::Spare, split, Node::InLeft);
    split.connect(Node::OutRight, f.left, Mux::Control);
    split.connect(Node::OutTop, unit, Probe::In);
    // A dot marks a place where the visible wire splits. With control lines shown there are two
    // branches and one dot; with them hidden too few branches remain, and nothing at all may be
    // recorded.
    for (bool showControl : {true, false}) {
        Drawn d;
        split.draw(DrawContext{d.painter, view, kinds, showControl, true, false});
        EXPECT_EQ(d.painter.shapes.size(), showControl ? 1u : 0u);
    }
}

TEST(Shapes, WiresFollowTheirRouteAndArrowheadsPointIn) {
    ViewState view = defaultView();
    view.options.highlightSingleInstruction = false;
    view.options.boldDataLines = false;
    Fork f;
    f.source.makeActive();
    const StageKinds kinds{Mnemonic::NOP, Mnemonic::ADD, Mnemonic::NOP, Mnemonic::NOP, Mnemonic::NOP};
    Drawn d;
    const DrawContext dc{d.painter, view, kinds, true, true, false};
    f.node.drawOutputWires(dc);
    const auto wires = d.of(Kind::LineStrip);
    ASSERT_EQ(wires.size(), 2u);
    // The wires come out in the order in which the node draws its ports, not in the order of the
    // connect calls, so the wire to the left multiplexer is the second one.
    const RecordedShape& toLeft = *wires[1];  // port 5 (to the right mux) comes first
    const Link& in = *f.left.port(Mux::Input1);
    ASSERT_EQ(toLeft.points.size(), 4u) << "anchor, two route points, anchor";
    EXPECT_TRUE(near(toLeft.points[0].x, 20) && near(toLeft.points[0].y, 10));
    EXPECT_TRUE(near(toLeft.points[1].x, 30) && near(toLeft.points[2].y, 13));
    EXPECT_TRUE(near(toLeft.points[3].x, in.anchorX()) && near(toLeft.points[3].y, in.anchorY()));
    EXPECT_EQ(toLeft.points[0].colour, view.colours[StageRing{}.stageColourKey(1)]);
    // Colour and width follow separate rules. The width of 2 comes from the active data source,
    // while the colour needs the port to be used by the instruction in stage 1.
    EXPECT_EQ(toLeft.lineWidth, 2) << "data from an active source";
    EXPECT_EQ(wires[0]->points[0].colour, view.colours[ColourKey::InactiveLink]) << "port 5 is not used by add";

    Drawn arrows;
    f.left.drawInputArrows(DrawContext{arrows.painter, view, kinds, true, true, false});
    const auto heads = arrows.of(Kind::Triangles);
    ASSERT_EQ(heads.size(), 1u) << "only the connected input gets one";
    const RecordedShape& head = *heads[0];
    EXPECT_TRUE(head.smooth);
    ASSERT_EQ(head.points.size(), 3u);
    EXPECT_TRUE(near(head.points[0].x, in.anchorX()) && near(head.points[0].y, in.anchorY())) << "tip on the anchor";
    // The base lies 3 to the left of the tip, with its corners 1 above and 1 below the anchor.
    // This gives the width of 2 that goes with a bold wire.
    EXPECT_TRUE(near(head.points[1].x, in.anchorX() - 3) && near(std::abs(head.points[1].y - in.anchorY()), 1))
        << "a bold arrow from the left is 3 long and 2 wide";
    EXPECT_EQ(head.points[0].colour, view.colours[StageRing{}.stageColourKey(1)]);

    // An arrow into the top points down; a thin one is 1 wide.
    f.source.setPendingActive(false);
    f.source.commitActivity();
    // This probe is never made active and bold data lines are off, so its wire is thin: the
    // arrowhead keeps its length of 3 but is 1 wide instead of 2.
    Probe top(false, false, false, 0, 0, 4, 4);
    Mux below(50, 50, 4, 16, "below", false);
    top.connect(Probe::Out, below, Mux::Control);
    Drawn down;
    below.drawInputArrows(DrawContext{down.painter, view, kinds, true, true, false});
    const RecordedShape& tip = *down.of(Kind::Triangles).at(0);
    const Link& control = *below.port(Mux::Control);
    EXPECT_TRUE(near(tip.points[0].x, control.anchorX()) && near(tip.points[0].y, control.anchorY()));
    // World y grows upwards, so an arrow that points down into the top side has its base at a
    // larger y than its tip.
    EXPECT_TRUE(near(tip.points[1].y, control.anchorY() + 3)) << "the base sits above a port on the top side";
    EXPECT_NEAR(std::abs(tip.points[1].x - tip.points[2].x), 1, 1e-9);
    EXPECT_EQ(arrows.painter.openSaves() + down.painter.openSaves() + d.painter.openSaves(), 0u);
}

TEST(Shapes, HiddenControlLinesTakeTheirLabelsAndWiresAlong) {
    ViewState view = defaultView();
    Probe controlSource(false, true);
    Mux mux(10, 10, 4, 16, "mux", false);
    // A control input that shows its label.
    mux.createInputPort(
        Mux::Control,
        {.fx = 0.5, .fy = 1, .side = PortSide::Top, .name = "Control", .isControl = true, .showLabel = true});
    // The source's output is marked as control here and the multiplexer's input in its port
    // description above, so both ends of the wire agree. Its label, arrowhead and line are drawn
    // by three separate calls, and all three must obey the same switch.
    controlSource.setPortControl(Probe::Out, true);
    controlSource.connect(Probe::Out, mux, Mux::Control);
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        Drawn d;
        const DrawContext dc{d.painter, view, noKinds, shown, true, true};
        mux.draw(dc);
        mux.drawInputArrows(dc);
        controlSource.drawOutputWires(dc);
        const auto texts = d.texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Control"), shown ? 1 : 0);
        EXPECT_EQ(d.of(Kind::Triangles).size(), shown ? 1u : 0u);
        EXPECT_EQ(d.of(Kind::LineStrip).size(), shown ? 1u : 0u);
    }
}

// ---- The rules on named wires of the real layouts ----

const char* const program = "addi $1, $0, 1\naddi $2, $0, 2\nlw $3, 0($0)\nsw $2, 4($0)\n";

// The wire drawn from a named component's output port to its first target.
const RecordedShape* wireFrom(const Drawn& d, const Simulator& sim, const char* instance, int port) {
    // The port must be an output with at least one target: the cast is not checked, and at(0)
    // throws on an empty list.
    const Link& p = portOf(sim, instance, port);
    const InputLink* target = static_cast<const OutputLink&>(p).targets().at(0);
    for (const RecordedShape& s : d.painter.shapes) {
        if (s.kind != Kind::LineStrip) continue;
        const PaintVertex& a = s.points.front();
        const PaintVertex& b = s.points.back();
        // A recorded line carries no name, so it is recognised by both of its ends. The start
        // alone would not do, because several wires can leave the same port. The result is null
        // when the wire was not drawn, and it points into the recording, which has to outlive it.
        if (near(a.x, p.anchorX()) && near(a.y, p.anchorY()) && near(b.x, target->anchorX()) &&
            near(b.y, target->anchorY()))
            return &s;
    }
    return nullptr;
}

struct NamedWire {
    const char* instance;
    int port;
    bool highlight;  // single-instruction highlighting on, the lw at address 8 chosen
    bool boldDataLines;
    ColourKey colour;  // with the default colours every stage colour differs
    double width;
    const char* why;
};

class NamedWires : public ::testing::TestWithParam<NamedWire> {};

// After three pipelined steps: sw (12) in IF, lw (8) in ID, addi (4) in EX, addi (0) in MEM; rotation 2.
TEST_P(NamedWires, ColourAndWidth) {
    const NamedWire& c = GetParam();
    ViewState view = defaultView();
    Simulator sim(view);
    loadProgram(sim, LayoutKind::Pipelined, program);
    steps(sim, 3);
    // The options are changed after the simulator was built and stepped. This works because the
    // simulator draws from the caller's view and does not keep the options it started with.
    view.options.highlightSingleInstruction = c.highlight;
    view.options.boldDataLines = c.boldDataLines;
    // The lw is selected in every case, also with the highlight off. Those cases therefore show
    // that a selection alone changes neither colour nor width.
    sim.SelectInstruction(8, true);
    Drawn d;
    sim.Draw(d.painter);
    const RecordedShape* wire = wireFrom(d, sim, c.instance, c.port);
    ASSERT_NE(wire, nullptr) << c.why;
    EXPECT_EQ(wire->points[0].colour, view.colours[c.colour]) << c.why;
    EXPECT_EQ(wire->lineWidth, c.width) << c.why;
}

// A larger text size leaves the datapath's labels as they are: they fill their boxes already.
TEST(Labels, KeepTheirSizeAndPlaceWhateverTheTextSize) {
    for (LayoutKind kind : {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard}) {
        ViewState view = defaultView();
        Simulator sim(view);
        loadProgram(sim, kind, program);
        steps(sim, 3);
        Drawn normal, large;
        sim.Draw(normal.painter);
        // The same simulator is drawn twice without a step in between, so the text scale is the
        // one thing that differs and the two lists can be compared entry by entry. Their sizes are
        // asserted first, since the loop indexes both with the same counter.
        view.textScale = 2.0;
        sim.Draw(large.painter);
        const auto a = normal.of(Kind::Text), b = large.of(Kind::Text);
        ASSERT_EQ(a.size(), b.size()) << layoutName(kind);
        ASSERT_FALSE(a.empty());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(b[i]->text, a[i]->text) << layoutName(kind);
            // Each recorded text must carry a scale of 1.0 even though the view asks for 2.0, and
            // its position must be exactly equal, not merely close.
            EXPECT_EQ(b[i]->textScale, 1.0) << layoutName(kind) << ": " << b[i]->text;
            EXPECT_EQ(b[i]->points[0].x, a[i]->points[0].x) << layoutName(kind) << ": " << b[i]->text;
            EXPECT_EQ(b[i]->points[0].y, a[i]->points[0].y) << layoutName(kind) << ": " << b[i]->text;
        }
    }
}

// Stage s is drawn in Stage1 + (10 - 2 - s) mod 5: IF Stage4, ID Stage3, EX Stage2, MEM Stage1, WB Stage5.
INSTANTIATE_TEST_SUITE_P(
    Pipelined, NamedWires,
    ::testing::Values(
        NamedWire{"alu", 3, false, false, ColourKey::Stage2, 2, "the addi in EX computes its result"},
        NamedWire{"pc", 1, false, false, ColourKey::Stage4, 2, "fetching the sw"},
        NamedWire{"dataMemory", 4, false, false, ColourKey::InactiveLink, 2,
                  "Read Data is for lw only, MEM holds an addi; still an active data source"},
        NamedWire{"control", 3, false, false, ColourKey::Stage3, 1, "control lines are never bold"},
        NamedWire{"alu", 3, true, false, ColourKey::InactiveLink, 1, "downstream of the chosen lw in ID"},
        NamedWire{"instructionMemory", 1, true, false, ColourKey::Stage3, 2, "upstream of the chosen lw: its colour"},
        NamedWire{"alu", 3, true, true, ColourKey::InactiveLink, 2, "bold data lines, whatever the highlight"},
        NamedWire{"control", 3, true, true, ColourKey::Stage3, 1, "bold data lines leave control lines thin"}));

TEST(NamedWiresSingleCycle, FreshWiresInFullColourThenDimmed) {
    ViewState view = defaultView();
    view.options.boldDataLines = false;
    Simulator sim(view);
    loadProgram(sim, LayoutKind::Simple, program);
    // One step of the single-cycle layout carries the activity as far as the instruction memory,
    // whose output wire is then fresh: full Stage1 colour and, as data from an active source, a
    // width of 2.
    sim.Step();
    Drawn first;
    sim.Draw(first.painter);
    const RecordedShape* fetched = wireFrom(first, sim, "instructionMemory", 1);
    ASSERT_NE(fetched, nullptr);
    EXPECT_EQ(fetched->points[0].colour, view.colours[ColourKey::Stage1]);
    EXPECT_EQ(fetched->lineWidth, 2);
    sim.Step();
    Drawn second;
    sim.Draw(second.painter);
    // After the second step the same wire is no longer fresh, so its colour is multiplied by 0.7.
    // The instruction memory still counts as active; otherwise the wire would have the inactive
    // colour, as the ALU's output has at this point.
    const Colour dimmed = wireFrom(second, sim, "instructionMemory", 1)->points[0].colour;
    EXPECT_FLOAT_EQ(dimmed.r, view.colours[ColourKey::Stage1].r * 0.7f);
    EXPECT_EQ(wireFrom(second, sim, "alu", 3)->points[0].colour, view.colours[ColourKey::InactiveLink])
        << "the ALU has not been reached yet";
    EXPECT_EQ(second.painter.openSaves(), 0u);
}

TEST(ViewOverrideScope, PutsEverythingBack) {
    ViewState view = defaultView();
    // A full copy is taken before the override exists, so the checks at the end compare with
    // values that the override could not have touched.
    const ViewState before = view;
    {
        // The inner braces set the lifetime of the override: the changes are undone when it is
        // destroyed at the closing brace, so the checks that follow must stay outside the block.
        ViewOverride o(view);
        o->textScale = 3;
        o->options.numberFormat = NumberFormat::Binary;
        // Negating the earlier value guarantees a real change whatever the default is; a fixed
        // value might equal it and prove nothing.
        o->options.boldDataLines = !before.options.boldDataLines;
        o->colours.set(ColourKey::Text, Rgba{1, 2, 3, 255});
        // Reading through the original name shows that the override writes to the view itself and
        // not to a copy, so code that holds the view sees the changed values during the scope.
        EXPECT_EQ(view.textScale, 3);
    }
    EXPECT_EQ(view.textScale, before.textScale);
    EXPECT_EQ(view.options.numberFormat, before.options.numberFormat);
    EXPECT_EQ(view.options.boldDataLines, before.options.boldDataLines);
    EXPECT_EQ(view.colours[ColourKey::Text], before.colours[ColourKey::Text]);
}

}  // namespace
