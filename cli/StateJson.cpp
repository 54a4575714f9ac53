#include "cli/StateJson.h"

#include <charconv>
#include <cstring>
#include <unordered_map>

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
            const auto& targets = static_cast<const OutputLink*>(port)->targets;
            if (targets.empty()) continue;
            sources.push_back({port, &owner, uint32_t(wireList.size()), uint32_t(targets.size())});
            for (const InputLink* target : targets) {
                const auto found = indexOf.find(target->owner);
                const size_t to = found == indexOf.end() ? registry.size() : found->second;
                const size_t begin = wireText.size();
                wireText += wireList.empty() ? "{\"from\": [" : ", {\"from\": [";
                wireText += std::to_string(c) + ", " + std::to_string(p) + "], \"to\": [" + std::to_string(to) +
                            ", " + std::to_string(target->index) + "], \"colour\": \"";
                wireList.push_back({target->owner, uint32_t(begin), uint32_t(wireText.size() - begin)});
            }
        }
    }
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
    const StageKinds& kinds = sim.stageKinds();
    out += ", \"wires\": [";
    for (const Source& source : sources) {
        // Colour, fade and value belong to the source port, shared by all its wires.
        const WireColourChoice choice = wireColourKey(source.port, *source.owner, kinds, singleCycle);
        const bool inactive = choice.key == ColourKey::InactiveLink;
        char colour[24] = "inactive";
        if (!inactive) {
            std::memcpy(colour, "stage", 5);
            *std::to_chars(colour + 5, colour + sizeof colour - 1, int(choice.key) - int(ColourKey::Stage1) + 1).ptr = 0;
        }
        char fade[32];
        const char* fadeEnd =
            std::to_chars(fade, fade + sizeof fade, inactive ? 1.0 : double(choice.fade), std::chars_format::fixed, 1)
                .ptr;
        char value[16];
        const char* valueEnd = std::to_chars(value, value + sizeof value, uint32_t(source.port->value())).ptr;
        for (uint32_t w = source.firstWire; w < source.firstWire + source.wireCount; ++w) {
            const Wire& wire = wireList[w];
            out.append(wireText, wire.textBegin, wire.textLength);
            out += colour;
            out += "\", \"fade\": ";
            out.append(fade, size_t(fadeEnd - fade));
            out += ", \"bold\": ";
            out += isBoldWire(*source.port, *source.owner, *wire.destination, singleCycle) ? "true" : "false";
            out += ", \"value\": ";
            out.append(value, size_t(valueEnd - value));
            out += '}';
        }
    }
    out += ']';
}
