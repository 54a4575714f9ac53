#include "sim/StageCaptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>

#include "model/PC.h"
#include "sim/Hazards.h"
#include "sim/Simulator.h"

namespace {

// Advance widths of GLUT_BITMAP_HELVETICA_10 for characters 32..126, as
// glutBitmapWidth reports them; kept here so captions are laid out without a display.
constexpr unsigned char Widths[95] = {3, 3, 4, 6, 6, 9, 8, 3, 4,  4, 4, 6, 3, 7, 3, 3, 6, 6, 6, 6, 6, 6, 6, 6,
                                      6, 6, 3, 3, 6, 5, 6, 6, 11, 7, 7, 8, 8, 7, 6, 8, 8, 3, 5, 7, 6, 9, 8, 8,
                                      7, 8, 7, 7, 5, 8, 7, 9, 7,  7, 7, 3, 3, 3, 6, 6, 3, 5, 6, 5, 6, 5, 4, 6,
                                      6, 2, 2, 5, 2, 8, 6, 6, 6,  6, 4, 5, 4, 5, 6, 8, 6, 5, 5, 3, 3, 3, 7};

constexpr const char* StageNames[5] = {"IF", "ID", "EX", "MEM", "WB"};
constexpr uint64_t EmptySlot = ~uint64_t(0);

// Baselines: the top caption line sits in the strip above every layout's highest
// wire; the counter in the lower-left corner below the lowest.
constexpr float TopBaseline = 172.0f;
constexpr float BottomBaseline = 1.2f;
constexpr float LeftMargin = 1.0f;
constexpr int RightEdgePixels = 1148;
constexpr int GapPixels = 8;

// The canonical text at an address without its line break, or empty.
std::string_view instructionText(const Simulator& sim, uint64_t address) {
    if (!sim.assembled() || address == EmptySlot || sim.program().KindAt(address) == Mnemonic::None) return {};
    std::string_view text = sim.LineAt(address).text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

template <typename... Args>
void format(Caption& c, const char* pattern, Args... args) {
    const int n = std::snprintf(c.buffer.data(), c.buffer.size(), pattern, args...);
    c.length = n < 0 ? 0 : std::min(size_t(n), c.buffer.size() - 1);
}

void measure(Caption& c, size_t textOffset, double scale) {
    c.width = int(std::ceil(CaptionTextWidth(c.text()) * scale));
    c.textStart = int(std::ceil(CaptionTextWidth(c.text().substr(0, std::min(textOffset, c.length))) * scale));
}

// Pixel starts of captions on one line: each as near its anchor as it can be
// without running into the one before or off the right edge. False when the
// line cannot hold them (the first would then start left of the margin).
bool placeOnLine(std::span<const int> anchors, std::span<const int> widths, std::span<int> starts) {
    int end = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        starts[i] = i == 0 ? anchors[i] : std::max(anchors[i], end + GapPixels);
        end = starts[i] + widths[i];
    }
    int limit = RightEdgePixels;
    for (size_t i = starts.size(); i-- > 0;) {
        starts[i] = std::min(starts[i], limit - widths[i]);
        limit = starts[i] - GapPixels;
    }
    return starts.empty() || starts[0] >= int(LeftMargin * CaptionPixelsPerUnitX);
}

bool inFlight(const Simulator& sim, uint64_t address) {
    const auto& slots = sim.slotAddresses();
    return std::find(slots.begin(), slots.end(), address) != slots.end();
}

// Where a line starting at pixel `left` that is too long for the drawing breaks: after the
// last sentence that fits, else after the last word that fits; 0 when it fits whole.
size_t lineBreak(std::string_view text, int left, double scale) {
    auto fits = [&](size_t n) { return left + CaptionTextWidth(text.substr(0, n)) * scale <= RightEdgePixels; };
    if (fits(text.size())) return 0;
    size_t word = 0;
    for (size_t i = text.find(' '); i != std::string_view::npos && fits(i); i = text.find(' ', i + 1)) {
        if (i > 0 && text[i - 1] == '.') return i + 1;
        word = i + 1;
    }
    return word;
}

// Places a line of text at the baseline; when it is too long for the drawing, the rest goes
// on a line below.
void placeLine(Caption& c, Caption& more, double scale, float baseline, float lineHeight) {
    c.x = HintLeft;
    c.y = baseline;
    const size_t cut = lineBreak(c.text(), int(HintLeft * CaptionPixelsPerUnitX), scale);
    if (cut > 0) {
        const std::string_view rest = c.text().substr(cut);
        format(more, "%.*s", int(rest.size()), rest.data());
        c.length = cut - 1;  // without the space the line broke at
        more.colour = c.colour;
        more.x = HintLeft;
        more.y = baseline - lineHeight;
        measure(more, 0, scale);
    }
    measure(c, 0, scale);
}

// The marks against the program, a line under `lowest` (no higher than the hint's place): those
// of the instruction in EX; once the run has left the program, the branch that left it and a
// sentence saying so instead.
void computeWrong(const Simulator& sim, StageCaptions& out, double scale, float lowest, float lineHeight) {
    char sentence[256];
    const float baseline = std::min(HintBaseline, lowest - lineHeight);
    if (const uint64_t diverged = DivergedCycle(sim); diverged != 0) {
        FormatDiverged(diverged, sentence, sizeof sentence);
        const Caption& mem = out.stages[BranchStage];
        const BranchMark branch = BranchMarkInMem(sim);
        if (branch != BranchMark::None && mem.names) {
            const std::string_view text = instructionText(sim, mem.address);
            format(out.wrong, "%.*s %s. %s", int(text.size()), text.data(), BranchMarkSentence(branch), sentence);
            out.wrong.colour = mem.colour;
            out.wrong.names = true;
            out.wrong.address = mem.address;
        } else {
            format(out.wrong, "%s", sentence);
            out.wrong.colour = ColourKey::Text;
        }
        placeLine(out.wrong, out.wrongMore, scale, baseline, lineHeight);
        return;
    }
    const Caption& ex = out.stages[HazardStage];
    if (!ex.names || FormatHazards(HazardsInEx(sim), sentence, sizeof sentence) == 0) return;
    const std::string_view text = instructionText(sim, ex.address);
    format(out.wrong, "%.*s %s", int(text.size()), text.data(), sentence);
    out.wrong.colour = ex.colour;
    out.wrong.names = true;
    out.wrong.address = ex.address;
    placeLine(out.wrong, out.wrongMore, scale, baseline, lineHeight);
}

void computeHint(const Simulator& sim, Caption& c, Caption& more, double scale, float baseline, float lineHeight) {
    c = Caption{};
    more = Caption{};
    const bool page = sim.view().frontEnd == FrontEnd::Page;
    const auto& lines = sim.program().Lines();
    if (std::none_of(lines.begin(), lines.end(), [](const auto& line) { return !line.second.text.empty(); })) {
        format(c, "%s",
               page ? "No program yet: choose one under Examples, or type one on the Editor page and Parse"
                    : "No program yet: File > Open Example, or type one on the Editor page and Parse");
        c.colour = ColourKey::Text;
        placeLine(c, more, scale, baseline, lineHeight);
        return;
    }
    if (!HighlightLeavesNothingColoured(sim)) return;
    const char* Action =
        page ? "Select a coloured row in the instruction list, or untick Highlight single instruction in Options."
             : "Select a coloured row in the instruction list, or untick Highlight single instruction in Edit > "
               "Options.";
    const std::optional<uint64_t> selected = sim.selectedInstruction();
    const std::string_view text = selected ? instructionText(sim, *selected) : std::string_view();
    const auto address = static_cast<unsigned long long>(selected.value_or(0));
    if (!selected)
        format(c, "Nothing is coloured: no instruction is selected. %s", Action);
    else if (text.empty())
        format(c, "Nothing is coloured: address %llu holds no instruction. %s", address, Action);
    else if (inFlight(sim, *selected))
        // Only when the highlight was not moved on after a step (the window always moves it).
        format(c, "Nothing is coloured: no instruction is highlighted. %s", Action);
    else
        format(c, "Nothing is coloured: %.*s (address %llu) is not in the pipeline in this cycle. %s", int(text.size()),
               text.data(), address, Action);
    c.colour = ColourKey::Text;
    // Too long for one line at a larger text size: the rest goes on a line below.
    placeLine(c, more, scale, baseline, lineHeight);
}

}  // namespace

