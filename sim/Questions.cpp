/*
 * Turns one clock step into quiz questions by comparing a simulator before the step with one that
 * has already taken it. Asker walks the stages of the later simulator and reads the answers from
 * its wires, unit outputs and control table, while the earlier one tells whether a single-cycle
 * part was already reached. The rest builds the simulator that is a step ahead, picks one question
 * reproducibly, marks typed answers, and names the wires and list rows that would give an answer
 * away.
 */
#include "sim/Questions.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "asm/Isa.h"
#include "asm/Sizes.h"
#include "model/ALU.h"
#include "model/AndGate.h"
#include "model/DataMemory.h"
#include "model/Forwarding.h"
#include "model/Link.h"
#include "model/MainControl.h"
#include "model/Mux.h"
#include "model/PC.h"
#include "model/Registers.h"
#include "sim/LayoutParts.h"
#include "sim/Simulator.h"

namespace {

constexpr uint64_t EmptySlot = Simulator::NoAddress;

// Indexed by the value of QuestionKind, so the order must follow that enumeration; KindLabels
// below has the same rule.
constexpr std::array<const char*, QuestionKindCount> KindKeys{
    "alu",     "write-register", "write-value", "load-word", "store-word", "branch-taken",
    "next-pc", "forward-a",      "forward-b",   "stall",     "flush",      "control",
};

// The position in components() stands for a part instead of its pointer, so a wire found in one
// simulator can be looked up in another with the same layout. A null or foreign part gives -1.
int registryIndex(const Simulator& sim, const Component* c) {
    const auto all = sim.components();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == c) return int(i);
    return -1;
}

// The wire that ends at an input port, named by the output that drives it.
QuestionWire wireInto(const Simulator& sim, const Component* c, int port) {
    const Link* input = c ? c->port(port) : nullptr;
    // A missing part, an output port or an unconnected input gives the default wire, which callers
    // treat as no wire.
    if (!input || input->isOutput()) return {};
    const OutputLink* source = static_cast<const InputLink*>(input)->source();
    if (!source) return {};
    return {registryIndex(sim, source->owner()), source->index()};
}

QuestionWire wireFrom(const Simulator& sim, const Component* c, int port) { return {registryIndex(sim, c), port}; }

uint32_t wireValue(const Simulator& sim, QuestionWire wire) {
    if (!wire.valid()) return 0;
    const Component* c = sim.components()[size_t(wire.component)];
    return uint32_t(c->portValue(wire.port));
}

// The instruction a stage holds. Kind None marks an empty or flushed stage, or an address without
// an instruction.
struct Held {
    uint64_t address = EmptySlot;
    Mnemonic kind = Mnemonic::None;
    std::string text;
    bool real() const { return kind != Mnemonic::None && kind != Mnemonic::NOP; }
};

// On the single-cycle layout the stage is ignored, since the PC names the one instruction under
// way. Elsewhere the stage is mapped to its slot, and a flushed slot counts as empty.
Held heldIn(const Simulator& sim, int stage) {
    Held h;
    if (sim.layout() == LayoutKind::Simple) {
        h.address = sim.pc() ? sim.pc()->portValue(PC::Output) : EmptySlot;
    } else {
        const int ring = sim.slotOfStage(stage);
        if (sim.slotFlushes()[size_t(ring)] != Simulator::Flush::None) return h;
        h.address = sim.slotAddresses()[size_t(ring)];
    }
    // The address is kept even when there is no instruction, because reaches compares addresses.
    if (!sim.assembled() || h.address == EmptySlot || sim.program().KindAt(h.address) == Mnemonic::None) return h;
    h.kind = sim.program().KindAt(h.address);
    std::string_view text = sim.LineAt(h.address).text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    h.text = std::string(text);
    return h;
}

// Collects the questions for one step into the caller's vector. It holds references to both
// simulators and to the vector, so these must outlive it.
class Asker {
public:
    Asker(const Simulator& before, const Simulator& after, std::vector<Question>& out)
        : before(before),
          after(after),
          out(out),
          now(FindLayoutParts(after)),
          was(FindLayoutParts(before)),
          format(after.view().options.numberFormat),
          single(after.layout() == LayoutKind::Simple) {}

