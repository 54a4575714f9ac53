// Program store: presents the word at the address on its input.
#pragma once

#include <cstdint>
#include <string>

#include "model/Memory.h"
#include "model/Part.h"

class InstructionMemory : public Part<InstructionMemory, Memory> {
public:
    InstructionMemory(double x, double y, double width, double height, std::string name);
    enum Port { Address = 0, Instruction = 1 };

    static constexpr ReadyPorts Ready = EveryInput;
    // The behaviour, written once for both forms of port access (model/PortAccess.h);
    // defined below, in the header, so the clock engine can inline it.
    template <class Ports>
    void compute(const Ports& p);
    // The address most recently presented; all ones before the first evaluation.
    uint64_t lastAddressSeen() const { return lastAddress; }

    // The address and the instruction word, whole or split into fields.
    std::string popupText(const PopupQuery& query) const override;
    std::string portPopupText(const Link& port, const PopupQuery& query) const override;

private:
    // The word of the last address as a pop-up shows it.
    std::string instructionText(const PopupQuery& query) const;

    uint64_t lastAddress = ~uint64_t(0);
};

template <class Ports>
void InstructionMemory::compute(const Ports& p) {
    lastAddress = p.in(Address);
    // Beyond the program, or off a word boundary, the word is 0: a NOP.
    p.set(Instruction, Read(lastAddress));
}
