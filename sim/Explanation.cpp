/*
 * Puts into words what each of the five stages does in the current cycle. An Explainer reads the
 * layout's parts and a few flags once, then for each stage finds the instruction there, picks a
 * colour and writes one sentence into that line's fixed buffer. The numbers come from the ports of
 * the simulated parts, so the text tells what the datapath really carries; hazard and branch marks
 * add where that departs from the program's own run. Nothing here changes the simulator, and it
 * must not step while an explanation is being made.
 */
#include "sim/Explanation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "asm/Isa.h"
#include "model/ALU.h"
#include "model/AndGate.h"
#include "model/DataMemory.h"
#include "model/Forwarding.h"
#include "model/HazardDetection.h"
#include "model/Link.h"
#include "model/Mux.h"
#include "model/PC.h"
#include "model/Registers.h"
#include "model/SignExtend.h"
#include "sim/Hazards.h"
#include "sim/LayoutParts.h"
#include "sim/Simulator.h"

namespace {

constexpr const char* StageNames[5] = {"IF", "ID", "EX", "MEM", "WB"};
constexpr uint64_t EmptySlot = Simulator::NoAddress;

// A missing part reads as 0, so a layout without, say, the ALUSrc mux needs no special case in the
// sentences.
uint64_t valueOf(const Component* c, int port) { return c ? c->portValue(port) : 0; }

// Writes one line into its fixed buffer; what does not fit is cut off.
class LineWriter {
public:
    LineWriter(ExplanationLine& line, NumberFormat format) : line(line), format(format) {}