    void run() {
        // The two simulators must lie exactly one step apart; otherwise no question is produced.
        if (!after.assembled() || after.stepsSinceReset() != before.stepsSinceReset() + 1) return;
        execute();
        memory();
        writeBack();
        forwarding();
        hazards();
        control();
    }

private:
    // The single-cycle datapath: a part is asked about in the pass its values reach it.
    bool reaches(const Component* nowPart, const Component* wasPart) const {
        if (!nowPart || !nowPart->isActive()) return false;
        if (!single) return true;
        // One single-cycle instruction can span several steps, and a part may stay active through
        // them. It counts as newly reached if it was inactive before or if the PC has moved to
        // another instruction, so the same value is not asked about twice.
        return !(wasPart && wasPart->isActive()) || heldIn(before, 0).address != heldIn(after, 0).address;
    }

    std::string number(uint32_t v, bool asUnsigned = false) const {
        return std::string(FormatValueText(v, asUnsigned, false, format).view());
    }
    static std::string quoted(const Held& h) { return "`" + h.text + "`"; }

    // Adds a question whose answer is the number on a wire. The raw value is stored beside the
    // formatted answer, so that AnswerMatches can accept it in another base. Without a wire the
    // question is silently dropped.
    void value(QuestionKind kind, int stage, std::string ask, QuestionWire wire, bool asUnsigned = false) {
        if (!wire.valid()) return;
        Question q;
        q.kind = kind;
        q.stage = stage;
        q.ask = std::move(ask);
        q.wire = wire;
        q.value = wireValue(after, wire);
        q.answer = number(q.value, asUnsigned);
        out.push_back(std::move(q));
    }

    // Adds a question answered by one of the listed choices, with right as the index of the
    // correct one. The answer is copied before the list is moved away. The wire stays unset, so
    // nothing in the drawing is hidden for it.
    void choice(QuestionKind kind, int stage, std::string ask, std::vector<std::string> choices, size_t right) {
        Question q;
        q.kind = kind;
        q.stage = stage;
        q.ask = std::move(ask);
        q.answer = choices[right];
        q.choices = std::move(choices);
        out.push_back(std::move(q));
    }

    void execute() {
        const Held ex = heldIn(after, 2);
        if (!ex.real() || !reaches(now.alu, was.alu)) return;
        value(QuestionKind::AluResult, 2, "What value will the ALU compute for " + quoted(ex) + " in the next step?",
              wireFrom(after, now.alu, ALU::Result));
    }

    void memory() {
        const Held mem = heldIn(after, 3);
        if (mem.kind == Mnemonic::LW && reaches(now.dataMemory, was.dataMemory))
            value(QuestionKind::LoadWord, 3,
                  "Which data word will " + quoted(mem) + " read from the data memory in the next step?",
                  wireFrom(after, now.dataMemory, DataMemory::ReadData));
        if (mem.kind == Mnemonic::SW && reaches(now.dataMemory, was.dataMemory))
            value(QuestionKind::StoreWord, 3,
                  "Which value will " + quoted(mem) + " write into the data memory in the next step?",
                  wireInto(after, now.dataMemory, DataMemory::WriteData));
        const Component* gate = after.branchGate();
        // Both branch questions depend on the gate having been reached, so this return skips the
        // next address as well.
        if (mem.kind != Mnemonic::BEQ || !gate || !reaches(gate, before.branchGate())) return;
        choice(QuestionKind::BranchTaken, 3, "Will the branch " + quoted(mem) + " be taken in the next step?",
               {"taken", "not taken"}, gate->portValue(AndGate::Output) != 0 ? 0 : 1);
        const QuestionWire next = wireInto(after, after.pc(), PC::Input);
        // The part that drives the PC's input. On the single-cycle layout it must be active for
        // its output to be asked about.
        const Component* mux = next.valid() ? after.components()[size_t(next.component)] : nullptr;
        if (!single || (mux && mux->isActive()))
            value(QuestionKind::NextPc, 3,
                  "Which address will reach the PC's input while " + quoted(mem) + " decides in the next step?", next,
                  true);
    }

