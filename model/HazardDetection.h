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
        if (loaded == 0) return false;  // $0 is never written: nothing to wait for
        const uint32_t op = word >> 26, rs = word >> 21 & 31, rt = word >> 16 & 31;
        if (word == 0) return false;  // NOP reads nothing
        // Every instruction of the set reads rs; R-type, SW and BEQ read rt too.
        const bool readsRt = op == 0 || op == OpcodeSW || op == OpcodeBEQ;
        return rs == loaded || (readsRt && rt == loaded);
    }

private:
    static constexpr uint32_t OpcodeSW = 43, OpcodeBEQ = 4;
};

template <class Ports>
void HazardDetection::compute(const Ports& p) {
    const bool stall = p.in(ExMemRead) != 0 && mustWait(uint32_t(p.in(Instruction)), uint32_t(p.in(ExRt)));
    p.set(PcWrite, stall ? 0 : 1);
    p.set(IfIdWrite, stall ? 0 : 1);
    p.set(Stall, stall ? 1 : 0);
}
