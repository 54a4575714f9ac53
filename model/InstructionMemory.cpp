/*
 * Builds the program store's two ports and its pop-up texts; the component's pop-up and the output
 * port's both go through instructionText(), so they show the instruction in the same form.
 */
#include "model/InstructionMemory.h"

#include <utility>

#include "asm/Program.h"
#include "model/PortAccess.h"

InstructionMemory::InstructionMemory(double x, double y, double width, double height, std::string name)
    : Part(x, y, width, height, std::move(name), ComponentKind::InstructionMemory, 0.3, 0.85) {
    createInputPort(0, 0, 0.5, PortSide::Left, "Address", false, false, true, 0.02, 0.48, 0, 32);
    createOutputPort(1, 1, 0.5, PortSide::Right, "Instruction", false, false, true, 0.55, 0.48);
}

std::string InstructionMemory::instructionText(const PopupQuery& query) const {
    // The word is read again at lastAddress, the address that also picks the field kind, so word
    // and split belong together. Without query.fields the output port's value is shown whole.
    if (query.fields) return InstructionFieldsText(Read(lastAddress), query.fields->KindAt(lastAddress), query.format);
    return FormatValue(portValue(1), true, false, query.format);
}

std::string InstructionMemory::popupText(const PopupQuery& query) const {
    return "Address: " + FormatValue(portValue(0), false, false, query.format) +
           "\nInstruction: " + instructionText(query);
}

std::string InstructionMemory::portPopupText(const Link& port, const PopupQuery& query) const {
    if (port.index() != 1) return Memory::portPopupText(port, query);
    return port.displayName() + ": " + instructionText(query);
}
