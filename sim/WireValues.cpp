/*
 * Finds a place beside each bold wire for its value and paints it there, so that the value covers
 * no part, caption or other value. Work that depends on the layout is split from work that depends
 * on the current step: Prepare gathers the fixed obstacles and sizes the label store, while Place
 * formats the values and searches for free spots on each call. Place runs Prepare itself when its
 * stored key no longer matches the simulator. Draw paints what the last Place left in the first
 * count entries of placed, so a Place has to come before it.
 */
#include "sim/WireValues.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/Component.h"
#include "model/WireRules.h"
#include "sim/Simulator.h"
#include "sim/StageCaptions.h"
#include "view/RecordingPainter.h"

namespace {

// A pixel's margin around the glyphs, so two labels never touch.
constexpr double MarginX = 1.0 / CaptionPixelsPerUnitX;
// Worked out apart from MarginX because a pixel may span a different distance on each axis.
constexpr double MarginY = 1.0 / CaptionPixelsPerUnitY;
// How far along the first piece of a wire a label may move away from its port, in world units.
constexpr double FarthestAlong = 24;
// The search starts at 0.5 and moves by this much, so a long wire is tried at 0.5, 2, 3.5 and so
// on up to 23: sixteen distances, two sides each. A smaller step finds tighter gaps but costs more
// overlap tests for each label.
constexpr double StepAlong = 1.5;
// Between a label and the wire it stands beside.
constexpr double Gap = 0.6;

// Takes the start of the baseline, not a corner: y grows upwards, so the descent is taken off for
// the bottom edge and the ascent added for the top. Sizes are passed without the margin, which is
// added here on all four sides; adding it in a caller as well would count it twice.
LabelBox boxAt(double x, double y, double width, double ascent, double descent) {
    return {x - MarginX, y - descent - MarginY, x + width + MarginX, y + ascent + MarginY};
}

// The two options are independent filters: something that is both a control line and on the
// program-counter path needs both switched on.
bool shown(const DisplayOptions& options, bool control, bool pcPath) {
    return (options.showControlLines || !control) && (options.showPcLines || !pcPath);
}

}  // namespace

// Turns pixel metrics into world units. The casts to double keep the fraction in the division,
// which matters for boxes only a few units high.
LabelBox TextBox(double x, double y, std::string_view text) {
    return boxAt(x, y, CaptionTextWidth(text) / double(CaptionPixelsPerUnitX),
                 CaptionAscent / double(CaptionPixelsPerUnitY), CaptionDescent / double(CaptionPixelsPerUnitY));
}

// Rebuilds the obstacles from nothing and clears the stored labels, but leaves count as it was.
// Labels may therefore be read or drawn again only after the next Place, which is why Place calls
// this before it resets count.
void WireValueLabels::Prepare(const Simulator& sim) {
    const DisplayOptions& options = sim.view().options;
    obstacles.clear();
    size_t outputs = 0;
    for (const Component* c : sim.components()) {
        // The port list ends at the first null. Outputs are counted before the filter below, so
        // junctions and parts not shown count too; the total is an upper limit on the labels Place
        // can need, since it makes at most one for an output.
        for (int i = 0; const Link* p = c->port(i); ++i) outputs += p->isOutput() ? 1 : 0;
        // A junction is no obstacle, and neither is a part the options hide, so labels may stand
        // where those would be.
        if (c->kind == ComponentKind::Node || !shown(options, c->isControl(), c->isPcPath())) continue;
        obstacles.push_back({c->x, c->y, c->x + c->boxWidth(), c->y + c->boxHeight()});
    }
    // Every label the parts draw, where they draw it: one drawing, recorded.
    RecordingPainter recorder;
    sim.DrawParts(recorder);
    for (const RecordedShape& s : recorder.shapes)
        if (s.kind == RecordedShape::Kind::Text && !s.text.empty())
            obstacles.push_back(TextBox(s.points[0].x, s.points[0].y, s.text));
    // Sizing the store here is what lets Place fill it by index without growing it. It may move
    // the storage, so a span taken earlier from labels() must not be kept across this call.
    placed.assign(outputs, {});
    // These three values are the key that Place compares. Anything else that comes to change which
    // parts or labels are drawn, or where, has to join the key, or Place will go on using old
    // obstacles.
    preparedFor = sim.resetCount();
    preparedControl = options.showControlLines;
    preparedPc = options.showPcLines;
}

