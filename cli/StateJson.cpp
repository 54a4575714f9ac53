#include "cli/StateJson.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "model/Node.h"

#include "sim/Drawing.h"
#include "sim/Simulator.h"

namespace {

const char* layoutName(LayoutKind kind) {
    switch (kind) {
    case LayoutKind::Pipelined: return "pipelined";
    case LayoutKind::Forwarding: return "forwarding";
    case LayoutKind::Simple: break;
    }
    return "simple";
}

const char* mnemonicText(Mnemonic m) {
    static const char* const names[MnemonicCount] = {"",    "lw",  "sw",  "addi", "beq", "add",
                                                     "sub", "slt", "and", "or",   "nop"};
    const int k = int(m);
    return k >= 0 && k < MnemonicCount ? names[k] : "";
}

template <class Number>
void appendNumber(std::string& out, Number n) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, n).ptr;
    out.append(text, size_t(end - text));
}

int32_t signed32(uint64_t v) { return int32_t(uint32_t(v)); }

// Everything a wire's line holds after its fixed start, at its longest for the usual colours and fades.
constexpr const char* WireTail = "inactive\", \"fade\": 0.0, \"bold\": false, \"value\": 4294967295}";

// "inactive", or "stage1" to "stage5" for the five stage colours (the only keys a wire takes).
std::string_view colourName(ColourKey key) {
    static const std::string_view stages[] = {"stage1", "stage2", "stage3", "stage4", "stage5"};
    const int stage = int(key) - int(ColourKey::Stage1);
    if (key == ColourKey::InactiveLink || stage < 0 || stage >= 5) return "inactive";
    return stages[stage];
}

char* put(char* to, std::string_view text) {
    std::memcpy(to, text.data(), text.size());
    return to + text.size();
}

}  // namespace

StateWriter::StateWriter(const Simulator& sim, bool wires)
    : sim(sim),
      registers(sim.MemoryAt(1)),
      data(sim.MemoryAt(2)),
      pcOutput(sim.pc()->port(1)),
      singleCycle(sim.layout() == LayoutKind::Simple),
      wires(wires) {
    if (!wires) return;
    const auto& registry = sim.components();
    std::unordered_map<const Component*, size_t> indexOf;
    for (size_t i = 0; i < registry.size(); ++i) indexOf.emplace(registry[i].get(), i);
    // Wires in drawing order: by source component, then port, then target.
    for (size_t c = 0; c < registry.size(); ++c) {
        const Component& owner = *registry[c];
        for (int p = 0; p < owner.portCount(); ++p) {
            const Link* port = owner.port(p);
            if (!port || !port->isOutput) continue;
            const auto* output = static_cast<const OutputLink*>(port);
            if (output->targets.empty()) continue;
            sources.push_back({port, &owner, resolveJunctions(output), uint32_t(wireList.size()),
                               uint32_t(output->targets.size()), false});
            for (const InputLink* target : output->targets) {
                const auto found = indexOf.find(target->owner);
                const size_t to = found == indexOf.end() ? registry.size() : found->second;
                const size_t begin = wireText.size();
                wireText += wireList.empty() ? "{\"from\": [" : ", {\"from\": [";
                wireText += std::to_string(c) + ", " + std::to_string(p) + "], \"to\": [" + std::to_string(to) +
                            ", " + std::to_string(target->index) + "], \"colour\": \"";
                const bool dataWire = isDataWire(*port, owner, *target->owner);
                wireList.push_back({uint32_t(begin), uint32_t(wireText.size() - begin), dataWire});
                sources.back().anyData |= dataWire;
            }
        }
    }
    // Room for a colour or fade longer than any the drawing uses, too.
    wiresBound = wireText.size() + wireList.size() * (std::strlen(WireTail) + 64) + 16;
}

void StateWriter::Append(std::string& out, uint64_t steps) const {
    out += "{\"layout\": \"";
    out += layoutName(sim.layout());
    out += "\", \"steps\": ";
    appendNumber(out, steps);
    out += ", \"pc\": ";
    appendNumber(out, pcOutput->value());
    out += ", \"stages\": [";
    const StageKinds& kinds = sim.stageKinds();
    for (int s = 0; s < 5; ++s) {
        out += s ? ", \"" : "\"";
        out += mnemonicText(kinds[s]);
        out += '"';
    }
    out += "], \"registers\": [";
    for (uint64_t r = 0; r < 32; ++r) {
        if (r) out += ", ";
        appendNumber(out, signed32(registers->Read(r)));
    }
    out += "], \"data\": {";
    bool first = true;
    for (const auto& [address, value] : data->NonZeroEntries()) {
        if (uint32_t(value) == 0) continue;
        out += first ? "\"" : ", \"";
        appendNumber(out, address);
        out += "\": ";
        appendNumber(out, signed32(value));
        first = false;
    }
    out += '}';
    if (wires) appendWires(out);
    out += "}\n";
}

void StateWriter::appendWires(std::string& out) const {
    // The wires are most of a traced line: written straight into room made once.
    const size_t start = out.size();
    out.resize(start + wiresBound);
    char* p = out.data() + start;
    p = put(p, ", \"wires\": [");
    const StageKinds& kinds = sim.stageKinds();
    // Fade takes a handful of values; format each change only.
    float lastFade = -1.0f;
    char fade[32];
    size_t fadeLength = 0;
    for (const Source& source : sources) {
        // Colour, fade, boldness of the source and value belong to the source port, shared by all its wires.
        const WireColourChoice choice = wireColourKey(source.port, *source.owner, kinds, singleCycle);
        const bool inactive = choice.key == ColourKey::InactiveLink;
        const std::string_view colour = colourName(choice.key);
        const float shownFade = inactive ? 1.0f : choice.fade;
        if (shownFade != lastFade) {
            lastFade = shownFade;
            fadeLength = size_t(std::to_chars(fade, fade + sizeof fade, double(shownFade), std::chars_format::fixed, 1).ptr - fade);
        }
        const bool boldSource = source.anyData && isBoldSource(*source.owner, singleCycle);
        char value[16];
        const size_t valueLength = size_t(
            std::to_chars(value, value + sizeof value, uint32_t(source.driver ? source.driver->value() : 0)).ptr - value);
        for (uint32_t w = source.firstWire; w < source.firstWire + source.wireCount; ++w) {
            const Wire& wire = wireList[w];
            p = put(p, std::string_view(wireText).substr(wire.textBegin, wire.textLength));
            p = put(p, colour);
            p = put(p, "\", \"fade\": ");
            p = put(p, std::string_view(fade, fadeLength));
            p = put(p, boldSource && wire.data ? ", \"bold\": true, \"value\": " : ", \"bold\": false, \"value\": ");
            p = put(p, std::string_view(value, valueLength));
            *p++ = '}';
        }
    }
    *p++ = ']';
    out.resize(size_t(p - out.data()));
}