    LineWriter& text(std::string_view s) {
        // One byte is kept for the terminator: 10 bytes with 7 used leave room for 2. The
        // subtraction cannot wrap, since length never passes the size minus 1, provided it was
        // valid at the start; run() sets it to 0 first.
        const size_t room = line.buffer.size() - 1 - line.length;
        const size_t n = std::min(room, s.size());
        std::memcpy(line.buffer.data() + line.length, s.data(), n);
        line.length += n;
        line.buffer[line.length] = '\0';
        return *this;
    }
    // A register's value or an ALU operand: its low 32 bits, signed, in the number format.
    LineWriter& value(uint64_t v) { return number(v, false); }
    // An address or a data word's number.
    LineWriter& address(uint64_t v) { return number(v, true); }
    // "$5": register numbers are names and stay decimal.
    LineWriter& reg(uint64_t r) {
        char name[24];
        const int n = std::snprintf(name, sizeof name, "$%llu", static_cast<unsigned long long>(r));
        return text({name, n < 0 ? 0 : size_t(n)});
    }

private:
    LineWriter& number(uint64_t v, bool asUnsigned) {
        return text(FormatValueText(v, asUnsigned, false, format).view());
    }
    ExplanationLine& line;
    NumberFormat format;
};

// The canonical text at an address without its line break, or empty.
std::string_view instructionText(const Simulator& sim, uint64_t address) {
    // The order matters: the program is asked about an address only once it is assembled and the
    // slot holds one. The result is a view that owns nothing, so it must not be kept beyond a
    // change of program.
    if (!sim.assembled() || address == EmptySlot || sim.program().KindAt(address) == Mnemonic::None) return {};
    std::string_view text = sim.LineAt(address).text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// What one stage holds in this cycle.
struct Slot {
    uint64_t address = EmptySlot;
    Mnemonic kind = Mnemonic::None;
    std::string_view text;
    Simulator::Flush flush = Simulator::Flush::None;
    bool stallBubble = false;
    int ring = 0;  // the colour slot
};

// Made for a single call. The flags are fixed when it is built, so every stage's sentence rests on
// the same answer to whether a branch is taken or a stall is due.
class Explainer {
public:
    Explainer(const Simulator& sim, Explanation& out)
        : sim(sim),
          out(out),
          parts(FindLayoutParts(sim)),
          format(sim.view().options.numberFormat),
          single(sim.layout() == LayoutKind::Simple),
          hazardLayout(sim.layout() == LayoutKind::Hazard),
          branchTaken(sim.branchGate() && sim.branchGate()->portValue(AndGate::Output) != 0),
          stallNext(parts.hazard && parts.hazard->portValue(HazardDetection::Stall) != 0 && !branchTaken) {}

    void run() {
        for (int s = 0; s < 5; ++s) {
            ExplanationLine& line = out.lines[size_t(s)];
            line.length = 0;
            line.buffer[0] = '\0';
            line.stage = s;
            LineWriter w(line, format);
            w.text(StageNames[s]).text(": ");
            // Marks where the stage's name ends: for "EX: " the sentence starts at 4.
            line.sentenceStart = line.length;
            const Slot slot = slotOf(s);
            // Empty and discarded slots get the plain text colour, even when the lost instruction
            // is still named. The single-cycle layout has one instruction in all five stages and
            // so one colour.
            line.colour = slot.text.empty() || slot.flush != Simulator::Flush::None
                              ? ColourKey::Text
                              : ColourKey(int(ColourKey::Stage1) + (single ? 0 : slot.ring));
            explain(s, slot, w);
        }
    }

private:
    Slot slotOf(int stage) const {
        Slot slot;
        // All five stages look at the instruction the PC points to; only how far its values have
        // come differs.
        if (single) {
            slot.address = sim.pc() ? sim.pc()->portValue(PC::Output) : EmptySlot;
        } else {
            // The stage is turned into a slot number first; the address, flush and bubble arrays
            // must all be read with that number, not with the stage.
            slot.ring = sim.slotOfStage(stage);
            slot.address = sim.slotAddresses()[size_t(slot.ring)];
            slot.flush = sim.slotFlushes()[size_t(slot.ring)];
            slot.stallBubble = sim.slotBubbles()[size_t(slot.ring)];
        }
        slot.text = instructionText(sim, slot.address);
        // The kind is set only along with a text, so a slot without text is never taken for an
        // instruction.
        slot.kind = slot.text.empty() ? Mnemonic::None : sim.program().KindAt(slot.address);
        return slot;
    }

    void explain(int stage, const Slot& slot, LineWriter& w) const {
        if (!sim.assembled()) {
            w.text(stage == 0 ? "no program is assembled yet" : "nothing here yet");
            return;
        }
        // This test comes before the one for an empty slot, because a discarded slot can still
        // have its address and text and would otherwise be explained as if it were running.
        if (!single && slot.flush != Simulator::Flush::None) {
            flushed(stage, slot, w);
            return;
        }
        if (slot.text.empty()) {
            empty(stage, slot, w);
            return;
        }
        if (single && !reached(stage, slot.kind)) {
            waiting(stage, slot, w);
            return;
        }
        switch (stage) {
        case 0: fetch(slot, w); break;
        case 1: decode(slot, w); break;
        case 2: execute(slot, w); break;
        case 3: memory(slot, w); break;
        default: writeBack(slot, w); break;
        }
        // The hazard layout's taken branch empties the three stages behind it at the clock edge;
        // the plain pipelined and forwarding layouts clear IF/ID once more, so what IF holds is lost too.
        if (!single && branchTaken && (stage == 0 || (hazardLayout && stage <= 2)))
            w.text("; the taken BEQ in MEM discards it at the next clock edge");
    }

    // The single-cycle datapath: a phase speaks once the values have reached its part.
    bool reached(int stage, Mnemonic kind) const {
        // BEQ does nothing in the data memory, so its fourth phase counts as reached when the
        // branch gate is active. A part the layout lacks counts as not reached.
        const Component* part = nullptr;
        switch (stage) {
        case 0: part = parts.instructionMemory; break;
        case 1: part = parts.registers; break;
        case 2: part = parts.alu; break;
        case 3: part = kind == Mnemonic::BEQ ? sim.branchGate() : parts.dataMemory; break;
        default: part = parts.writeBack; break;
        }
        return part && part->isActive();
    }

    void waiting(int stage, const Slot& slot, LineWriter& w) const {
        if (stage == 0) {
            // The address is already known while it is on its way, so this phase names it instead
            // of only saying that it waits.
            w.text("the PC sends address ").address(slot.address).text(" to the instruction memory");
            return;
        }
        static constexpr const char* Where[5] = {"the instruction memory", "the register file", "the ALU",
                                                 "the data memory", "the register file's write port"};
        w.text("waiting: the values have not reached ").text(Where[stage]).text(" yet");
    }

    void flushed(int stage, const Slot& slot, LineWriter& w) const {
        const bool named = !slot.text.empty();
        // The plain pipelined and forwarding layouts clear IF/ID only: the instruction it held goes on as a NOP.
        if (stage == 1 && slot.flush == Simulator::Flush::ThisStep && !hazardLayout) {
            if (named)
                w.text(slot.text).text(" is discarded: the taken branch cleared IF/ID, so a NOP goes on in its place");
            else
                w.text("bubble: the taken branch cleared IF/ID");
            return;
        }
        // Reached in the hazard layout and in any stage other than ID, or when the flush is not
        // from this step. The lost instruction is named only if its text is known.
        w.text("bubble");
        if (named) w.text(": ").text(slot.text).text(" was discarded by the taken branch");
    }

    void empty(int stage, const Slot& slot, LineWriter& w) const {
        // An address without an instruction in IF means the PC has run past the program; in the
        // later stages the same state is called a bubble.
        if (stage == 0 && slot.address != EmptySlot) {
            w.text("address ").address(slot.address).text(" holds no instruction (the program has ended)");
            return;
        }
        if (slot.stallBubble) {
            w.text("bubble: the NOP the hazard unit inserted for a load-use stall");
            return;
        }
        w.text(slot.address == EmptySlot ? "bubble (no instruction here yet)" : "bubble (past the end of the program)");
    }

    void fetch(const Slot& slot, LineWriter& w) const {
        w.text("fetches ").text(slot.text).text(" from address ").address(slot.address);
        // stallNext is false while a branch is taken, so this never appears beside the sentence
        // that the BEQ discards the instruction.
        if (stallNext) w.text("; the hazard unit holds the PC, so it is fetched again next cycle");
    }

    // What ID hands to ID/EX for a register it reads. The read port at rest may still show the old
    // value: write-back's write lands within the next clock, before ID/EX latches the reads.
    bool fromWriteBack(int readReg) const {
        const Component* r = parts.registers;
        const uint64_t reg = valueOf(r, readReg);
        // True only when write-back changes what is read: if the port shows $5 = 3 while WB writes
        // 8 into $5, the line says 8 and adds the remark. If the port shows 8 already, the value
        // is the same and the remark is left out. $0 is excluded because a write to it has no
        // effect.
        return !single && reg != 0 && valueOf(r, Registers::RegWrite) != 0 && valueOf(r, Registers::WriteReg) == reg &&
               valueOf(r, Registers::WriteData) !=
                   valueOf(r, readReg == Registers::ReadReg1 ? Registers::ReadData1 : Registers::ReadData2);
    }
    uint64_t handedOn(int readReg, int readData) const {
        return valueOf(parts.registers, fromWriteBack(readReg) ? int(Registers::WriteData) : readData);
    }

    void decode(const Slot& slot, LineWriter& w) const {
        const Component* r = parts.registers;
        if (slot.kind == Mnemonic::NOP) {
            w.text("NOP reads no register");
        } else {
            // Register numbers are taken from the read ports, not from the instruction's text, so
            // the line shows what the datapath selects.
            w.text("reads ")
                .reg(valueOf(r, Registers::ReadReg1))
                .text(" = ")
                .value(handedOn(Registers::ReadReg1, Registers::ReadData1));
            // The second port carries a value for every instruction, but it is named only where
            // the instruction uses it.
            if (ReadsRt(slot.kind))
                w.text(" and ")
                    .reg(valueOf(r, Registers::ReadReg2))
                    .text(" = ")
                    .value(handedOn(Registers::ReadReg2, Registers::ReadData2));
            if (fromWriteBack(Registers::ReadReg1) || (ReadsRt(slot.kind) && fromWriteBack(Registers::ReadReg2)))
                w.text(" (WB writes it in this cycle, before ID/EX takes it)");
            if (!IsRFormat(slot.kind) && slot.kind != Mnemonic::BEQ)
                w.text(slot.kind == Mnemonic::ADDI ? " and the immediate " : " and the offset ")
                    .value(valueOf(parts.signExtend, SignExtend::Output));
            else if (slot.kind == Mnemonic::BEQ)
                w.text(" to compare them");
        }
        // A load-use stall shows up in two cycles: first this branch gives the reason for holding,
        // then the same instruction is in ID again and the branch below says so. The new stall is
        // tested first, so the two remarks never appear together.
        if (stallNext) {
            // Looks into EX to name the load; if that slot has no text, the general words serve.
            const Slot ex = slotOf(2);
            const uint64_t loaded = valueOf(parts.hazard, HazardDetection::ExRt);
            w.text("; the hazard unit holds this instruction one cycle because ");
            if (!ex.text.empty())
                w.text(ex.text).text(" in EX");
            else
                w.text("the load in EX");
            w.text(" has not loaded ").reg(loaded).text(" yet");
        } else if (sim.stalledInLastStep()) {
            w.text(" (again, after waiting one cycle for the load)");
        }
    }

    // The forwarding unit's choice for an operand: 0 the register file, 1 MEM/WB, 2 EX/MEM.
    uint64_t forwarded(int port) const { return parts.forwarding ? parts.forwarding->portValue(port) : 0; }
    // Only for a selector that is not 0: 0 means the register file, yet it would be called MEM/WB
    // here. The callers test for it first.
    static const char* sourceName(uint64_t selector) { return selector == 2 ? "EX/MEM" : "MEM/WB"; }

    void execute(const Slot& slot, LineWriter& w) const {
        if (slot.kind == Mnemonic::NOP) {
            w.text("NOP: nothing to compute");
            return;
        }
        const Component* alu = parts.alu;
        // Read at the ALU itself, behind the muxes, so a forwarded value or the immediate is
        // already in place.
        const uint64_t a = valueOf(alu, ALU::Input1), b = valueOf(alu, ALU::Input2);
        const uint64_t result = valueOf(alu, ALU::Result);
        const uint64_t op = valueOf(alu, ALU::Control);
        // Operand B comes from the immediate when ALUSrc is 1; the register value then is SW's data.
        const bool immediate = valueOf(parts.aluSrcMux, Mux::Control) != 0;
        // The wording follows the operation the ALU is given, not the mnemonic. An LW with base 4
        // and offset 8 reads "ALU adds 4 + 8 = 12 for the data address".
        switch (op) {
        case 0: w.text("ALU ANDs the bits: ").value(a).text(" AND ").value(b).text(" = ").value(result); break;
        case 1: w.text("ALU ORs the bits: ").value(a).text(" OR ").value(b).text(" = ").value(result); break;
        case 2: w.text("ALU adds ").value(a).text(" + ").value(b).text(" = ").value(result); break;
        case 6: w.text("ALU subtracts ").value(a).text(" - ").value(b).text(" = ").value(result); break;
        case 7:
            w.text("ALU compares ").value(a).text(" < ").value(b).text(": ");
            w.text(result != 0 ? "yes, so the result is " : "no, so the result is ").value(result);
            break;
        default: w.text("ALU gets operation ").value(op).text(", which it does not know"); break;
        }
        if (slot.kind == Mnemonic::LW || slot.kind == Mnemonic::SW) w.text(" for the data address");
        if (slot.kind == Mnemonic::BEQ) {
            w.text(valueOf(alu, ALU::Zero) != 0 ? ": equal, so the branch is taken" : ": not equal, no branch");
        }

        const uint64_t fa = forwarded(Forwarding::ForwardA);
        // For an instruction that does not read rt, the unit's choice for B has no bearing on its
        // result, so it is dropped.
        const uint64_t fb = ReadsRt(slot.kind) ? forwarded(Forwarding::ForwardB) : 0;
        // With the immediate as operand B, a forwarded B does not reach the ALU. For SW with A
        // from EX/MEM and B from MEM/WB, only A is named here; B's source follows the value to
        // store.
        const bool bToAlu = fb != 0 && !immediate;
        if (fa != 0 && bToAlu && fa == fb)
            w.text(" (operands A and B forwarded from ").text(sourceName(fa)).text(")");
        else if (fa != 0 && bToAlu)
            w.text(" (operand A forwarded from ")
                .text(sourceName(fa))
                .text(", operand B from ")
                .text(sourceName(fb))
                .text(")");
        else if (fa != 0)
            w.text(" (operand A forwarded from ").text(sourceName(fa)).text(")");
        else if (bToAlu)
            w.text(" (operand B forwarded from ").text(sourceName(fb)).text(")");
        if (slot.kind == Mnemonic::SW) {
            // The mux's register side: SW sends the immediate to the ALU and this value on to the
            // memory.
            w.text("; the value to store is ").value(valueOf(parts.aluSrcMux, Mux::Input1));
            if (fb != 0) w.text(" (forwarded from ").text(sourceName(fb)).text(")");
        }

        // The marks, in the words the diagram uses: operands that differ from the program's own
        // run at this instruction, or an instruction the program jumps over.
        const StageHazards marks = HazardsInEx(sim);
        char why[2][64];
        // why has two rows, so the index must stay below 2 whatever the count says.
        for (uint8_t i = 0; i < marks.count && i < marks.uses.size(); ++i) {
            const RegisterHazard& h = marks.uses[i];
            w.text(i == 0 ? ", but " : " and ").reg(h.reg).text(" should be ").value(h.meant);
            const char* reason = HazardReasonText(h, why[i], sizeof why[i]);
            // When both operands have the same reason it is given once, after the second: ", but
            // $2 should be 5 and $3 should be 7: ...". The look ahead writes into why[1], so the
            // first reason in why[0] survives the comparison; the next pass fills why[1] again.
            const bool sameAsNext =
                i + 1 < marks.count &&
                std::string_view(reason) == HazardReasonText(marks.uses[i + 1], why[1], sizeof why[1]);
            if (!sameAsNext) w.text(": ").text(reason);
        }
        // The plain pipelined and forwarding layouts let the instruction after a taken branch run: only IF/ID is
        // cleared.
        if (marks.afterTakenBranch) {
            w.text("; it came after the taken BEQ at ")
                .address(marks.branch)
                .text(" and runs anyway, since only IF/ID is cleared")
                .text(marks.branchLandsOnIt ? ": the branch lands on it, so it runs once more than in the program"
                                            : ": the program does not run it");
        } else if (!single && !hazardLayout && branchTaken && DivergedCycle(sim) != 0) {
            // Once the run has left the program nothing is compared; while it follows, an unmarked
            // instruction here is the program's own (a BEQ the branch of offset 0 landed on).
            w.text("; it came after the taken BEQ in MEM and runs anyway, since only IF/ID is cleared");
        }
    }

    void memory(const Slot& slot, LineWriter& w) const {
        const Component* m = parts.dataMemory;
        switch (slot.kind) {
        case Mnemonic::LW:
            w.text("reads data word ")
                .address(valueOf(m, DataMemory::Address))
                .text(" = ")
                .value(valueOf(m, DataMemory::ReadData));
            return;
        case Mnemonic::SW:
            w.text("writes ")
                .value(valueOf(m, DataMemory::WriteData))
                .text(" into data word ")
                .address(valueOf(m, DataMemory::Address));
            return;
        case Mnemonic::BEQ:
            if (!branchTaken) {
                // The plain sentence claims that the program goes on in order, so it is used only
                // when the branch was decided as in the program's own run; otherwise the mark
                // follows.
                if (BranchMarkInMem(sim) == BranchMark::None) {
                    w.text("BEQ is not taken: the program goes on in order");
                    return;
                }
                w.text("BEQ is not taken");
                branchMark(w);
                return;
            }
            w.text("BEQ is taken: the PC jumps to address ").address(valueOf(parts.pcSrcMux, Mux::Input2));
            // The single-cycle layout gets neither ending, as no other instruction is behind the
            // branch.
            if (hazardLayout)
                w.text(", and the three instructions behind it are discarded");
            else if (!single)
                w.text(", and IF/ID is cleared");
            branchMark(w);
            return;
        case Mnemonic::NOP: w.text("NOP: nothing to do"); return;
        default:
            // For the remaining instructions the memory's address input carries the ALU result, so
            // reading that port gives the value that goes on to WB.
            w.text(MnemonicText(slot.kind))
                .text(" does not use the data memory; its result ")
                .value(valueOf(m, DataMemory::Address))
                .text(" goes on to WB");
            return;
        }
    }

    // A branch decided the other way than in the program, as the diagram marks it.
    void branchMark(LineWriter& w) const {
        // Silent when there is no mark, so the caller for a taken branch need not test for one.
        const BranchMark mark = BranchMarkInMem(sim);
        if (mark != BranchMark::None) w.text("; but it ").text(BranchMarkSentence(mark));
    }

    void writeBack(const Slot& slot, LineWriter& w) const {
        const Component* r = parts.registers;
        // Three reasons for no write, tested in this order: the kind of instruction never writes,
        // the RegWrite signal is off, or the target is $0. Only after all three is the write
        // described.
        if (!WritesRegister(slot.kind)) {
            w.text(MnemonicText(slot.kind))
                .text(slot.kind == Mnemonic::NOP ? ": nothing to do" : " writes no register");
            return;
        }
        if (valueOf(r, Registers::RegWrite) == 0) {
            w.text("writes no register");
            return;
        }
        const uint64_t target = valueOf(r, Registers::WriteReg);
        if (target == 0) {
            w.text("writes nothing: $0 always stays 0");
            return;
        }
        w.text("writes ").value(valueOf(r, Registers::WriteData)).text(" into ").reg(target);
    }

    const Simulator& sim;
    Explanation& out;
    // Members are initialised in the order they are declared, not in the constructor's order.
    // stallNext reads parts and branchTaken, so both must stay above it.
    const LayoutParts parts;
    const NumberFormat format;
    const bool single, hazardLayout, branchTaken, stallNext;
};

}  // namespace

// Each line is reset before it is written, so the same Explanation can be filled again every
// cycle.
void ExplainStages(const Simulator& sim, Explanation& out) { Explainer(sim, out).run(); }

// A stage outside 0 to 4 gives an empty string, not null.
const char* ExplanationStageName(int stage) { return stage >= 0 && stage < 5 ? StageNames[stage] : ""; }

std::string ExplanationText(const Explanation& explanation) {
    std::string text;
    for (const ExplanationLine& line : explanation.lines) {
        // The break goes in front of each further line, so none is left at the end.
        if (!text.empty()) text += '\n';
        text += line.text();
    }
    return text;
}
