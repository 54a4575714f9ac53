// Small shared types of the datapath model.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "asm/Isa.h"
#include "model/PartKinds.h"

enum class LayoutKind : int { Simple = 0, Pipelined = 1, Forwarding = 2, Hazard = 3 };
inline constexpr int LayoutCount = 4;

// The layouts with a forwarding unit: the forwarding layout, and the hazard layout built on it.
constexpr bool hasForwarding(LayoutKind kind) { return kind == LayoutKind::Forwarding || kind == LayoutKind::Hazard; }

enum class PortSide : int { Top = 0, Bottom = 1, Left = 2, Right = 3 };

// Instruction kind by pipeline stage: IF, ID, EX, MEM, WB.
using StageKinds = std::array<Mnemonic, 5>;

// What a component is: one entry per line of the part list; Other is any
// class the list does not know (its own virtual evaluate runs).
enum class ComponentKind : uint8_t {
#define CORVANE_KIND_NAME(Class, code, traits) Class,
    CORVANE_PART_KINDS(CORVANE_KIND_NAME)
#undef CORVANE_KIND_NAME
        Other,
};

struct KindTraits {
    int typeCode;
    unsigned traits;
};

namespace part_list {
using namespace PartTrait;
// By kind, in the list's order; Other last.
inline constexpr KindTraits traits[] = {
#define CORVANE_KIND_TRAITS(Class, code, traits) {code, traits},
    CORVANE_PART_KINDS(CORVANE_KIND_TRAITS)
#undef CORVANE_KIND_TRAITS
        {-1, State},
};
}  // namespace part_list

constexpr const KindTraits& traitsOf(ComponentKind kind) { return part_list::traits[size_t(kind)]; }
constexpr bool hasTrait(ComponentKind kind, unsigned trait) { return (traitsOf(kind).traits & trait) != 0; }

// The numeric type code of a kind; the two main controls share one.
constexpr int typeCodeOf(ComponentKind kind) { return traitsOf(kind).typeCode; }

// Parts whose outputs follow from their inputs alone; state elements and junctions are not.
constexpr bool isCombinational(ComponentKind kind) { return hasTrait(kind, PartTrait::Combinational); }

constexpr bool isPipelineRegister(ComponentKind kind) { return hasTrait(kind, PartTrait::Latches); }

constexpr bool isJunction(ComponentKind kind) { return hasTrait(kind, PartTrait::Junction); }

// Shorthand keys accepted by setActiveFor.
inline constexpr int ActiveKeyRType = 17;      // kinds 5..9
inline constexpr int ActiveKeyAllButNop = 20;  // kinds 1..9