    void writeBack() {
        const Held wb = heldIn(after, 4);
        const Component* r = now.registers;
        if (!WritesRegister(wb.kind) || !r) return;
        // Nothing is asked when the write is switched off or aimed at register 0.
        if (r->portValue(Registers::RegWrite) == 0 || r->portValue(Registers::WriteReg) == 0) return;
        const QuestionWire target = wireInto(after, r, Registers::WriteReg);
        const QuestionWire data = wireInto(after, r, Registers::WriteData);
        if (!data.valid()) return;
        // The register file is reached when it is read; its write side once Write Data arrives.
        const auto driver = [&](const Simulator& s) { return s.components()[size_t(data.component)]; };
        if (!reaches(driver(after), driver(before))) return;
        value(QuestionKind::WriteRegister, 4,
              "Which register number will write-back write for " + quoted(wb) + " in the next step?", target);
        // A register number stays decimal, whatever the number format.
        if (!out.empty() && out.back().kind == QuestionKind::WriteRegister)
            out.back().answer = std::to_string(out.back().value);
        value(QuestionKind::WriteValue, 4,
              "Which value will write-back write into $" + std::to_string(wireValue(after, target)) + " for " +
                  quoted(wb) + " in the next step?",
              data);
    }

    void forwarding() {
        const Held ex = heldIn(after, 2);
        if (!now.forwarding || !ex.real()) return;
        static const std::vector<std::string> Sources{"register file", "MEM/WB", "EX/MEM"};
        // The selector is the index into Sources: 0 the register file, 1 MEM/WB, 2 EX/MEM. The
        // remainder keeps the index inside the list.
        const auto source = [&](int port) { return size_t(now.forwarding->portValue(port) % 3); };
        choice(QuestionKind::ForwardA, 2,
               "Where will the ALU's operand A for " + quoted(ex) + " come from in the next step?", Sources,
               source(Forwarding::ForwardA));
        // Operand B is asked about only if the instruction reads rt; otherwise the multiplexer's
        // choice has no bearing on it.
        if (ReadsRt(ex.kind))
            choice(QuestionKind::ForwardB, 2,
                   "Where will the forwarding multiplexer B take the value of rt for " + quoted(ex) +
                       " from in the next step?",
                   Sources, source(Forwarding::ForwardB));
    }

    // Asked on every step of this layout, also when the answer is no, so the question itself does
    // not give away that something happens.
    void hazards() {
        if (after.layout() != LayoutKind::Hazard) return;
        choice(QuestionKind::Stall, 1, "Will the hazard unit hold IF and ID (a load-use stall) in the next step?",
               {"yes", "no"}, after.stalledInLastStep() ? 0 : 1);
        bool flushed = false;
        // Slots can still carry the mark of an earlier flush; ThisStep singles out those cleared
        // by the step in question.
        for (Simulator::Flush f : after.slotFlushes()) flushed |= f == Simulator::Flush::ThisStep;
        choice(QuestionKind::Flush, 3, "Will the next step flush instructions for a taken branch?", {"yes", "no"},
               flushed ? 0 : 1);
    }

    // The answers come from the decode table for the instruction's opcode, not from the wires. An
    // instruction in ID gets eight questions, the seven bits and ALUOp; one in EX gets three,
    // RegDst, ALUSrc and ALUOp.
    void control() {
        static const std::vector<std::string> Bit{"0", "1"};
        static const std::vector<std::string> Op{"0", "1", "2"};
        struct Signal {
            const char* name;
            uint8_t ControlRecord::*bit;
            bool ex;  // used in EX
        };
        static constexpr std::array<Signal, 7> Bits{{
            {"RegDst", &ControlRecord::regDst, true},
            {"ALUSrc", &ControlRecord::aluSrc, true},
            {"MemtoReg", &ControlRecord::memToReg, false},
            {"RegWrite", &ControlRecord::regWrite, false},
            {"MemRead", &ControlRecord::memRead, false},
            {"MemWrite", &ControlRecord::memWrite, false},
            {"Branch", &ControlRecord::branch, false},
        }};
        for (int stage = 1; stage <= 2; ++stage) {
            if (single && stage == 2) break;  // one instruction: asked once
            const Held h = heldIn(after, stage);
            if (!h.real() || !reaches(now.control, was.control)) continue;
            const ControlRecord* r = decodeOpcode(uint64_t(OpcodeOf(h.kind)));
            // An opcode without a control record has no signals to ask about.
            if (!r) continue;
            const std::string where = single ? "" : stage == 1 ? " in ID" : " in EX";
            for (const Signal& s : Bits) {
                if (stage == 2 && !s.ex) continue;
                choice(QuestionKind::ControlSignal, stage,
                       std::string("What will ") + s.name + " be for " + quoted(h) + where + " in the next step?", Bit,
                       r->*s.bit != 0 ? 1 : 0);
            }
            choice(QuestionKind::ControlSignal, stage,
                   "What will ALUOp be for " + quoted(h) + where + " in the next step?", Op, size_t(r->aluOp % 3));
        }
    }

