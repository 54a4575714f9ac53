// The arithmetic and logic unit; also every "Add" adder of the datapath.
#pragma once

#include "model/Component.h"
#include "model/Part.h"

class ALU : public Part<ALU> {
public:
    enum Port { Input1 = 0, Input2 = 1, Control = 2, Result = 3, Zero = 4 };

    ALU(double x, double y, double width, double height, std::string name, bool isPcPath);

    void draw(const DrawContext& dc) override;
    static constexpr ReadyPorts Ready = EveryInput;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);

private:
    static constexpr uint64_t Low32 = 0xFFFFFFFFull;
    // Signed reading: bit 31 set or anything at or above 2^32 counts 2^32 less.
    // The reading plus 2^32 always fits in 64 bits, so this orders operands as
    // their signed readings do.
    static uint64_t signedOrder(uint64_t v) {
        const bool negative = (v & 0x80000000ull) != 0 || v > Low32;
        return negative ? v : v + (uint64_t(1) << 32);
    }
};

template <class Ports>
void ALU::compute(const Ports& p) {
    const uint64_t a = p.in(Input1);
    const uint64_t b = p.in(Input2);
    uint64_t r = p.out(Result);  // an unknown operation keeps the last result
    switch (p.in(Control)) {
    case 0: r = a & b; break;
    case 1: r = a | b; break;
    case 2: r = (a + b) & Low32; break;
    case 6: r = ((a & Low32) - (b & Low32)) & Low32; break;
    case 7: r = signedOrder(a) < signedOrder(b) ? 1 : 0; break;
    default: break;
    }
    p.set(Result, r);
    p.set(Zero, r == 0 ? 1 : 0);
}
