// Turns the ALU operation class and the function field into an ALU code.
#pragma once

#include "asm/Isa.h"
#include "model/Control.h"
#include "model/Part.h"

class ALUControl : public Part<ALUControl, Control> {
public:
    enum Port { ALUOp = 0, Function = 1, Output = 2 };

    ALUControl(double x, double y, double width, double height, std::string name);

    static constexpr ReadyPorts Ready = EveryInput;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);

private:
    // Function field to ALU code; anything else is and (0), which is what the nop word gives.
    static uint64_t functionCode(uint64_t function) {
        switch (function) {
        case FunctADD: return 2;
        case FunctSUB: return 6;
        case FunctAND: return 0;
        case FunctOR: return 1;
        case FunctSLT: return 7;
        default: return 0;
        }
    }
};

template <class Ports>
void ALUControl::compute(const Ports& p) {
    const auto a = int32_t(uint32_t(p.in(ALUOp)));
    const uint64_t f = p.in(Function)&0xFFFFFFFFull;
    try {
        switch (a) {
        case 0: p.set(Output, 2); break;
        case 1: p.set(Output, 6); break;
        case 2: p.set(Output, functionCode(f)); break;
        default: throw InvalidInputException();
        }
    } catch (const InvalidInputException& e) {
        reportInvalidInput(e);
        p.set(Output, 0);
    }
}
