#include "cli/StateJson.h"

#include <algorithm>
#include <unordered_map>

#include "cli/Options.h"
#include "cli/Output.h"
#include "model/Node.h"
#include "model/PC.h"
#include "model/WireRules.h"
#include "sim/Simulator.h"

namespace {

// Names of the kinds of instruction in the stages, by Mnemonic.
JsonName mnemonicName(Mnemonic m) {
    static constexpr JsonName names[MnemonicCount] = {"",    "lw",  "sw",  "addi", "beq", "add",
                                                      "sub", "slt", "and", "or",   "nop"};
    const int k = int(m);
    return k >= 0 && k < MnemonicCount ? names[k] : names[0];
}

// Room the writer asks for: the fixed part of a line with the longest names and numbers,
// and one data item at its longest.
constexpr size_t HeadBound = 1024;
constexpr size_t DataItemBound = 48;

int32_t signed32(uint64_t v) { return int32_t(uint32_t(v)); }

// The colours a wire takes: "inactive", or "stage1" to "stage5" for the five stage colours.
constexpr JsonName ColourNames[6] = {"inactive", "stage1", "stage2", "stage3", "stage4", "stage5"};

size_t colourIndex(ColourKey key) {
    const int stage = int(key) - int(ColourKey::Stage1);
    if (key == ColourKey::InactiveLink || stage < 0 || stage >= 5) return 0;
    return size_t(stage + 1);
}

// The most a fade (of any float) or a wire's value takes.
constexpr size_t FadeBound = 48;
constexpr size_t ValueBound = 10;

}  // namespace

StateWriter::StateWriter(const Simulator& sim, bool wires)
    : sim(sim),
      registers(sim.MemoryAt(1)),
      data(sim.MemoryAt(2)),
      pcOutput(sim.pc()->port(PC::Output)),
      singleCycle(sim.layout() == LayoutKind::Simple),
      wires(wires) {
    head = pieces.Add(0, [&](JsonText& json) {
        json.BeginObject();
        json.Key("layout");
        json.Text(LayoutName(sim.layout()));
        json.Key("steps");
    });
    if (!wires) return;
    // A wire written once with stand-in values, for the places its pieces start from.
    JsonText probe(JsonLayout::Spaced);
    probe.BeginObject();
    probe.Key("wires");
    probe.BeginArray();
    const JsonPlace firstWire = probe.place();
    probe.BeginObject();
    probe.Key("colour");
    const JsonPlace colourPlace = probe.place();
    probe.String("");
    probe.Key("fade");
    fadePlace = probe.place();
    probe.Number(0);
    const JsonPlace afterFade = probe.place();
    probe.EndObject();
    const JsonPlace nextWire = probe.place();

    for (size_t k = 0; k < 6; ++k) {
        colourThenFade[k] = pieces.Add(colourPlace, [&](JsonText& json) {
            json.String(ColourNames[k]);
            json.Key("fade");
        });
    }
    for (size_t bold = 0; bold < 2; ++bold) {
        boldThenValue[bold] = pieces.Add(afterFade, [&](JsonText& json) {
            json.Key("bold");
            json.Bool(bold != 0);
            json.Key("value");
        });
    }
    size_t tailBound = 0;
    for (const JsonPiece& piece : colourThenFade) tailBound = std::max(tailBound, size_t(piece.length));
    tailBound += FadeBound + std::max(boldThenValue[0].length, boldThenValue[1].length) + ValueBound + 1;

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
                const JsonPiece wireHead = pieces.Add(wireList.empty() ? firstWire : nextWire, [&](JsonText& json) {
                    json.BeginObject();
                    json.Key("from");
                    json.BeginArray();
                    json.Number(c);
                    json.Number(p);
                    json.EndArray();
                    json.Key("to");
                    json.BeginArray();
                    json.Number(to);
                    json.Number(target->index());
                    json.EndArray();
                    json.Key("colour");
                });
                const bool dataWire = isDataWire(*port, owner, *target->owner());
                wireList.push_back({wireHead, dataWire});
                sources.back().anyData |= dataWire;
                wiresBound += wireHead.length + tailBound;
            }
        }
    }
    // The array around them, and what the last splice may write past its piece.
    wiresBound += 16 + JsonPiece::Slack;
}

void StateWriter::Append(Output& out, uint64_t steps) const {
    size_t entries = 0;
    data->ForEachNonZero([&entries](uint64_t, uint64_t) { ++entries; });
    JsonWriter json(out.Room(head.length + JsonPiece::Slack + HeadBound + entries * DataItemBound + wiresBound),
                    JsonLayout::Spaced);
    json.Splice(pieces, head);
    json.Number(steps);
    json.Key("pc");
    json.Number(pcOutput->value());
    json.Key("stages");
    json.BeginArray();
    const StageKinds& kinds = sim.stageKinds();
    for (int s = 0; s < 5; ++s) json.String(mnemonicName(kinds[s]));
    json.EndArray();
    json.Key("registers");
    json.BeginArray();
    for (uint64_t r = 0; r < 32; ++r) json.Number(signed32(registers->Read(r)));
    json.EndArray();
    json.Key("data");
    json.BeginObject();
    data->ForEachNonZero([&](uint64_t address, uint64_t value) {
        if (uint32_t(value) == 0) return;
        json.Key(address);
        json.Number(signed32(value));
    });
    json.EndObject();
    if (wires) putWires(json);
    json.EndObject();
    char* end = json.end();
    *end++ = '\n';
    out.Commit(end);
}

// Inlined into Append, where the writer is a local the compiler keeps in registers; through a
// reference its cursor would be stored and loaded around every piece.
[[gnu::always_inline]] inline void StateWriter::putWires(JsonWriter& json) const {
    json.Key("wires");
    json.BeginArray();
    const StageKinds& kinds = sim.stageKinds();
    // Wires are reported as a plain drawing shows them: every instruction in its colour, no bold data lines.
    ViewState plain = sim.view();
    plain.options.highlightSingleInstruction = false;
    plain.options.boldDataLines = false;
    // Fade takes a handful of values; write each change only.
    float lastFade = -1.0f;
    JsonScratch fade;
    for (const Source& source : sources) {
        // Colour, fade, boldness of the source and value belong to the source port, shared by all its wires.
        const WireColourChoice choice =
            wireColourKey(plain, sim.stageRing(), source.port, *source.owner, kinds, singleCycle);
        // Copies, which the compiler can keep in registers while text is written.
        const JsonPiece colour = colourThenFade[colourIndex(choice.key)];
        const float shownFade = choice.key == ColourKey::InactiveLink ? 1.0f : choice.fade;
        if (shownFade != lastFade) {
            lastFade = shownFade;
            fade.Set(JsonLayout::Spaced, fadePlace, [shownFade](JsonWriter& number) { number.Fixed1(shownFade); });
        }
        const bool boldSource = source.anyData && isBoldSource(plain, sim.stageRing(), *source.owner, singleCycle);
        const JsonPiece bold = boldThenValue[boldSource];
        const JsonPiece notBold = boldThenValue[0];
        const auto value = uint32_t(source.driver ? source.driver->value() : 0);
        for (uint32_t w = source.firstWire; w < source.firstWire + source.wireCount; ++w) {
            const Wire& wire = wireList[w];
            json.Splice(pieces, wire.head);
            json.Splice(pieces, colour);
            json.Splice(fade);
            json.Splice(pieces, wire.data ? bold : notBold);
            json.Number(value);
            json.EndObject();
        }
    }
    json.EndArray();
}
