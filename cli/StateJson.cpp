#include "cli/StateJson.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "cli/Options.h"
#include "cli/Output.h"
#include "model/Node.h"
#include "model/WireRules.h"
#include "sim/Simulator.h"

namespace {

const char* mnemonicText(Mnemonic m) {
    static const char* const names[MnemonicCount] = {"",    "lw",  "sw",  "addi", "beq", "add",
                                                     "sub", "slt", "and", "or",   "nop"};
    const int k = int(m);
    return k >= 0 && k < MnemonicCount ? names[k] : "";
}

// Room the writer asks for: the fixed part of a line with the longest names and numbers,
// and one data item at its longest.
constexpr size_t HeadBound = 1024;
constexpr size_t DataItemBound = 48;

template <class Number>
char* putNumber(char* to, Number n) {
    return std::to_chars(to, to + 24, n).ptr;
}

int32_t signed32(uint64_t v) { return int32_t(uint32_t(v)); }

// Everything a wire's line holds after its fixed start, at its longest for the usual colours and fades.
constexpr const char* WireTail = "inactive\", \"fade\": 0.0, \"bold\": false, \"value\": 4294967295}";

// "inactive", or "stage1" to "stage5" for the five stage colours (the only keys a wire takes);
// 16 bytes can be read from each (see putShort).
std::string_view colourName(ColourKey key) {
    static const char names[6][16] = {"inactive", "stage1", "stage2", "stage3", "stage4", "stage5"};
    const int stage = int(key) - int(ColourKey::Stage1);
    if (key == ColourKey::InactiveLink || stage < 0 || stage >= 5) return names[0];
    return names[stage + 1];
}

char* put(char* to, std::string_view text) {
    std::memcpy(to, text.data(), text.size());
    return to + text.size();
}

// A wire's line is a dozen short pieces; copying a fixed Size (one or two vector moves, no
// call) and moving on by the real length is what makes a traced line cheap. from must have
// Size readable bytes, and to room for Size.
template <size_t Size>
char* putShort(char* to, const char* from, size_t length) {
    if (length > Size) return put(to, std::string_view(from, length));
    std::memcpy(to, from, Size);
    return to + length;
}

// The fixed start of a wire is at most this long in practice; wireText is padded by as much.
constexpr size_t PrefixCopy = 64;

}  // namespace

StateWriter::StateWriter(const Simulator& sim, bool wires)
    : sim(sim),
      registers(sim.MemoryAt(1)),
      data(sim.MemoryAt(2)),
      pcOutput(sim.pc()->port(1)),
      singleCycle(sim.layout() == LayoutKind::Simple),
      wires(wires) {
    if (!wires) return;
    const auto registry = sim.components();
    std::unordered_map<const Component*, size_t> indexOf;
    for (size_t i = 0; i < registry.size(); ++i) indexOf.emplace(registry[i], i);
    // Wires in drawing order: by source component, then port, then target.
    for (size_t c = 0; c < registry.size(); ++c) {
        const Component& owner = *registry[c];
        for (int p = 0; p < owner.portCount(); ++p) {
            const Link* port = owner.port(p);
            if (!port || !port->isOutput()) continue;
            const auto* output = static_cast<const OutputLink*>(port);
            if (output->targets().empty()) continue;
            sources.push_back({port, &owner, resolveJunctions(output), uint32_t(wireList.size()),
                               uint32_t(output->targets().size()), false});
            for (const InputLink* target : output->targets()) {
                const auto found = indexOf.find(target->owner());
                const size_t to = found == indexOf.end() ? registry.size() : found->second;
                const size_t begin = wireText.size();
                wireText += wireList.empty() ? "{\"from\": [" : ", {\"from\": [";
                wireText += std::to_string(c) + ", " + std::to_string(p) + "], \"to\": [" + std::to_string(to) + ", " +
                            std::to_string(target->index()) + "], \"colour\": \"";
                const bool dataWire = isDataWire(*port, owner, *target->owner());
                wireList.push_back({uint32_t(begin), uint32_t(wireText.size() - begin), dataWire});
                sources.back().anyData |= dataWire;
            }
        }
    }
    // Room also for a fade longer than any the drawing uses (at most 48 characters) and for
    // the last piece's fixed-size copy.
    wiresBound = wireText.size() + wireList.size() * (std::strlen(WireTail) + 64) + 16 + PrefixCopy;
    wireText.append(PrefixCopy, ' ');
}