void WireValueLabels::Place(const Simulator& sim) {
    const ViewState& view = sim.view();
    if (preparedFor != sim.resetCount() || preparedControl != view.options.showControlLines ||
        preparedPc != view.options.showPcLines)
        Prepare(sim);
    // Start from no labels, so the overlap test compares a candidate with labels of this pass and
    // not with those of the previous one.
    count = 0;
    left = 0;
    // The captions are computed anew on each call and kept apart from obstacles, which last until
    // the next Prepare.
    StageCaptions captions;
    ComputeStageCaptions(sim, captions);
    // Captions have a scale of their own, so their height is scaled here, while the value labels
    // further down use the plain metrics.
    const double captionAscent = CaptionAscent * captions.scale / CaptionPixelsPerUnitY;
    const double captionDescent = CaptionDescent * captions.scale / CaptionPixelsPerUnitY;
    std::array<LabelBox, 9> captionBoxes{};
    size_t captionCount = 0;
    auto addCaption = [&](const Caption& c) {
        if (c.length > 0)
            captionBoxes[captionCount++] =
                boxAt(c.x, c.y, c.width / double(CaptionPixelsPerUnitX), captionAscent, captionDescent);
    };
    for (int s = 0; s < captions.count; ++s) addCaption(captions.stages[size_t(s)]);
    for (const Caption* c : {&captions.cycle, &captions.hint, &captions.hintMore, &captions.wrong, &captions.wrongMore})
        addCaption(*c);
    // Tests a candidate against the parts and their labels, then the captions, then the labels
    // already accepted. Only the first count entries of placed are looked at: the entry at count
    // is the one being filled, and those after it may hold labels from an earlier pass.
    auto free = [&](const LabelBox& box) {
        auto hit = [&box](const LabelBox& o) { return box.overlaps(o); };
        if (std::any_of(obstacles.begin(), obstacles.end(), hit)) return false;
        if (std::any_of(captionBoxes.begin(), captionBoxes.begin() + long(captionCount), hit)) return false;
        return std::none_of(placed.begin(), placed.begin() + long(count),
                            [&hit](const WireValueLabel& l) { return hit(l.box); });
    };

    const bool singleCycle = sim.layout() == LayoutKind::Simple;
    const StageRing& ring = sim.stageRing();
    // Stays null when no value is hidden. A negative component index is ruled out before the cast
    // to size_t, and a null port matches no output in the comparison below.
    const Link* hidden = nullptr;
    if (view.hiddenValueComponent >= 0 && size_t(view.hiddenValueComponent) < sim.components().size())
        hidden = sim.components()[size_t(view.hiddenValueComponent)]->port(view.hiddenValuePort);
    const double ascent = CaptionAscent / double(CaptionPixelsPerUnitY);
    const double descent = CaptionDescent / double(CaptionPixelsPerUnitY);
    // Places are given out first come, first served in component order, so an earlier component's
    // label can take the spot a later one would have used.
    for (const Component* c : sim.components()) {
        // A junction passes its wire's value on; the label stands at the wire's own source.
        if (c->kind == ComponentKind::Node || !shown(view.options, c->isControl(), c->isPcPath())) continue;
        for (int i = 0; const Link* p = c->port(i); ++i) {
            if (!p->isOutput() || !p->isValid() || !shown(view.options, p->isControl(), p->isPcPath())) continue;
            const auto& out = static_cast<const OutputLink&>(*p);
            if (count == placed.size()) return;
            // A slot is claimed only by the ++count at the end. If no place is found, the next
            // output overwrites the same entry, which keeps the accepted labels contiguous for
            // labels().
            WireValueLabel& label = placed[count];
            label.port = &out;
            label.text = FormatValueText(out.value(), false, out.isSigned16(), view.options.numberFormat);
            if (hidden == &out) {
                // The text is swapped before the width is measured, so the box fits the question
                // mark and its size gives no hint of how long the hidden value is.
                label.text = {};
                label.text.chars[label.text.length++] = '?';
            }
            const double width = CaptionTextWidth(label.text.view()) / double(CaptionPixelsPerUnitX);
            const double ax = out.anchorX(), ay = out.anchorY();
            bool bold = false, done = false;
            // One output can feed several wires but gets a single label. Its bold wires are tried
            // in order, and the first with a free spot ends the search.
            for (const InputLink* target : out.targets()) {
                const Component& to = *target->owner();
                if (!shown(view.options, to.isControl(), to.isPcPath()) ||
                    !isBoldWire(view, ring, out, *c, to, singleCycle))
                    continue;
                bold = true;
                // Beside the wire's first piece, sliding away from the port until the place is free.
                const Point next = target->waypoints().empty()
                                       ? Point{double(target->anchorX()), double(target->anchorY())}
                                       : target->waypoints().front();
                const double dx = next.x - ax, dy = next.y - ay;
                // The minimum of 1 ensures that even a very short piece is tried at t = 0.5. A
                // piece 10 units long is tried at 0.5, 2, 3.5, 5, 6.5, 8 and 9.5.
                const double length = std::max(std::hypot(dx, dy), 1.0);
                // A sloping piece is treated as lying along its longer axis, and a tie counts as
                // horizontal.
                const bool across = std::abs(dx) >= std::abs(dy);
                for (double t = 0.5; t <= std::min(length, FarthestAlong) && !done; t += StepAlong) {
                    for (int side = 0; side < 2 && !done; ++side) {
                        double x = 0, y = 0;
                        if (across) {
                            // The text runs away from the port in either direction. With ax = 100,
                            // t = 2 and width = 6, a wire to the right starts its label at 102;
                            // one to the left starts it at 92, so that it ends at 98, again 2 from
                            // the port.
                            x = dx >= 0 ? ax + t : ax - t - width;
                            // Side 0 is above the wire, side 1 below. y is the baseline, so the
                            // descent is added above and the ascent taken off below to leave Gap
                            // between the wire and the glyphs themselves.
                            y = side == 0 ? ay + Gap + descent : ay - Gap - ascent;
                        } else {
                            x = side == 0 ? ax + Gap : ax - Gap - width;
                            // On a wire going down, the ascent is taken off too, so that the top
                            // of the glyphs, and not the baseline, is t below the port.
                            y = dy >= 0 ? ay + t : ay - t - ascent;
                        }
                        const LabelBox box = boxAt(x, y, width, ascent, descent);
                        if (!free(box)) continue;
                        label.x = x;
                        label.y = y;
                        label.box = box;
                        done = true;
                    }
                }
                if (done) break;
            }
            // An output whose bold wires offered no free spot adds one to left, however many such
            // wires it has. An output with no bold wire to a shown component adds to neither
            // count.
            if (done)
                ++count;
            else if (bold)
                ++left;
        }
    }
}