int CaptionTextWidth(std::string_view text) {
    int width = 0;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        width += c >= 32 && c <= 126 ? Widths[c - 32] : 0;
    }
    return width;
}

bool HighlightLeavesNothingColoured(const Simulator& sim) {
    if (sim.layout() == LayoutKind::Simple || !sim.view().options.highlightSingleInstruction) return false;
    // With no instruction in the datapath it is dark whatever is selected; the highlight is not why.
    const auto& kinds = sim.stageKinds();
    if (std::all_of(kinds.begin(), kinds.end(), [](Mnemonic k) { return k == Mnemonic::None; })) return false;
    // A wire takes the highlighted stage's colour only when its instruction uses it; nothing uses an empty slot.
    const int stage = sim.stageRing().highlightStage;
    return stage < 0 || stage > 4 || kinds[size_t(stage)] == Mnemonic::None;
}

int StageCaptionAt(const StageCaptions& captions, double x, double y) {
    // The glyph box at the text size with a pixel's margin, so a click on a thin letter counts.
    const double ascent = CaptionAscent * captions.scale, descent = CaptionDescent * captions.scale;
    for (int s = 0; s < captions.count; ++s) {
        const Caption& c = captions.stages[size_t(s)];
        if (c.length == 0) continue;
        const double left = c.x - 1.0 / CaptionPixelsPerUnitX;
        const double right = c.x + (c.width + 1.0) / CaptionPixelsPerUnitX;
        const double bottom = c.y - (descent + 1.0) / CaptionPixelsPerUnitY;
        const double top = c.y + (ascent + 1.0) / CaptionPixelsPerUnitY;
        if (x >= left && x <= right && y >= bottom && y <= top) return s;
    }
    return -1;
}