    const Simulator& before;
    const Simulator& after;
    std::vector<Question>& out;
    const LayoutParts now, was;
    const NumberFormat format;
    const bool single;
};

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

}  // namespace

const char* QuestionKindKey(QuestionKind kind) {
    const auto i = size_t(kind);
    return i < KindKeys.size() ? KindKeys[i] : "";
}

std::vector<Question> QuestionsForStep(const Simulator& before, const Simulator& after) {
    std::vector<Question> out;
    Asker(before, after, out).run();
    return out;
}

// Builds an independent simulator one step past sim. The program and layout must be in place
// before the replay, and the replay brings the copy to sim's step count before it takes over sim's
// state. The cost grows with the length of the run, which is why a practice session reuses its
// copy where it can.
std::unique_ptr<Simulator> StepAhead(const Simulator& sim) {
    auto copy = std::make_unique<Simulator>();
    copy->view().options = sim.view().options;
    copy->LoadProgramText(sim.DefinitionText());
    copy->SetLayout(sim.layout());
    for (uint64_t i = 0; i < sim.stepsSinceReset(); ++i) copy->Step();
    // What was edited by hand since the run began is in sim alone.
    copy->TakeStateOf(sim);
    copy->Step();
    return copy;
}

// Picks a kind first and then a question of that kind, so that eight control questions do not
// crowd out a single ALU one. The result depends on the seed, the step and the list alone. An
// empty list gives 0, so the caller must check for that before using the index.
size_t PickQuestion(const std::vector<Question>& questions, uint64_t seed, uint64_t step) {
    // splitmix64: the same pick on every machine and in the page.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * (step + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    std::array<uint32_t, QuestionKindCount> perKind{};
    size_t kinds = 0;
    // Counts the questions per kind, and adds to kinds the first time each one turns up.
    for (const Question& q : questions) kinds += perKind[size_t(q.kind)]++ == 0 ? 1 : 0;
    if (kinds == 0) return 0;
    size_t kindPick = size_t(z % kinds);
    // The quotient supplies the second choice. With z = 17 and 3 kinds, 17 % 3 = 2 selects the
    // third kind present and 17 / 3 = 5 goes on; among 8 questions of that kind, 5 % 8 = 5 selects
    // the sixth.
    const uint64_t within = z / kinds;
    for (size_t k = 0; k < perKind.size(); ++k) {
        if (perKind[k] == 0) continue;
        // Kinds that are present are skipped until the count runs out: a pick of 2 passes two of
        // them and stops at the third.
        if (kindPick-- > 0) continue;
        // Smaller than the number of questions of this kind, so the loop below is sure to find
        // one.
        size_t nth = size_t(within % perKind[k]);
        for (size_t i = 0; i < questions.size(); ++i)
            if (size_t(questions[i].kind) == k && nth-- == 0) return i;
    }
    return 0;
}

