// The values on the wires (Layout > Show Values): each label says what its port holds, stands
// near that port, and covers no part, no other label and no caption, read back from what the
// drawing handed to a painter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "model/ALU.h"
#include "model/WireRules.h"
#include "settings/Settings.h"
#include "sim/CaptionDrawing.h"
#include "sim/Simulator.h"
#include "sim/StageCaptions.h"
#include "sim_support.h"
#include "view/RecordingPainter.h"

namespace {

struct Box {
    double left, bottom, right, top;
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// The glyphs of a recorded text: 10 pixels above the baseline and 3 below at the label size, one
// world unit 4.6 x 5 pixels.
Box glyphs(const RecordedShape& s) {
    const double x = s.points[0].x, y = s.points[0].y, k = s.textScale;
    return {x, y - 3 * k / 5, x + CaptionTextWidth(s.text) * k / 4.6, y + 10 * k / 5};
}

// What the port holds as the number formats write it: signed, upper-case hexadecimal digits,
// binary without leading zeros; a 16-bit field as 16 bits.
std::string expectedText(uint64_t raw, bool half, NumberFormat format) {
    const int bits = half ? 16 : 32;
    const uint64_t v = raw & ((uint64_t(1) << bits) - 1);
    const int64_t n = (v >> (bits - 1)) & 1 ? int64_t(v) - (int64_t(1) << bits) : int64_t(v);
    char text[64];
    switch (format) {
    case NumberFormat::Decimal: std::snprintf(text, sizeof text, "%lld", (long long)n); return text;
    case NumberFormat::Hexadecimal:
        std::snprintf(text, sizeof text, "%s%llX", n < 0 ? "-" : "", (unsigned long long)(n < 0 ? -n : n));
        return text;
    case NumberFormat::Binary: {
        std::string digits;
        for (int b = bits - 1; b >= 0; --b)
            if ((v >> b) & 1 || !digits.empty() || b == 0) digits += (v >> b) & 1 ? '1' : '0';
        return digits;
    }
    }
    return "";
}

struct ValueCase {
    const char* example;
    LayoutKind layout;
    int steps;
    NumberFormat format;
};

const ValueCase cases[] = {
    {"every-instruction", LayoutKind::Simple, 6, NumberFormat::Decimal},
    {"every-instruction", LayoutKind::Simple, 81, NumberFormat::Hexadecimal},
    {"every-instruction", LayoutKind::Pipelined, 13, NumberFormat::Decimal},
    {"branch-flush", LayoutKind::Pipelined, 7, NumberFormat::Hexadecimal},
    {"every-instruction", LayoutKind::Forwarding, 5, NumberFormat::Decimal},
    {"data-hazard", LayoutKind::Forwarding, 5, NumberFormat::Decimal},
    {"load-use", LayoutKind::Hazard, 3, NumberFormat::Decimal},
    {"hazards", LayoutKind::Hazard, 9, NumberFormat::Hexadecimal},
    {"array-sum", LayoutKind::Hazard, 20, NumberFormat::Binary},
};

TEST(WireValues, EachLabelSaysItsPortsValueNearItAndCoversNothing) {
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.example) + " " + simtest::layoutName(c.layout) + " " + std::to_string(c.steps));
        Simulator sim;
        sim.SetLayout(c.layout);
        ASSERT_EQ(sim.LoadProgramFile(std::string(CORVANE_SOURCE_DIR) + "/examples/" + c.example + ".def"),
                  Simulator::Load::Ready);
        simtest::steps(sim, c.steps);
        sim.view() = ViewState::FromSettings(Settings("/nonexistent-folder/corvane.conf"));
        sim.view().options.numberFormat = c.format;
        sim.RefreshColours();

        RecordingPainter plain;
        sim.Draw(plain);
        sim.view().showValues = true;
        RecordingPainter withValues;
        sim.Draw(withValues);
        const size_t captionsStart = withValues.shapes.size();
        DrawStageCaptions(sim, withValues);

