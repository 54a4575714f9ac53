// The classes of the part list (model/PartKinds.h), reached by kind: whatever
// is done per kind (the clock's dispatch, a layout's construction) is written
// once here as a template over the class.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "model/PartSetup.h"

#include "model/ALU.h"
#include "model/ALUControl.h"
#include "model/AndGate.h"
#include "model/ControlMux.h"
#include "model/DataMemory.h"
#include "model/EXMEMReg.h"
#include "model/Forwarding.h"
#include "model/HazardDetection.h"
#include "model/IDEXReg.h"
#include "model/IFIDReg.h"
#include "model/InstructionMemory.h"
#include "model/MEMWBReg.h"
#include "model/MainControl.h"
#include "model/MainControlPipelined.h"
#include "model/Mux.h"
#include "model/Mux3.h"
#include "model/Node.h"
#include "model/PC.h"
#include "model/Registers.h"
#include "model/ShiftLeft2.h"
#include "model/SignExtend.h"

// Calls visit(std::type_identity<Class>{}) with the class of kind; Other
// visits Component.
template <class Visit>
inline decltype(auto) visitKind(ComponentKind kind, Visit&& visit) {
    switch (kind) {
#define CORVANE_VISIT_KIND(Class, code, traits) \
    case ComponentKind::Class: return visit(std::type_identity<Class>{});
        CORVANE_PART_KINDS(CORVANE_VISIT_KIND)
#undef CORVANE_VISIT_KIND
    case ComponentKind::Other: break;
    }
    return visit(std::type_identity<Component>{});
}

// Where a new part goes and what it shows. The classes take one of three
// constructor forms: with the layout's setup first (their timing, ports or
// behaviour depend on it), with the program-counter-line flag last, or neither.
struct PartPlace {
    PartSetup setup;
    double x, y, width, height;
    std::string name;
    bool pcLine;
};

template <class T>
std::unique_ptr<Component> makePart(const PartPlace& at) {
    if constexpr (std::is_constructible_v<T, const PartSetup&, double, double, double, double, std::string>)
        return std::make_unique<T>(at.setup, at.x, at.y, at.width, at.height, at.name);
    else if constexpr (std::is_constructible_v<T, double, double, double, double, std::string, bool>)
        return std::make_unique<T>(at.x, at.y, at.width, at.height, at.name, at.pcLine);
    else
        return std::make_unique<T>(at.x, at.y, at.width, at.height, at.name);
}

// A part of the kind; null for Other.
inline std::unique_ptr<Component> makePart(ComponentKind kind, const PartPlace& at) {
    return visitKind(kind, [&]<class T>(std::type_identity<T>) -> std::unique_ptr<Component> {
        if constexpr (std::is_abstract_v<T>)
            return nullptr;
        else
            return makePart<T>(at);
    });
}
