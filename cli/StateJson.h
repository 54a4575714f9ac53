// The run mode's JSON line: the datapath's state after a number of steps, optionally with every wire.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/JsonWriter.h"

class Component;
class Link;
class Memory;
class Output;
class Simulator;

// Everything that does not change between steps (the wire list, component indices and the
// fixed text of every wire) is worked out once, as pieces of JSON the writer splices, so a
// traced step only streams into the output's memory: nothing is built or allocated per line.
class StateWriter {
public:
    // sim's layout must stay as it is for the writer's lifetime.
    StateWriter(const Simulator& sim, bool wires);

    // One line, ending in '\n', added to what out holds (the caller flushes).
    void Append(Output& out, uint64_t steps) const;

private:
    struct Source {
        const Link* port;
        const Component* owner;
        const Link* driver;  // the output behind any junctions, whose value the wires carry; may be null
        uint32_t firstWire;
        uint32_t wireCount;
        bool anyData;  // some wire is bold when the source is
    };
    struct Wire {
        JsonPiece head;  // [", "]{"from": [c, p], "to": [c, p], "colour":
        bool data;       // the fixed half of the bold rule
    };
    void putWires(JsonWriter& json) const;

    const Simulator& sim;
    const Memory* registers;
    const Memory* data;
    const Link* pcOutput;
    bool singleCycle;
    bool wires;
    std::vector<Source> sources;
    std::vector<Wire> wireList;
    JsonPieces pieces{JsonLayout::Spaced};
    JsonPiece head;               // {"layout": "...", "steps":
    JsonPiece colourThenFade[6];  // "inactive", "fade":   and the five stage colours
    JsonPiece boldThenValue[2];   // , "bold": false, "value":   and true
    JsonPlace fadePlace = 0;      // where a wire's fade goes
    size_t wiresBound = 0;        // the most bytes the wires can take
};