        // The parts' labels and the captions, then the drawing's new texts: the values.
        std::vector<Box> others;
        std::vector<const RecordedShape*> values;
        for (size_t i = 0; i < withValues.shapes.size(); ++i) {
            const RecordedShape& s = withValues.shapes[i];
            if (s.kind != RecordedShape::Kind::Text || s.text.empty()) continue;
            if (i >= plain.shapes.size() && i < captionsStart)
                values.push_back(&s);
            else
                others.push_back(glyphs(s));
        }
        for (const Component* part : sim.components())
            if (part->kind != ComponentKind::Node)
                others.push_back({part->x, part->y, part->x + part->boxWidth(), part->y + part->boxHeight()});

        // Every port with a bold wire out of it, but for the junctions, which pass a value on.
        size_t boldPorts = 0;
        for (const Component* part : sim.components()) {
            if (part->kind == ComponentKind::Node) continue;
            for (int i = 0; const Link* p = part->port(i); ++i) {
                if (!p->isOutput() || !p->isValid()) continue;
                const auto& out = static_cast<const OutputLink&>(*p);
                for (const InputLink* t : out.targets())
                    if (isBoldWire(sim.view(), sim.stageRing(), out, *part, *t->owner(),
                                   c.layout == LayoutKind::Simple)) {
                        ++boldPorts;
                        break;
                    }
            }
        }
        const auto labels = sim.wireValues().labels();
        ASSERT_EQ(values.size(), labels.size());
        EXPECT_EQ(labels.size() + size_t(sim.wireValues().unplaced()), boldPorts);
        if (c.format != NumberFormat::Binary) {
            EXPECT_GE(labels.size(), boldPorts * 9 / 10) << "most values find a place";
        }
        EXPECT_GT(labels.size(), 5u);

        for (size_t i = 0; i < values.size(); ++i) {
            const RecordedShape& v = *values[i];
            const Link& port = *labels[i].port;
            EXPECT_EQ(v.text, expectedText(port.value(), port.isSigned16(), c.format)) << port.displayName();
            const Box box = glyphs(v);
            // Near the port: within a short reach of the point where the wire leaves.
            const double dx = std::max({box.left - port.anchorX(), port.anchorX() - box.right, 0.0});
            const double dy = std::max({box.bottom - port.anchorY(), port.anchorY() - box.top, 0.0});
            EXPECT_LE(std::hypot(dx, dy), 26.0) << v.text;
            for (const Box& o : others)
                EXPECT_FALSE(box.overlaps(o))
                    << "\"" << v.text << "\" at " << box.left << "," << box.bottom << " covers " << o.left << ","
                    << o.bottom << " to " << o.right << "," << o.top;
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(box.overlaps(glyphs(*values[j]))) << v.text << " and " << values[j]->text;
        }
    }
}

}  // namespace

// A practice question's wire shows "?" until its step; every other label keeps its value.
TEST(WireValues, TheAskedWireShowsAQuestionMark) {
    Simulator sim;
    simtest::loadProgram(sim, LayoutKind::Forwarding, "ADDI $1, $0, 12\nADDI $2, $0, 5\nNOP\nNOP\nADD $3, $1, $2\n",
                         {});
    simtest::steps(sim, 6);  // the ADD in EX: 12 + 5
    sim.view().showValues = true;
    int alu = -1;
    for (size_t i = 0; i < sim.components().size(); ++i)
        if (sim.components()[i]->kind == ComponentKind::ALU) alu = int(i);
    ASSERT_GE(alu, 0);
    const Link* result = sim.components()[size_t(alu)]->port(ALU::Result);
    ASSERT_EQ(result->value(), 17u);
    auto labelOf = [&](const Link* port) -> std::string {
        RecordingPainter painter;
        sim.Draw(painter);
        for (const WireValueLabel& l : sim.wireValues().labels())
            if (l.port == port) return std::string(l.text.view());
        return "(none)";
    };
    EXPECT_EQ(labelOf(result), "17");
    sim.view().hiddenValueComponent = alu;
    sim.view().hiddenValuePort = ALU::Result;
    EXPECT_EQ(labelOf(result), "?");
    sim.view().hiddenValueComponent = -1;
    EXPECT_EQ(labelOf(result), "17");
}
