// Hazard detection unit: holds the PC and IF/ID for a cycle and sends a
// bubble down the pipeline when the instruction in ID needs a register that
// the load in EX has not read from memory yet.
#pragma once

#include <cstdint>
#include <string>

#include "asm/Isa.h"
#include "model/Component.h"
#include "model/Part.h"

class HazardDetection : public Part<HazardDetection> {
public:
    HazardDetection(double x, double y, double width, double height, std::string name);

    void draw(const DrawContext& dc) override;
    enum Port { Instruction = 0, ExMemRead = 1, ExRt = 2, PcWrite = 3, IfIdWrite = 4, Stall = 5 };
    static constexpr ReadyPorts Ready = portBit(Instruction) | portBit(ExMemRead) | portBit(ExRt);
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);

    // Whether an instruction word waits for a load that writes register loaded.
    static bool mustWait(uint32_t word, uint32_t loaded) {
        // $0 is never written: nothing to wait for.
        return loaded != 0 && WordReads(word, loaded);
    }
};

template <class Ports>
void HazardDetection::compute(const Ports& p) {
    const bool stall = p.in(ExMemRead) != 0 && mustWait(uint32_t(p.in(Instruction)), uint32_t(p.in(ExRt)));
    p.set(PcWrite, stall ? 0 : 1);
    p.set(IfIdWrite, stall ? 0 : 1);
    p.set(Stall, stall ? 1 : 0);
}
