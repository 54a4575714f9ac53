// A layout as data: one table of component rows, one of port settings and
// one of wire rows, read by one builder. Rows name components by instance
// name; the builder refuses a name or port that does not exist.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "model/Component.h"
#include "model/Link.h"
#include "model/Memory.h"
#include "model/PartSetup.h"
#include "model/Types.h"
#include "sim/ClockEngine.h"

// The program-counter-line argument of the classes that take one; Fixed for
// the classes that decide it themselves.
enum class PcLine { No, Yes, Fixed };

struct ComponentRow {
    const char* instance;
    ComponentKind kind;
    const char* label;
    double x, y, width, height;
    int stage;
    PcLine pcLine;
};

enum class PortSetting {
    BitField,     // a = low bit, b = bit count
    StoredValue,  // a = value
    Constant,     // a = value; valid while unconnected
    ControlLine,  // marks the port as a control line
};

// How many rows are junctions (or, with junctions false, are not).
template <size_t N>
constexpr size_t countRows(const ComponentRow (&rows)[N], bool junctions) {
    size_t count = 0;
    for (const ComponentRow& row : rows) count += isJunction(row.kind) == junctions ? 1 : 0;
    return count;
}

// A layout table must fit the clock's masks; a failure here names the table.
#define CORVANE_CHECK_PART_COUNTS(rows)                                                                        \
    static_assert(countRows(rows, false) <= ClockEngine::MaxParts,                                             \
                  #rows ": more parts besides junctions than the clock's masks hold (ClockEngine::MaxParts)"); \
    static_assert(countRows(rows, true) <= ClockEngine::MaxJunctions,                                          \
                  #rows ": more junctions than the clock's masks hold (ClockEngine::MaxJunctions)")

struct PortSettingRow {
    const char* instance;
    int port;
    PortSetting setting;
    uint64_t a = 0;
    int b = 0;
};

// Instruction kinds for which a wire carries a meaningful value, one bit per Mnemonic.
using KindSet = uint16_t;
namespace Active {
inline constexpr KindSet kind(Mnemonic m) { return KindSet(1u << int(m)); }
inline constexpr KindSet LW = kind(Mnemonic::LW);
inline constexpr KindSet SW = kind(Mnemonic::SW);
inline constexpr KindSet ADDI = kind(Mnemonic::ADDI);
inline constexpr KindSet BEQ = kind(Mnemonic::BEQ);
inline constexpr KindSet RType =
    kind(Mnemonic::ADD) | kind(Mnemonic::SUB) | kind(Mnemonic::SLT) | kind(Mnemonic::AND) | kind(Mnemonic::OR);
inline constexpr KindSet AllButNop = LW | SW | ADDI | BEQ | RType;
inline constexpr KindSet All = AllButNop | kind(Mnemonic::NOP);
}  // namespace Active

struct WireRow {
    const char* from;
    int fromPort;
    const char* to;
    int toPort;
    KindSet active;
    std::vector<Point> route;
};

// An input that reads an output without a wire: nothing draws or lists it
// (Component::tap). The pipeline registers take the instruction they carry so.
struct TapRow {
    const char* from;
    int fromPort;
    const char* to;
    int toPort;
};

// An option a layout gives one of its parts (model/PartSetup.h); an instance's rows add up.
struct PartOptionRow {
    const char* instance;
    uint32_t option;
};

struct Netlist {
    std::span<const ComponentRow> components;
    std::span<const PortSettingRow> settings;
    std::span<const WireRow> wires;
    std::span<const TapRow> taps = {};
    // When the state elements act within a step.
    const Schedule* schedule = &SingleCycleSchedule;
    std::span<const PartOptionRow> options = {};
};

const Netlist& simpleNetlist();
const Netlist& pipelinedNetlist();
const Netlist& forwardingNetlist();
const Netlist& hazardNetlist();
const Netlist& netlistFor(LayoutKind kind);
inline const Schedule& scheduleFor(LayoutKind kind) { return *netlistFor(kind).schedule; }
// What the layout's tables give the first part of a kind: its schedule and options
// (the schedule alone when the layout has no such part).
PartSetup layoutSetup(LayoutKind kind, ComponentKind part);

// What the builder hands to the simulator.
struct BuiltLayout {
    std::vector<std::unique_ptr<Component>> components;  // table order
    Component* pc = nullptr;
    Component* branchGate = nullptr;
    Component* ifId = nullptr;
    Component* idEx = nullptr;
    Component* exMem = nullptr;
    Component* memWb = nullptr;
    Memory* instructionMemory = nullptr;
    Memory* registers = nullptr;
    Memory* dataMemory = nullptr;
};

// Builds a netlist: components in table order, port settings, connections
// with their activity flags and routes. Throws std::logic_error when a row
// names an instance or port that does not exist. Does not activate the PC.
// The components' ids count on from firstId in table order.
BuiltLayout buildNetlist(const Netlist& netlist, int firstId = 0);