CaptionBand HintBand(const Caption& hint, double scale) {
    // Half a pixel above and below the glyphs; in pixels at the normal size, 840.75 to 854.25 between the
    // wires at 840 and 855.
    const auto s = float(scale);
    return {hint.x - 3.0f * s / CaptionPixelsPerUnitX, hint.y - (CaptionDescent + 0.25f) * s / CaptionPixelsPerUnitY,
            hint.x + (float(hint.width) + 3.0f * s) / CaptionPixelsPerUnitX,
            hint.y + (CaptionAscent + 0.25f) * s / CaptionPixelsPerUnitY};
}

uint64_t CurrentCycle(const Simulator& sim) { return CycleAfterSteps(sim.layout(), sim.stepsSinceReset()); }

uint64_t CycleAfterSteps(LayoutKind layout, uint64_t steps) {
    return (layout == LayoutKind::Simple ? steps / PassesPerInstruction : steps) + 1;
}

void ComputeStageCaptions(const Simulator& sim, StageCaptions& out) {
    const double scale = sim.view().textScale;
    // Larger text reaches higher: the top line comes down so it stays on the drawing.
    const float topBaseline = TopBaseline - float((scale - 1) * CaptionAscent) / CaptionPixelsPerUnitY;
    format(out.cycle, "cycle %llu", static_cast<unsigned long long>(CurrentCycle(sim)));
    out.cycle.colour = ColourKey::Text;
    out.cycle.x = LeftMargin;
    out.cycle.y = BottomBaseline;
    measure(out.cycle, 0, scale);
    out.scale = scale;
    out.wrong = Caption{};
    out.wrongMore = Caption{};
    const float lineHeight = float(scale * (CaptionAscent + CaptionDescent + 2)) / CaptionPixelsPerUnitY;
    // The hint goes a line below the lowest line of captions, never higher than between the top wires.
    auto hintUnder = [&](float lowest) {
        computeHint(sim, out.hint, out.hintMore, scale, std::min(HintBaseline, lowest - lineHeight), lineHeight);
    };

    if (sim.layout() == LayoutKind::Simple) {
        out.count = 1;
        Caption& c = out.stages[0];
        const uint64_t pc = sim.pc() ? sim.pc()->port(PC::Output)->value() : 0;
        const std::string_view text = instructionText(sim, pc);
        const int pass = int(sim.stepsSinceReset() % PassesPerInstruction) + 1;
        format(c, "pass %d of %d: %.*s", pass, PassesPerInstruction, int(text.empty() ? 16 : text.size()),
               text.empty() ? "(no instruction)" : text.data());
        c.colour = text.empty() ? ColourKey::Text : ColourKey::Stage1;
        c.bubble = c.struck = false;
        c.names = !text.empty();
        c.address = pc;
        c.x = LeftMargin;
        c.y = topBaseline;
        measure(c, c.length - (text.empty() ? 16 : text.size()), scale);
        hintUnder(topBaseline);
        return;
    }

    out.count = 5;
    const Component* registers[4] = {sim.ifId(), sim.idEx(), sim.exMem(), sim.memWb()};
    std::array<int, 5> anchors{}, widths{}, starts{};
    for (int s = 0; s < 5; ++s) {
        Caption& c = out.stages[size_t(s)];
        const int slot = sim.slotOfStage(s);
        const Simulator::Flush flush = sim.slotFlushes()[size_t(slot)];
        const std::string_view text = instructionText(sim, sim.slotAddresses()[size_t(slot)]);
        c.address = sim.slotAddresses()[size_t(slot)];
        c.bubble = text.empty() || flush == Simulator::Flush::Earlier;
        c.names = !c.bubble;
        c.struck = !c.bubble && flush == Simulator::Flush::ThisStep;
        const size_t labelLength = std::char_traits<char>::length(StageNames[s]) + 2;
        // A stall holds the instructions in IF and ID where they were.
        const bool held = sim.stalledInLastStep() && s <= 1;
        if (c.bubble)
            format(c, "%s: (bubble)", StageNames[s]);
        else
            format(c, "%s: %.*s%s", StageNames[s], int(text.size()), text.data(), held ? " (stall)" : "");
        // As on the wires: with a single instruction highlighted only its stage keeps its colour.
        const bool shown = !sim.view().options.highlightSingleInstruction || sim.stageRing().highlightStage == s;
        c.colour = c.bubble || !shown ? ColourKey::Text : ColourKey(int(ColourKey::Stage1) + slot);
        measure(c, labelLength, scale);
        // Each caption belongs just right of the register before its stage.
        const Component* before = s > 0 ? registers[s - 1] : nullptr;
        const float x = before ? float(before->x + before->width) + LeftMargin : LeftMargin;
        anchors[size_t(s)] = int(x * CaptionPixelsPerUnitX);
        widths[size_t(s)] = c.width;
    }

    // One line when it holds all five; else as many as fit on the first and the rest below.
    size_t onFirst = 5;
    while (!placeOnLine(std::span(anchors).first(onFirst), std::span(widths).first(onFirst),
                        std::span(starts).first(onFirst)) &&
           onFirst > 1)
        --onFirst;
    if (onFirst < 5)
        placeOnLine(std::span(anchors).subspan(onFirst), std::span(widths).subspan(onFirst),
                    std::span(starts).subspan(onFirst));
    for (size_t s = 0; s < 5; ++s) {
        Caption& c = out.stages[s];
        c.x = float(starts[s]) / CaptionPixelsPerUnitX;
        c.y = s < onFirst ? topBaseline : topBaseline - lineHeight;
    }
    const float lowest = onFirst < 5 ? topBaseline - lineHeight : topBaseline;
    hintUnder(lowest);
    // Under the hint when there is one, else where the hint would stand.
    const float hintLast = out.hintMore.length > 0 ? out.hintMore.y : out.hint.y;
    computeWrong(sim, out, scale, out.hint.length > 0 ? hintLast : lowest, lineHeight);
}
