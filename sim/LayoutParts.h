// The parts of a built layout that the explanations and the practice questions read,
// found by kind (a few dozen pointers compared), and the part that drives an input.
#pragma once

class Component;
class Link;
class Simulator;

struct LayoutParts {
    const Component* alu = nullptr;  // the main ALU, not the adders
    const Component* aluSrcMux = nullptr;
    const Component* registers = nullptr;
    const Component* signExtend = nullptr;
    const Component* dataMemory = nullptr;
    const Component* instructionMemory = nullptr;
    const Component* forwarding = nullptr;
    const Component* hazard = nullptr;
    const Component* control = nullptr;
    const Component* pcSrcMux = nullptr;
    const Component* writeBack = nullptr;  // what drives the register file's Write Data
};

LayoutParts FindLayoutParts(const Simulator& sim);

// The component whose output feeds an input port, or null.
const Component* DriverOf(const Link* input);
