// What a layout chooses for a part: its clock's timing and the options its rows
// give the part (sim/layouts). A part reads these, never which layout it is in,
// so a new layout is new rows and no change here.
#pragma once

#include <cstdint>

#include "model/Schedule.h"

namespace PartOption {
enum : uint32_t {
    // PC and IF/ID: hold while the Write input is 0; IF/ID takes a NOP when its Flush input is 1.
    Gated = 1u << 0,
    // Pipeline registers: the ports, heights and names of the forwarding drawing (with the rs field).
    ForwardingPlaces = 1u << 1,
    // ID/EX: hands MemRead on, for hazard detection.
    MemReadOut = 1u << 2,
    // EX/MEM and MEM/WB: hand RegWrite on, for the forwarding unit.
    RegWriteOut = 1u << 3,
    // The forwarding unit: forwards only from an instruction that writes a register.
    ChecksRegWrite = 1u << 4,
    // The register file: a write shows in the reads of the same pass.
    WriteFirst = 1u << 5,
};
}  // namespace PartOption

struct PartSetup {
    const Schedule* schedule = &SingleCycleSchedule;
    uint32_t options = 0;
    bool has(uint32_t option) const { return (options & option) != 0; }
    // A single-cycle clock has no stages to divide: pipeline registers get no ports.
    bool pipelined() const { return schedule->passesPerStep > 1; }
};
