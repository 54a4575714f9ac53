/*
 * Finds a layout's parts in one pass over its components, then follows wires backwards from known
 * input ports to find the parts that drive them.
 */
#include "sim/LayoutParts.h"

#include "model/ALU.h"
#include "model/Link.h"
#include "model/PC.h"
#include "model/Registers.h"
#include "sim/Simulator.h"

const Component* DriverOf(const Link* input) {
    if (!input || input->isOutput()) return nullptr;
    // The cast relies on the check above having turned output links away.
    const OutputLink* source = static_cast<const InputLink*>(input)->source();
    return source ? source->owner() : nullptr;
}

LayoutParts FindLayoutParts(const Simulator& sim) {
    LayoutParts p;
    for (const Component* c : sim.components()) {
        switch (c->kind) {
        case ComponentKind::ALU:
            // Adders share this kind, so only the name singles out the main ALU.
            if (c->name == "ALU") p.alu = c;
            break;
        case ComponentKind::Registers: p.registers = c; break;
        case ComponentKind::SignExtend: p.signExtend = c; break;
        case ComponentKind::DataMemory: p.dataMemory = c; break;
        case ComponentKind::InstructionMemory: p.instructionMemory = c; break;
        case ComponentKind::Forwarding: p.forwarding = c; break;
        case ComponentKind::HazardDetection: p.hazard = c; break;
        case ComponentKind::MainControl:
        case ComponentKind::MainControlPipelined: p.control = c; break;
        default: break;
        }
    }
    // The drivers are looked up after the loop, once the parts owning these ports are known,
    // whatever order the components came in.
    if (p.alu) p.aluSrcMux = DriverOf(p.alu->port(ALU::Input2));
    if (sim.pc()) p.pcSrcMux = DriverOf(sim.pc()->port(PC::Input));
    if (p.registers) p.writeBack = DriverOf(p.registers->port(Registers::WriteData));
    return p;
}
