/*
 * Places the program store's two ports and words its pop-ups, the one for the whole component and
 * the one for the instruction port sharing instructionText so that both show the word alike.
 */
#include "model/InstructionMemory.h"

#include <utility>

#include "asm/Program.h"
#include "model/PortAccess.h"

InstructionMemory::InstructionMemory(double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::InstructionMemory, 0.3, 0.85) {
    createInputPort(Address, {.fx = 0,
                              .fy = 0.5,
                              .side = PortSide::Left,
                              .name = "Address",
                              .showLabel = true,
                              .labelDx = 0.02,
                              .labelDy = 0.48});
    createOutputPort(Instruction, {.fx = 1,
                                   .fy = 0.5,
                                   .side = PortSide::Right,
                                   .name = "Instruction",
                                   .showLabel = true,
                                   .labelDx = 0.55,
                                   .labelDy = 0.48});
}

std::string InstructionMemory::instructionText(const PopupQuery& query) const {
    // The word is read again at lastAddress, the same address KindAt gets, so the fields and the
    // kind they are split by belong together. Before the first evaluation that address is all
    // ones.
    if (query.fields) return InstructionFieldsText(Read(lastAddress), query.fields->KindAt(lastAddress), query.format);
    return FormatValue(portValue(Instruction), true, false, query.format);
}

std::string InstructionMemory::popupText(const PopupQuery& query) const {
    return "Address: " + FormatValue(portValue(Address), false, false, query.format) +
           "\nInstruction: " + instructionText(query);
}

std::string InstructionMemory::portPopupText(const Link& port, const PopupQuery& query) const {
    // Index 1 is the Instruction port; the address port keeps the base class's text.
    if (port.index() != 1) return Memory::portPopupText(port, query);
    return port.displayName() + ": " + instructionText(query);
}
