// The run mode's JSON line: the datapath's state after a number of steps, optionally with every wire.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Component;
class Link;
class Memory;
class Output;
class Simulator;

// Everything that does not change between steps (the wire list, component indices and the
// fixed text of every wire) is worked out once, so a traced step only appends to one buffer.
// Written by hand rather than with the JSON library: every key and string is a fixed name,
// the layout of the line (", " and ": ") is not one the library writes, and a trace must not
// build a document per step.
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
        uint32_t textBegin;  // into wireText: {"from": [c, p], "to": [c, p], "colour": "
        uint32_t textLength;
        bool data;  // the fixed half of the bold rule
    };
    char* putWires(char* p) const;

    const Simulator& sim;
    const Memory* registers;
    const Memory* data;
    const Link* pcOutput;
    bool singleCycle;
    bool wires;
    std::vector<Source> sources;
    std::vector<Wire> wireList;
    std::string wireText;
    size_t wiresBound = 0;  // the most bytes the wires can take
};
