// The unseen inputs of the pipelined layouts: each pipeline register takes the
// instruction the one before it carries (IF/ID the PC's), and what stalls,
// flushes or clears it reaches it as an input too.
#pragma once

#include <array>
#include <cstddef>

#include "model/AndGate.h"
#include "model/HazardDetection.h"
#include "model/PC.h"
#include "model/PipelineRegister.h"
#include "sim/layouts/Netlist.h"

namespace carried_taps {

using R = PipelineRegister;

inline constexpr TapRow carried[] = {
    {"pc", PC::Output, "ifId", R::AddressIn},        {"ifId", R::AddressOut, "idEx", R::AddressIn},
    {"ifId", R::CarriedOut, "idEx", R::CarriedIn},   {"idEx", R::AddressOut, "exMem", R::AddressIn},
    {"idEx", R::CarriedOut, "exMem", R::CarriedIn},  {"exMem", R::AddressOut, "memWb", R::AddressIn},
    {"exMem", R::CarriedOut, "memWb", R::CarriedIn},
};

// Without hazard detection a taken branch clears IF/ID after every pass it is taken on.
inline constexpr TapRow branchClears[] = {{"branchGate", AndGate::Output, "ifId", R::ClearIn}};

// With it a stall puts a bubble into ID/EX and a taken branch flushes ID/EX and EX/MEM
// (IF/ID takes the flush on its drawn port).
inline constexpr TapRow stallAndFlush[] = {
    {"hazardDetection", HazardDetection::Stall, "idEx", R::StallIn},
    {"branchGate", AndGate::Output, "idEx", R::FlushIn},
    {"branchGate", AndGate::Output, "exMem", R::FlushIn},
};

template <size_t N, size_t M>
constexpr std::array<TapRow, N + M> join(const TapRow (&a)[N], const TapRow (&b)[M]) {
    std::array<TapRow, N + M> out{};
    for (size_t i = 0; i < N; ++i) out[i] = a[i];
    for (size_t i = 0; i < M; ++i) out[N + i] = b[i];
    return out;
}

inline constexpr auto pipelined = join(carried, branchClears);
inline constexpr auto hazard = join(carried, stallAndFlush);

}  // namespace carried_taps