// Choices are compared as whole words without regard to case. Numbers match either as the exact
// text shown or by value in decimal, hexadecimal with 0x or binary with 0b, each with an optional
// sign. Blank input matches nothing.
bool AnswerMatches(const Question& question, const std::string& typed) {
    const std::string t = trimmed(typed);
    if (t.empty()) return false;
    if (!question.choices.empty()) {
        if (t.size() != question.answer.size()) return false;
        for (size_t i = 0; i < t.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(t[i])) !=
                std::tolower(static_cast<unsigned char>(question.answer[i])))
                return false;
        return true;
    }
    // Comes before the parsing, so the answer as displayed is accepted even in a form the parser
    // below would refuse.
    if (t == question.answer) return true;
    std::string digits = t;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        negative = digits[0] == '-';
        digits.erase(0, 1);
    }
    int base = 10;
    // A prefix needs at least one digit after it; a bare 0x stays decimal and fails on its x.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.erase(0, 2);
    } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'b' || digits[1] == 'B')) {
        base = 2;
        digits.erase(0, 2);
    }
    if (digits.empty() || digits.size() > 40) return false;
    // strtoull would itself take leading spaces, a second sign or another 0x, so each character is
    // checked against the base first.
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c)) ||
            (base == 10 && !std::isdigit(static_cast<unsigned char>(c))) || (base == 2 && c != '0' && c != '1'))
            return false;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(digits.c_str(), &end, base);
    if (!end || *end != '\0') return false;
    // Negative input wraps to its 32-bit pattern, so -1, 4294967295 and 0xFFFFFFFF all match the
    // same word.
    const auto v = uint32_t(negative ? 0ull - n : n);
    return v == question.value;
}

// Tells whether a part or port would reveal the wire's value: the part or output that drives it,
// an input fed by it, or a part that owns such an input. With both null the result is false.
bool ShowsWire(const Simulator& sim, QuestionWire wire, const Component* part, const Link* port) {
    if (!wire.valid() || size_t(wire.component) >= sim.components().size()) return false;
    const Component* owner = sim.components()[size_t(wire.component)];
    const Link* source = owner->port(wire.port);
    if (!source || !source->isOutput()) return false;
    if (port == source || part == owner) return true;
    if (port && !port->isOutput() && static_cast<const InputLink*>(port)->source() == source) return true;
    for (const InputLink* target : static_cast<const OutputLink*>(source)->targets())
        if (part == target->owner()) return true;
    return false;
}

std::string ScoreText(int right, int asked) {
    return std::to_string(right) + " of " + std::to_string(asked) + " right";
}

// Choosing the kinds.

namespace {
constexpr std::array<const char*, QuestionKindCount> KindLabels{
    "ALU result", "Write-back register", "Write-back value", "Load word",      "Store word",   "Branch taken",
    "Next PC",    "Forwarding A",        "Forwarding B",     "Load-use stall", "Branch flush", "Control signals",
};
}  // namespace

const char* QuestionKindLabel(QuestionKind kind) {
    const auto i = size_t(kind);
    return i < KindLabels.size() ? KindLabels[i] : "";
}

// Filters the full list and keeps its order, which PickQuestion relies on for the same pick each
// time.
std::vector<Question> QuestionsForStep(const Simulator& before, const Simulator& after, QuestionKindSet chosen) {
    std::vector<Question> all = QuestionsForStep(before, after);
    std::vector<Question> out;
    for (Question& q : all)
        if ((chosen & QuestionKindBit(q.kind)) != 0) out.push_back(std::move(q));
    return out;
}

// Finds the list row that would show the answer: list 1 holds the registers and list 2 the data
// words, the same numbers MemoryAt uses. The row is read from the simulator that has taken the
// step, as that is where the address of the coming access stands. Other kinds have no row.
QuestionCell ListCellOf(const Simulator& after, const Question& question) {
    const LayoutParts parts = FindLayoutParts(after);
    switch (question.kind) {
    case QuestionKind::WriteRegister:
    case QuestionKind::WriteValue:
        if (!parts.registers) return {};
        // The mask keeps the row within the 32 registers.
        return {1, parts.registers->portValue(Registers::WriteReg) & 31};
    case QuestionKind::LoadWord:
    case QuestionKind::StoreWord: {
        if (!parts.dataMemory) return {};
        const uint64_t address = parts.dataMemory->portValue(DataMemory::Address);
        // A word beyond the list has no row to hide.
        if (address >= DataWords) return {};
        return {2, address};
    }
    default: return {};
    }
}