void StateWriter::Append(Output& out, uint64_t steps) const {
    size_t entries = 0;
    data->ForEachNonZero([&entries](uint64_t, uint64_t) { ++entries; });
    char* const begin = out.Room(HeadBound + entries * DataItemBound + wiresBound);
    char* p = put(begin, "{\"layout\": \"");
    p = put(p, LayoutName(sim.layout()));
    p = put(p, "\", \"steps\": ");
    p = putNumber(p, steps);
    p = put(p, ", \"pc\": ");
    p = putNumber(p, pcOutput->value());
    p = put(p, ", \"stages\": [");
    const StageKinds& kinds = sim.stageKinds();
    for (int s = 0; s < 5; ++s) {
        p = put(p, s ? ", \"" : "\"");
        p = put(p, mnemonicText(kinds[s]));
        *p++ = '"';
    }
    p = put(p, "], \"registers\": [");
    for (uint64_t r = 0; r < 32; ++r) {
        if (r) p = put(p, ", ");
        p = putNumber(p, signed32(registers->Read(r)));
    }
    p = put(p, "], \"data\": {");
    bool first = true;
    data->ForEachNonZero([&](uint64_t address, uint64_t value) {
        if (uint32_t(value) == 0) return;
        p = put(p, first ? "\"" : ", \"");
        p = putNumber(p, address);
        p = put(p, "\": ");
        p = putNumber(p, signed32(value));
        first = false;
    });
    *p++ = '}';
    if (wires) p = putWires(p);
    p = put(p, "}\n");
    out.Commit(p);
}

char* StateWriter::putWires(char* p) const {
    p = put(p, ", \"wires\": [");
    const StageKinds& kinds = sim.stageKinds();
    // Wires are reported as a plain drawing shows them: every instruction in its colour, no bold data lines.
    ViewState plain = sim.view();
    plain.options.highlightSingleInstruction = false;
    plain.options.boldDataLines = false;
    // Fade takes a handful of values; format each change only.
    float lastFade = -1.0f;
    char fade[48];
    size_t fadeLength = 0;
    for (const Source& source : sources) {
        // Colour, fade, boldness of the source and value belong to the source port, shared by all its wires.
        const WireColourChoice choice = wireColourKey(plain, source.port, *source.owner, kinds, singleCycle);
        const bool inactive = choice.key == ColourKey::InactiveLink;
        const std::string_view colour = colourName(choice.key);
        const float shownFade = inactive ? 1.0f : choice.fade;
        if (shownFade != lastFade) {
            lastFade = shownFade;
            fadeLength = size_t(
                std::to_chars(fade, fade + sizeof fade, double(shownFade), std::chars_format::fixed, 1).ptr - fade);
        }
        const bool boldSource = source.anyData && isBoldSource(plain, *source.owner, singleCycle);
        char value[24];
        const size_t valueLength =
            size_t(putNumber(value, uint32_t(source.driver ? source.driver->value() : 0)) - value);
        for (uint32_t w = source.firstWire; w < source.firstWire + source.wireCount; ++w) {
            const Wire& wire = wireList[w];
            p = putShort<PrefixCopy>(p, wireText.data() + wire.textBegin, wire.textLength);
            p = putShort<16>(p, colour.data(), colour.size());
            p = put(p, "\", \"fade\": ");
            p = putShort<16>(p, fade, fadeLength);
            if (boldSource && wire.data) {
                p = put(p, ", \"bold\": true, \"value\": ");
            } else {
                p = put(p, ", \"bold\": false, \"value\": ");
            }
            p = putShort<16>(p, value, valueLength);
            *p++ = '}';
        }
    }
    *p++ = ']';
    return p;
}
