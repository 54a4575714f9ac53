// Every kind of part a datapath is built from, one line each. Adding a kind is
// writing its class (behaviour as compute(Ports&) with its Ready ports, drawing,
// pop-up text) and adding its line here: the kind enum, the type codes, the
// clock engine's dispatch and masks and the layout builder's construction all
// follow from this list (model/PartClasses.h).
//
// X(Class, type code, traits); the traits tell the clock what it may skip.
#pragma once

namespace PartTrait {
inline constexpr unsigned State = 0;          // keeps something between evaluations
inline constexpr unsigned Combinational = 1;  // outputs follow from inputs alone: settling evaluates it
inline constexpr unsigned Pure = 2;           // evaluated only when an input it reads changed
inline constexpr unsigned Reports = 4;        // can report invalid input, again on every evaluation
inline constexpr unsigned ReadsStore = 8;     // pure while a memory only the outside writes holds still
inline constexpr unsigned Latches = 16;       // a pipeline register
inline constexpr unsigned Junction = 32;      // never evaluated: hands on its driver's value
// Acts on the passes its count names (model/Countdown.h) and between them is
// pure, reading its own store: when the clock counts it, evaluated on those
// passes and when an input or the store changed.
inline constexpr unsigned Timed = 64;
}  // namespace PartTrait

// clang-format off
#define CORVANE_PART_KINDS(X)                                    \
    X(Mux,                  0,  Combinational | Pure)            \
    X(Mux3,                 1,  Combinational | Pure | Reports)  \
    X(ALU,                  9,  Combinational | Pure)            \
    X(AndGate,              10, Combinational | Pure)            \
    X(MainControl,          2,  Combinational | Pure)            \
    X(MainControlPipelined, 2,  Combinational | Pure)            \
    X(ALUControl,           3,  Combinational | Pure | Reports)  \
    X(SignExtend,           4,  Combinational | Pure)            \
    X(ShiftLeft2,           5,  Combinational | Pure)            \
    X(PC,                   11, State)                           \
    X(InstructionMemory,    6,  Pure | ReadsStore)               \
    X(Registers,            7,  State | Timed)                   \
    X(DataMemory,           8,  State | Timed)                   \
    X(IFIDReg,              13, State | Latches)                 \
    X(IDEXReg,              14, State | Latches)                 \
    X(EXMEMReg,             15, State | Latches)                 \
    X(MEMWBReg,             16, State | Latches)                 \
    X(Forwarding,           17, Combinational | Pure)            \
    X(HazardDetection,      18, Combinational | Pure)            \
    X(ControlMux,           19, Combinational | Pure)            \
    X(Node,                 12, Junction)
// clang-format on
