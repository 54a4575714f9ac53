#include "sim/StepControl.h"

#include "model/PC.h"
#include "sim/Simulator.h"

std::optional<uint64_t> ProgramEndAddress(const Simulator& simulator) {
    if (!simulator.assembled()) return std::nullopt;
    const auto& lines = simulator.program().Lines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (simulator.program().KindAt(it->first) != Mnemonic::None) return it->first;
    return std::nullopt;
}

bool AtInstructionStart(const Simulator& simulator) {
    const Component* pc = simulator.pc();
    if (!pc || !pc->isActive()) return false;
    for (const Component* c : simulator.components())
        if (c != pc && c->kind != ComponentKind::Node && c->isActive()) return false;
    return true;
}

bool ProgramFinished(const Simulator& simulator) { return ProgramFinishedAt(simulator, ProgramEndAddress(simulator)); }

bool ProgramFinishedAt(const Simulator& simulator, std::optional<uint64_t> last) {
    if (!last || !simulator.pc()) return true;
    if (simulator.layout() == LayoutKind::Simple) return simulator.pc()->port(PC::Output)->value() > *last;
    // Empty slots hold all ones, which is past any program.
    for (uint64_t address : simulator.slotAddresses())
        if (address <= *last) return false;
    return true;
}

bool AtBreakpoint(const Simulator& simulator) {
    if (simulator.breakpoints().Count() == 0 || !simulator.pc()) return false;
    if (simulator.layout() == LayoutKind::Simple)
        return AtInstructionStart(simulator) && simulator.breakpoints().Has(simulator.pc()->port(PC::Output)->value());
    // The newest slot of the ring holds the address the PC gave IF this cycle; after a stall
    // IF holds what it fetched the cycle before, where the run stopped already.
    if (simulator.stalledInLastStep()) return false;
    return simulator.breakpoints().Has(simulator.slotAddresses()[size_t(simulator.ringIndex())]);
}

uint64_t StepInstruction(Simulator& simulator) {
    simulator.Step();
    uint64_t steps = 1;
    if (simulator.layout() != LayoutKind::Simple) return steps;
    // The PC takes its next value every seventh pass; the bound only guards a broken layout.
    while (!AtInstructionStart(simulator) && steps < 64) {
        simulator.Step();
        ++steps;
    }
    return steps;
}

RunResult RunToEnd(Simulator& simulator, uint64_t limit) {
    RunResult result;
    while (!(result.finished = ProgramFinished(simulator)) && result.steps < limit) {
        simulator.Step();
        ++result.steps;
        if ((result.atBreakpoint = AtBreakpoint(simulator))) break;
    }
    return result;
}