void WireValueLabels::Draw(const Simulator& sim, Painter& painter) const {
    const ViewState& view = sim.view();
    const Colour& background = view.colours[ColourKey::Background];
    const bool singleCycle = sim.layout() == LayoutKind::Simple;
    SavedPainterState saved(painter);
    // Place measured the text at the plain caption size, so the text is drawn at that size too; at
    // a larger one the digits would run out of the boxes kept free for them.
    painter.setTextScale(1.0);
    for (const WireValueLabel& l : labels()) {
        // A backing in the background's colour keeps the digits clear of the wires they stand on.
        Colour backing = background;
        backing.a = 0.85f;
        const LabelBox& b = l.box;
        // The corners go in strip order, bottom pair then top pair, so the two triangles share a
        // diagonal and fill the box. Going round the edge instead would leave part of it
        // unpainted.
        const std::array<PaintVertex, 4> area{{{b.left, b.bottom, backing},
                                               {b.right, b.bottom, backing},
                                               {b.left, b.top, backing},
                                               {b.right, b.top, backing}}};
        painter.shape(PaintShape::TriangleStrip, area);
        // The digits take their wire's colour, passed through readableOn with the background. This
        // comes after the backing is painted, so the text lies on top of it.
        const Colour ink = wireColour(view, sim.stageRing(), l.port, *l.port->owner(), sim.stageKinds(), singleCycle);
        painter.text(l.x, l.y, l.text.view(), readableOn(ink, background));
    }
}
