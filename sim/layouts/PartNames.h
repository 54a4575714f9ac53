// What the inspector line calls each part of the layouts and the values at its ports,
// by the instance names of the netlist tables (the same in every layout).
#pragma once

#include <span>
#include <string_view>

#include "model/Types.h"

// How a port's value is written out.
enum class ValueShape : unsigned char {
    Number,   // in the chosen number format
    Word,     // an instruction word: unsigned, as the instruction list shows it
    TwoBits,  // ALUOp: always its two bits
    WbGroup,  // a packed control group, as its signals (model/ControlGroups.h)
    MemGroup,
    ExGroup,
};

struct PortName {
    int port;
    const char* label;
    ValueShape shape = ValueShape::Number;
};

struct PartName {
    const char* instance;
    const char* title;
    // Ports not listed keep their own names.
    std::span<const PortName> ports;
    // Where one instance name stands for parts of two kinds; Other: any kind.
    ComponentKind kind = ComponentKind::Other;
};

// The row of an instance of that kind; null for one the table does not know (a junction).
const PartName* PartNameOf(std::string_view instance, ComponentKind kind);
// A port's entry in a row, or null.
const PortName* PortNameOf(const PartName& part, int port);
