// The stage sentences read as a student checks them: every number and claim against a small
// sequential interpreter of the program written here, and against which instructions sit in
// which stage, on every layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/ALU.h"
#include "model/Mux.h"
#include "sim/Explanation.h"
#include "sim/Hazards.h"
#include "sim/Popup.h"
#include "sim/Readout.h"
#include "sim_support.h"

namespace {

// randomProgram() casts a draw from 0 to 9 to this type, so the enumerators must stay ten in
// number and contiguous from 0. A new operation also needs a wider draw there, or it is never
// generated.
enum class Op { LW, SW, ADDI, BEQ, NOP, ADD, SUB, AND, OR, SLT };

// The audits read instructions from this form instead of parsing text back. randomProgram() fills
// every field whatever the operation, so a NOP or SW can carry a meaningless rd. Callers must go
// through rFormat(), readsRt() and dest() before trusting a field.
struct Ins {
    Op op = Op::NOP;
    int rs = 0, rt = 0, rd = 0, imm = 0;
    bool rFormat() const { return op == Op::ADD || op == Op::SUB || op == Op::AND || op == Op::OR || op == Op::SLT; }
    // LW and ADDI are left out because their rt is the destination; the old value in it does not
    // affect them.
    bool readsRt() const { return rFormat() || op == Op::SW || op == Op::BEQ; }
    // -1 means the instruction has no destination, while 0 means it names $0 and the write is
    // dropped. Tests with "> 0" treat both as no write; the WB checks need the difference, since a
    // write to $0 has its own sentence.
    int dest() const { return rFormat() ? rd : (op == Op::ADDI || op == Op::LW) ? rt : -1; }
    std::string text() const {
        auto r = [](int n) { return "$" + std::to_string(n); };
        const std::string i = std::to_string(imm);
        switch (op) {
        case Op::LW: return "LW " + r(rt) + ", " + i + "(" + r(rs) + ")";
        case Op::SW: return "SW " + r(rt) + ", " + i + "(" + r(rs) + ")";
        case Op::ADDI: return "ADDI " + r(rt) + ", " + r(rs) + ", " + i;
        case Op::BEQ: return "BEQ " + r(rt) + ", " + r(rs) + ", " + i;  // the first register is rt
        case Op::NOP: return "NOP";
        case Op::ADD: return "ADD " + r(rd) + ", " + r(rs) + ", " + r(rt);
        case Op::SUB: return "SUB " + r(rd) + ", " + r(rs) + ", " + r(rt);
        case Op::AND: return "AND " + r(rd) + ", " + r(rs) + ", " + r(rt);
        case Op::OR: return "OR " + r(rd) + ", " + r(rs) + ", " + r(rt);
        case Op::SLT: return "SLT " + r(rd) + ", " + r(rs) + ", " + r(rt);
        }
        return "";
    }
};

// One instruction as the program runs it, one after the other.
struct Done {
    // A byte address: dividing by 4 gives the index into the program, so 12 is the fourth
    // instruction.
    uint64_t address = 0;
    // Both are recorded for every instruction, even when rt is not read, so a comparison of b must
    // be guarded by readsRt().
    int32_t a = 0, b = 0;  // the values of rs and rt it reads
    int32_t result = 0;    // the ALU's result (the data address for LW and SW)
    int32_t loaded = 0;    // LW's word
    bool taken = false;
};

// The reference run. data is taken by value, so stores stay inside the call and the same starting
// memory can serve every layout. The run ends when the pc leaves the program or after limit
// instructions, which is what stops an endless loop. A branch to before address 0 also ends it:
// BEQ at 0 with offset -3 gives 4 - 12, which wraps to a huge unsigned pc.
std::vector<Done> runInOrder(const std::vector<Ins>& program, std::map<uint32_t, int32_t> data, int limit) {
    std::vector<Done> run;
    int32_t r[32] = {};
    uint64_t pc = 0;
    while (pc / 4 < program.size() && int(run.size()) < limit) {
        const Ins& in = program[pc / 4];
        Done d;
        d.address = pc;
        d.a = r[in.rs];
        d.b = r[in.rt];
        uint64_t next = pc + 4;
        int32_t value = 0;
        switch (in.op) {
        case Op::LW:
            // The sum is formed unsigned so that it wraps at 32 bits; signed overflow would be
            // undefined behaviour in the reference itself.
            d.result = int32_t(uint32_t(d.a) + uint32_t(in.imm));
            // The key is the computed address as it stands, not divided by 4, so each address
            // names one word. A word never set reads as 0, and count() keeps the lookup from
            // inserting it. A base of -5 with offset 2 gives key 4294967293.
            d.loaded = data.count(uint32_t(d.result)) ? data[uint32_t(d.result)] : 0;
            value = d.loaded;
            break;
        case Op::SW:
            d.result = int32_t(uint32_t(d.a) + uint32_t(in.imm));
            data[uint32_t(d.result)] = d.b;
            break;
        case Op::ADDI: value = d.result = int32_t(uint32_t(d.a) + uint32_t(in.imm)); break;
        case Op::BEQ:
            d.result = int32_t(uint32_t(d.a) - uint32_t(d.b));
            d.taken = d.a == d.b;
            // The offset counts instructions from the one after the branch. At pc 8 with offset -2
            // the target is 12 - 8 = 4; the negative product becomes unsigned and the sum wraps
            // back to the right value.
            if (d.taken) next = pc + 4 + uint64_t(int64_t(in.imm) * 4);
            break;
        case Op::NOP: break;
        case Op::ADD: value = d.result = int32_t(uint32_t(d.a) + uint32_t(d.b)); break;
        case Op::SUB: value = d.result = int32_t(uint32_t(d.a) - uint32_t(d.b)); break;
        case Op::AND: value = d.result = d.a & d.b; break;
        case Op::OR: value = d.result = d.a | d.b; break;
        case Op::SLT: value = d.result = d.a < d.b ? 1 : 0; break;
        }
        // This keeps $0 at zero and also skips the -1 of instructions without a destination, which
        // would index before the array.
        if (in.dest() > 0) r[in.dest()] = value;
        run.push_back(d);
        pc = next;
    }
    return run;
}

// Only $0 to $4 are used, so in at most twelve instructions neighbours often share registers and
// hazards are frequent. The order of the draws is part of the result: adding or moving one changes
// each later program made from the same seed.
std::vector<Ins> randomProgram(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Ins> program(size_t(pick(3, 12)));
    for (size_t i = 0; i < program.size(); ++i) {
        Ins& in = program[i];
        in.op = Op(pick(0, 9));
        in.rs = pick(0, 4);
        in.rt = pick(0, 4);
        in.rd = pick(0, 4);
        // Three of the seven BEQ offsets are negative, and two thirds of those are turned positive
        // below, so about one BEQ in seven still branches back. Offset 0 stays possible and
        // matters: the branch then lands on the instruction already fetched behind it.
        in.imm = in.op == Op::BEQ ? pick(-3, 3) : in.op == Op::ADDI ? pick(-9, 20) : pick(0, 6);
        // Branch back only in short loops, so most programs end.
        if (in.op == Op::BEQ && in.imm < 0 && pick(0, 2) != 0) in.imm = -in.imm;
    }
    return program;
}

// The sign follows the caller's type: data addresses are passed as uint32_t so that they print
// unsigned, values as int32_t so that they keep their minus sign.
std::string v(int64_t n) { return std::to_string(n); }

// The "$r should be M" clauses of an EX sentence.
std::set<std::pair<int, int64_t>> shouldBe(const std::string& s) {
    // A set, because the order of the clauses does not matter and an instruction with rs equal to
    // rt may name the same register and value twice. The expected side is built as a set for the
    // same reason.
    std::set<std::pair<int, int64_t>> found;
    static const std::regex clause(R"(\$(\d+) should be (-?\d+))");
    for (std::sregex_iterator it(s.begin(), s.end(), clause), end; it != end; ++it)
        found.insert({std::stoi((*it)[1]), std::stoll((*it)[2])});
    return found;
}

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// The state of one audit of one program on one layout. program and run are references, so both
// must outlive it. Faults are collected as text instead of asserted on the spot, so the audits can
// carry on or return early and the test can limit how many it prints. The counters show afterwards
// that the checks were really reached.
struct Audit {
    LayoutKind layout;
    const std::vector<Ins>& program;
    const std::vector<Done>& run;
    std::vector<std::string> faults;
    int checkedEx = 0, checkedMarks = 0, checkedMem = 0, checkedWb = 0, checkedStalls = 0, checkedForwards = 0,
        checkedReasons = 0, checkedReads = 0;

    void fault(const std::string& what) { faults.push_back(what); }
};

// The reason given for each wrong value, checked against where the program's value comes from:
// the run's last writer of the register, and what MEM and WB hold.
void checkReasons(Audit& au, const std::string& where, const std::string& ex, size_t at, const std::vector<bool>& wrong,
                  const std::array<bool, 32>& extraWrote, const Ins* inMem, const Ins* inWb) {
    // Group 1 is the register and group 2 the whole reason, left empty when the clause has none. A
    // reason worded in any other way does not match and so is reported as missing; new wording in
    // the sentences needs a new alternative here.
    static const std::regex clause(
        R"(\$(\d+) should be -?\d+(?:: (load-use hazard|forwarded from (\w+), which writes no register|follows from an earlier wrong value(?: of \$\d+)?|follows from the instruction that ran after a taken branch|data hazard: read before the write-back))?)");
    std::vector<std::pair<int, std::string>> found;
    for (std::sregex_iterator it(ex.begin(), ex.end(), clause), end; it != end; ++it)
        found.push_back({std::stoi((*it)[1]), (*it)[2]});
    // Two marks can share one reason written after the second, as in "$1 should be 3 and $2 should
    // be 5: load-use hazard". Walking from the back hands the reason to each bare clause before
    // it. A last clause without a reason has nothing to take and is reported below.
    for (size_t i = found.size(); i-- > 0;)
        if (found[i].second.empty() && i + 1 < found.size()) found[i].second = found[i + 1].second;
    for (const auto& [r, reason] : found) {
        if (reason.empty()) {
            au.fault(where + "no reason: " + ex);
            continue;
        }
        // The run's last instruction before this one that writes r, and how far back it is.
        int writer = -1;
        // The search starts at the instruction just before this one, so the nearest writer wins.
        // Testing k before decrementing lets the unsigned index stop at 0 without wrapping.
        for (size_t k = at; k-- > 0;)
            if (au.program[au.run[k].address / 4].dest() == r) {
                writer = int(k);
                break;
            }
        // Counted in instructions of the run: a reader at index 5 with its writer at 3 is 2 back.
        // 0 stands for no writer. The plain data hazard reason is accepted only for a writer 1 to
        // 3 back.
        const size_t back = writer < 0 ? 0 : at - size_t(writer);
        bool right = true;
        if (reason == "load-use hazard")
            right = inMem && inMem->op == Op::LW && inMem->rt == r;
        else if (reason.rfind("forwarded from ", 0) == 0) {
            // With a negative dest() and NOP ruled out, only SW and BEQ remain, and their rt field
            // is compared. SW $2, 4($1) in MEM thus matches a reader of $2 although the store
            // writes no register.
            auto fieldIs = [&](const Ins* in) {
                return in && in->dest() < 0 && in->op != Op::NOP && (in->rFormat() ? in->rd : in->rt) == r;
            };
            right = fieldIs(inMem) || fieldIs(inWb);
        } else if (reason.rfind("follows from an earlier", 0) == 0)
            right = writer >= 0 && wrong[size_t(writer)];
        else if (reason.rfind("follows from the instruction", 0) == 0)
            // Directly, or through a value computed from one it wrote.
            right =
                extraWrote[size_t(r)] || (writer >= 0 && wrong[size_t(writer)] &&
                                          std::find(extraWrote.begin(), extraWrote.end(), true) != extraWrote.end());
        else
            right = writer >= 0 && back <= 3;
        // The last else takes the data hazard wording, the only alternative of the pattern not
        // tested by name. An alternative added to the pattern without its own branch would be
        // judged by that distance rule.
        if (!right)
            au.fault(where + "reason for $" + v(r) + " is not so (last writer " + v(int64_t(back)) + " back): " + ex);
        ++au.checkedReasons;
    }
}

// Which instruction of the run each colour slot carries: its index in the run, -1 for one the
// program does not run there, -2 for none.
void auditPipelined(Audit& au, Simulator& sim, int steps) {
    // True for the two layouts that may run an instruction behind a taken branch or use a stale
    // value, and must then say so. On the hazard layout the same events are faults.
    const bool parts = au.layout != LayoutKind::Hazard;
    // Indexed by colour slot, not by stage. An entry is written while its instruction is in EX,
    // and the MEM and WB checks look it up again through the slot that then stands in their stage.
    std::array<int, 5> instanceOf{-2, -2, -2, -2, -2};
    size_t next = 0;                                // the next instruction of the run to reach EX
    int letThroughAt = -1;                          // the step whose EX holds what came after a taken branch
    // One flag per instruction of the run, set when it used a wrong operand. checkReasons()
    // follows these flags to accept "follows from an earlier wrong value".
    std::vector<bool> wrong(au.run.size(), false);  // used a value the program does not mean
    std::array<bool, 32> extraWrote{};              // written by an instruction run after a taken branch
    // Once false it stays false. EX is still checked after that, but the ID, MEM and WB checks
    // stop, because a wrong value may by then be in a register or in memory.
    bool clean = true;                              // every value so far equals the program's
    // Step 0 examines the freshly loaded state before any clock edge, so there is one more look
    // than there are steps.
    for (int step = 0; step <= steps; ++step) {
        if (step > 0) sim.Step();
        Explanation e;
        ExplainStages(sim, e);
        const std::string ex(e.lines[2].sentence()), mem(e.lines[3].sentence()), wb(e.lines[4].sentence()),
            id(e.lines[1].sentence());
        const std::string where = "step " + v(step) + ":\n" + ExplanationText(e) + "\n-> ";
        auto slotAt = [&](int stage) { return sim.slotOfStage(stage); };
        auto addressAt = [&](int stage) { return sim.slotAddresses()[size_t(slotAt(stage))]; };
        // A stage counts as live only when its slot has an address, the address lies inside the
        // program and the slot is not flushed. The program must not be indexed with addressAt()
        // before this test, as NoAddress and addresses past the end would run off the vector.
        auto liveAt = [&](int stage) {
            const uint64_t a = addressAt(stage);
            return a != Simulator::NoAddress && a / 4 < au.program.size() &&
                   sim.slotFlushes()[size_t(slotAt(stage))] == Simulator::Flush::None;
        };
        const Component& alu = simtest::named(sim, "alu");
        // These are the operands at the ALU's own inputs, so they are the values this layout
        // really uses. They are cut to 32 bits and read as signed to compare with the reference
        // run.
        const int32_t aluA = int32_t(uint32_t(alu.port(ALU::Input1)->value())),
                      aluB = int32_t(uint32_t(alu.port(ALU::Input2)->value()));
        // A new instruction in EX gets its place in the run.
        int exInstance = -2;
        bool letThrough = step == letThroughAt;
        bool ownRun = false;
        if (liveAt(2)) {
            const uint64_t address = addressAt(2);
            const Ins& in = au.program[address / 4];
            // Let through onto itself (offset 0), a BEQ the program takes discards the copy fetched
            // again: this run is the program's own, and nothing is let through after it.
            if (letThrough && parts && in.op == Op::BEQ && next < au.run.size() && au.run[next].address == address &&
                au.run[next].taken) {
                // Clearing the flag sends the instruction down the ordinary path, where it takes
                // its place in the run. ownRun then keeps the taken branch from announcing another
                // let-through instruction for the next step.
                letThrough = false;
                ownRun = true;
            }
            if (letThrough && !parts) {
                // The hazard layout discards it when the branch is in MEM.
                exInstance = -1;
                if (!has(ex, "the taken BEQ in MEM discards it at the next clock edge"))
                    au.fault(where + "EX should be discarded: " + ex);
            } else if (letThrough) {
                exInstance = -1;
                // An extra instruction may overwrite a register or a data word, so nothing later
                // can be held to the program's values without allowing for it.
                clean = false;
                ++au.checkedMarks;
                // A NOP run anyway changes nothing, and nothing marks it.
                if (in.op == Op::NOP) {
                    if (has(ex, "runs anyway")) au.fault(where + "a NOP marked: " + ex);
                } else {
                    if (in.dest() > 0) extraWrote[size_t(in.dest())] = true;
                    // True when the branch had offset 0. A taken BEQ at 8 then goes on at 12, the
                    // address already in EX, so the program does run that instruction and this is
                    // a second run of it. next is not advanced, because the proper run is still to
                    // come.
                    const bool lands = next < au.run.size() && au.run[next].address == address;
                    if (!has(ex, "runs anyway") ||
                        !has(ex, lands ? "it runs once more than in the program" : "the program does not run it"))
                        au.fault(where + "let through after a taken branch, EX says: " + ex);
                }
                // The audit ends here without a fault: the extra branch jumps to a place the
                // reference run does not follow.
                if (in.op == Op::BEQ && aluA == aluB) return;  // it takes the run off the program
            } else if (next < au.run.size()) {
                const Done& d = au.run[next];
                // The order of instructions is compared before any value, since a difference here
                // would make each later comparison meaningless.
                if (d.address != address) {
                    au.fault(where + "EX holds " + v(int64_t(address)) + " where the program runs " +
                             v(int64_t(d.address)) + ": " + ex);
                    return;
                }
                // From here on this instruction is run[next - 1], and run[next] is the one
                // expected to follow it.
                exInstance = int(next++);
                ++au.checkedEx;
                if (in.op != Op::NOP) {
                    // Operand values the layout uses against the program's.
                    std::set<std::pair<int, int64_t>> expected;
                    if (aluA != d.a) expected.insert({in.rs, d.a});
                    if (in.readsRt()) {
                        // For SW the ALU's second input is the address offset, so the value to
                        // store is taken from the aluSrcMux input that carries rt instead.
                        const int32_t usedB =
                            in.op == Op::SW
                                ? int32_t(uint32_t(simtest::named(sim, "aluSrcMux").port(Mux::Input1)->value()))
                                : aluB;
                        if (usedB != d.b) expected.insert({in.rt, d.b});
                    }
                    // The hazard layout promises the program's own values, so a wrong operand is a
                    // fault here even if the sentence were to admit it.
                    if (!parts && !expected.empty())
                        au.fault(where + "the hazard layout uses a value the program does not mean: " + ex);
                    if (parts) ++au.checkedMarks;
                    if (parts && shouldBe(ex) != expected) au.fault(where + "marks differ: " + ex);
                    if (!parts && !shouldBe(ex).empty()) au.fault(where + "a mark on the hazard layout: " + ex);
                    // The loop goes on after a wrong value: the addresses still follow the run
                    // until a branch decides differently.
                    if (!expected.empty()) clean = false;
                    if (!expected.empty()) wrong[next - 1] = true;
                    checkReasons(au, where, ex, next - 1, wrong, extraWrote,
                                 liveAt(3) ? &au.program[addressAt(3) / 4] : nullptr,
                                 liveAt(4) ? &au.program[addressAt(4) / 4] : nullptr);
                }
                if (in.op == Op::BEQ) {
                    const bool pipelineTaken = aluA == aluB;
                    // If the pipeline and the program disagree on the branch, they fetch different
                    // instructions from here on and there is nothing left to compare. The wrong
                    // operand that caused it has already been checked above.
                    if (pipelineTaken != d.taken) return;  // off the program from here on
                    // A taken branch reaches MEM one step after EX, and the instruction fetched
                    // right behind it stands in EX at that moment.
                    if (d.taken && !ownRun) letThroughAt = step + 1;
                }
            }
        }
        if (exInstance == -2 && liveAt(2) == false && has(ex, "should be")) au.fault(where + "mark on a bubble: " + ex);
        // Written at each step, also with -2 for a bubble, so that a slot used again does not keep
        // the index of the instruction it carried before.
        instanceOf[size_t(slotAt(2))] = exInstance;
        if (exInstance >= 0 && has(ex, "runs anyway")) au.fault(where + "the program runs it: " + ex);

        // Forwarding claims: the textbook rule from the instructions in MEM and WB.
        if (au.layout != LayoutKind::Pipelined && liveAt(2)) {
            const Ins& in = au.program[addressAt(2) / 4];
            // The hazard layout goes by the register really written. The forwarding layout
            // compares the register field alone, so SW $2, 0($1) counts as a source for $2 there,
            // and the sentence has to report that forward too.
            auto writer = [&](int stage) {
                if (!liveAt(stage)) return -1;
                const Ins& w = au.program[addressAt(stage) / 4];
                if (au.layout == LayoutKind::Hazard || w.op == Op::NOP) return w.dest();
                return w.rFormat() ? w.rd : w.rt;  // the field RegDst picks; RegWrite is not checked
            };
            // $0 is never a source. MEM is asked before WB because it holds the younger
            // instruction: with ADDI $1 in both stages, a reader of $1 must get the one in MEM.
            auto source = [&](int r) -> std::string {
                if (r == 0) return "";
                if (writer(3) == r) return "EX/MEM";
                if (writer(4) == r) return "MEM/WB";
                return "";
            };
            const std::string sa = in.op == Op::NOP ? "" : source(in.rs);
            const std::string sb = in.readsRt() ? source(in.rt) : "";
            // The rt of SW is a value to store and not an ALU operand, so it stays out of the
            // operand claim and gets its own check below.
            const bool bToAlu = in.rFormat() || in.op == Op::BEQ;
            std::string claim;
            if (!sa.empty() && bToAlu && sa == sb)
                claim = "(operands A and B forwarded from " + sa + ")";
            else if (!sa.empty() && bToAlu && !sb.empty())
                claim = "(operand A forwarded from " + sa + ", operand B from " + sb + ")";
            else if (!sa.empty())
                claim = "(operand A forwarded from " + sa + ")";
            else if (bToAlu && !sb.empty())
                claim = "(operand B forwarded from " + sb + ")";
            if (!claim.empty() && !has(ex, claim)) au.fault(where + "expected " + claim + ": " + ex);
            // SW is left out because its store clause uses the same words and would look like an
            // unexpected operand claim.
            if (claim.empty() && has(ex, "forwarded from") && in.op != Op::SW)
                au.fault(where + "no forwarding expected: " + ex);
            if (in.op == Op::SW && !sb.empty() && !has(ex, "(forwarded from " + sb + ")"))
                au.fault(where + "store value from " + sb + ": " + ex);
            ++au.checkedForwards;
        }

        // The load-use stall: the load in EX and a register the instruction in ID reads.
        if (au.layout == LayoutKind::Hazard && has(id, "the hazard unit holds")) {
            ++au.checkedStalls;
            // A stall that is claimed must have its load in EX. A stall that should have happened
            // but did not is caught elsewhere, as a wrong operand in EX on the hazard layout.
            const bool load = liveAt(2) && au.program[addressAt(2) / 4].op == Op::LW;
            if (!load) au.fault(where + "stall without a load in EX: " + id);
            if (load && liveAt(1)) {
                const int loaded = au.program[addressAt(2) / 4].rt;
                const Ins& in = au.program[addressAt(1) / 4];
                // The stall may also come from a field that is not read: with LW $2 in EX, ADDI
                // $2, $0, 1 names $2 only as its destination. That is accepted as long as the
                // sentence says the register is not read.
                const bool needs = (in.op != Op::NOP && in.rs == loaded) || (in.readsRt() && in.rt == loaded);
                if (!needs && !has(id, "does not read"))
                    au.fault(where + "ID does not read $" + v(loaded) + " but: " + id);
            }
        }

        // ID hands on the program's values once their writer has left MEM: write-back's write comes
        // before the reads ID/EX latches, on every pipelined layout.
        if (clean && liveAt(1) && next < au.run.size() && au.run[next].address == addressAt(1) &&
            !(next > 0 && au.program[au.run[next - 1].address / 4].op == Op::BEQ && au.run[next - 1].taken)) {
            // next already points past the instruction in EX, so run[next] is the one due in ID.
            // The condition leaves out the step behind a taken BEQ: with offset 0 the address
            // would match there too, although the copy in ID may be one the program does not
            // count.
            const Ins& in = au.program[addressAt(1) / 4];
            // Counts back from the instruction in ID, so 1 is the one directly before it. 99
            // stands for no writer in the run, which passes the test below: the register still
            // holds its starting value.
            auto distance = [&](int r) {
                for (size_t k = next; k-- > 0;)
                    if (au.program[au.run[k].address / 4].dest() == r) return int(next - k);
                return 99;
            };
            // With no gaps, the writers 1, 2 and 3 back stand in EX, MEM and WB while the reader
            // is in ID. From 3 on the write comes in time; nearer writers are left to the EX
            // checks.
            const int settled = 3;
            static const std::regex reads(R"(^reads \$(\d+) = (-?\d+)(?: and \$(\d+) = (-?\d+))?)");
            std::smatch m;
            if (in.op != Op::NOP && std::regex_search(id, m, reads)) {
                if (std::stoi(m[1]) != in.rs) au.fault(where + "ID names the wrong register: " + id);
                if (distance(in.rs) >= settled && std::stoll(m[2]) != au.run[next].a)
                    au.fault(where + "ID reads $" + v(in.rs) + " = " + v(au.run[next].a) + ": " + id);
                // The second register is optional in the pattern, so its absence is a fault only
                // for an instruction that really reads rt.
                if (in.readsRt() && m[3].matched) {
                    if (distance(in.rt) >= settled && std::stoll(m[4]) != au.run[next].b)
                        au.fault(where + "ID reads $" + v(in.rt) + " = " + v(au.run[next].b) + ": " + id);
                } else if (in.readsRt())
                    au.fault(where + "ID misses rt: " + id);
                ++au.checkedReads;
            }
        }
        if (!clean) continue;
        // MEM and WB, while every value so far is the program's.
        if (liveAt(3) && instanceOf[size_t(slotAt(3))] >= 0) {
            // Only instructions with a place in the run get here; -1 and -2 were turned away by
            // the condition, since they would index outside it.
            const Done& d = au.run[size_t(instanceOf[size_t(slotAt(3))])];
            const Ins& in = au.program[d.address / 4];
            std::string want;
            // At most one of these conditions holds for an instruction. A NOP leaves want empty,
            // so its sentence is not judged although it still adds to the count.
            if (in.op == Op::LW) want = "reads data word " + v(uint32_t(d.result)) + " = " + v(d.loaded);
            if (in.op == Op::SW) want = "writes " + v(d.b) + " into data word " + v(uint32_t(d.result));
            if (in.op == Op::BEQ) want = d.taken ? "BEQ is taken" : "BEQ is not taken";
            if (in.rFormat() || in.op == Op::ADDI) want = "its result " + v(d.result) + " goes on to WB";
            if (!want.empty() && !has(mem, want)) au.fault(where + "MEM should say " + want + ": " + mem);
            ++au.checkedMem;
        }
        if (liveAt(4) && instanceOf[size_t(slotAt(4))] >= 0) {
            const Done& d = au.run[size_t(instanceOf[size_t(slotAt(4))])];
            const Ins& in = au.program[d.address / 4];
            std::string want;
            // For a load the ALU's result is the address, so the word written to the register
            // comes from loaded instead.
            if (in.dest() > 0) want = "writes " + v(in.op == Op::LW ? d.loaded : d.result) + " into $" + v(in.dest());
            if (in.dest() == 0) want = "$0 always stays 0";
            if (!want.empty() && wb != want && !has(wb, want)) au.fault(where + "WB should say " + want + ": " + wb);
            ++au.checkedWb;
        }
    }
}

// BEQ at 0 (offset 0) lands on the BEQ at 4, which the plain pipelined and forwarding layouts let through; the BEQ at 4
// is taken too (to 12), and its own taken branch discards the copy of itself fetched again. By hand: the program runs
// 0, 4, 12, 16, 20, so $1 = 0, $2 = 3, $3 = 3, and so does the pipeline: the BEQ at 4 runs once, the run never leaves
// the program. (Only the pipelined layout's ADD then reads $2 before the write-back of ADDI $2.)
TEST(ExplanationAudit, ALetThroughBranchTheProgramTakesIsTheProgramsOwnRun) {
    const char* const text = "BEQ $0, $0, 0\nBEQ $0, $0, 1\nADDI $1, $0, 7\nADDI $2, $0, 3\nNOP\nADD $3, $1, $2\n";
    // The hazard layout is left out because it discards the instruction behind a taken branch, so
    // no second BEQ is let through there.
    for (LayoutKind layout : {LayoutKind::Pipelined, LayoutKind::Forwarding}) {
        SCOPED_TRACE(simtest::layoutName(layout));
        Simulator sim;
        simtest::loadProgram(sim, layout, text);
        simtest::steps(sim, 3);  // cycle 4: BEQ at 0 in MEM, BEQ at 4 in EX
        Explanation e;
        ExplainStages(sim, e);
        EXPECT_EQ(e.lines[2].text(), "EX: ALU subtracts 0 - 0 = 0: equal, so the branch is taken");
        EXPECT_FALSE(HazardsInEx(sim).any());
        sim.Step();  // cycle 5: the BEQ at 4 in MEM
        ExplainStages(sim, e);
        EXPECT_EQ(e.lines[3].text(), "MEM: BEQ is taken: the PC jumps to address 12, and IF/ID is cleared");
        simtest::steps(sim, 10);
        EXPECT_EQ(DivergedCycle(sim), 0u);
        EXPECT_EQ(simtest::reg(sim, 1), 0);
        EXPECT_EQ(simtest::reg(sim, 2), 3);
        // ADD comes two instructions after ADDI $2. The forwarding layout takes the 3 from MEM/WB
        // and adds 0 + 3; the plain layout has already read the old $2 and adds 0 + 0. $1 is 0 on
        // both, because the ADDI at 8 is jumped over.
        EXPECT_EQ(simtest::reg(sim, 3), layout == LayoutKind::Forwarding ? 3 : 0);
    }
}

// The single-cycle layout runs the program itself: every line once its part is reached.
void auditSingleCycle(Audit& au, Simulator& sim) {
    // Each instruction takes seven steps here, so step 15 belongs to run[2]. The bound of seven
    // times the run's length keeps that index inside the run.
    for (int step = 0; step < 7 * int(au.run.size()); ++step) {
        if (step > 0) sim.Step();
        Explanation e;
        ExplainStages(sim, e);
        const std::string where = "step " + v(step) + ":\n" + ExplanationText(e) + "\n-> ";
        const Done& d = au.run[size_t(step / 7)];
        const Ins& in = au.program[d.address / 4];
        // Checked first, because once the PC is elsewhere each later line would be compared with
        // the wrong instruction.
        if (simtest::pcValue(sim) != d.address) {
            au.fault(where + "the PC is not at " + v(int64_t(d.address)));
            return;
        }
        const std::string ex(e.lines[2].sentence()), mem(e.lines[3].sentence()), wb(e.lines[4].sentence());
        // Before the ALU's part is reached the line reads otherwise, and it is then skipped
        // instead of being counted as wrong.
        if (ex.rfind("ALU ", 0) == 0) {
            // For LW, SW and ADDI the ALU's second operand is the immediate, not the rt value kept
            // in d.b.
            const std::string b = v(in.rFormat() || in.op == Op::BEQ ? d.b : in.imm);
            std::string want;
            switch (in.op) {
            case Op::AND: want = "ALU ANDs the bits: " + v(d.a) + " AND " + b + " = " + v(d.result); break;
            case Op::OR: want = "ALU ORs the bits: " + v(d.a) + " OR " + b + " = " + v(d.result); break;
            case Op::SUB:
            case Op::BEQ: want = "ALU subtracts " + v(d.a) + " - " + b + " = " + v(d.result); break;
            case Op::SLT:
                want = "ALU compares " + v(d.a) + " < " + b + (d.result ? ": yes" : ": no") + ", so the result is " +
                       v(d.result);
                break;
            default: want = "ALU adds " + v(d.a) + " + " + b + " = " + v(d.result); break;
            }
            if (in.op == Op::SW) want += " for the data address; the value to store is " + v(d.b);
            if (in.op == Op::BEQ) want += d.taken ? ": equal, so the branch is taken" : ": not equal, no branch";
            // Only the beginning has to match, so the sentence may go on with further words. The
            // WB check below asks for the whole sentence.
            if (ex.rfind(want, 0) != 0) au.fault(where + "EX should say " + want);
            // This layout finishes one instruction before the next begins, so no wording about
            // stale, extra or forwarded values may appear.
            if (has(ex, "should be") || has(ex, "runs anyway") || has(ex, "forwarded")) au.fault(where + ex);
            ++au.checkedEx;
        }
        if (!has(mem, "waiting")) {
            std::string want;
            if (in.op == Op::LW) want = "reads data word " + v(uint32_t(d.result)) + " = " + v(d.loaded);
            if (in.op == Op::SW) want = "writes " + v(d.b) + " into data word " + v(uint32_t(d.result));
            // For a taken BEQ at 8 with offset 1 the sentence must name 8 + 4 + 4 = 16.
            if (in.op == Op::BEQ)
                want = d.taken ? "BEQ is taken: the PC jumps to address " + v(uint32_t(d.address + 4 + 4 * in.imm))
                               : "BEQ is not taken";
            if (!want.empty() && mem.rfind(want, 0) != 0) au.fault(where + "MEM should say " + want);
            if (in.op == Op::BEQ && has(mem, "IF/ID")) au.fault(where + mem);
            ++au.checkedMem;
        }
        if (!has(wb, "waiting") && in.dest() >= 0) {
            const std::string want =
                in.dest() == 0 ? "writes nothing: $0 always stays 0"
                               : "writes " + v(in.op == Op::LW ? d.loaded : d.result) + " into $" + v(in.dest());
            if (wb != want) au.fault(where + "WB should say " + want);
            ++au.checkedWb;
        }
    }
}

// Runs the same 600 programs through all four layouts. The seed is fixed, so a failure comes back
// on the next run with the same standard library.
TEST(ExplanationAudit, EverySentenceAgreesWithTheProgramsOwnRun) {
    std::mt19937 rng(4129);
    std::array<int, 8> counts{};
    int faults = 0;
    for (int round = 0; round < 600; ++round) {
        const std::vector<Ins> program = randomProgram(rng);
        std::map<uint32_t, int32_t> data;
        std::map<uint64_t, int64_t> initial;
        // One draw fills both maps, so the simulator and the reference run start from the same
        // twelve words. Two separate draws would make the loads disagree.
        for (uint32_t w = 0; w < 12; ++w) initial[w] = data[w] = std::uniform_int_distribution<int>(-5, 25)(rng);
        // The pipelined audit looks at 31 states and at most one instruction enters EX in each, so
        // a limit of 40 cannot cut the run short before the audit ends. More steps there need a
        // higher limit here.
        const std::vector<Done> run = runInOrder(program, data, 40);
        std::string text;
        for (const Ins& in : program) text += in.text() + "\n";
        // Used only in the failure message, so that a failing program can be loaded again with its
        // data; the simulator gets the words through initial.
        std::string dataText = "Data:\n";
        for (const auto& [w, value] : initial) dataText += v(value) + ", ";
        for (LayoutKind layout :
             {LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard, LayoutKind::Simple}) {
            Simulator sim;
            simtest::loadProgram(sim, layout, text, initial);
            Audit au{layout, program, run, {}};
            if (layout == LayoutKind::Simple)
                auditSingleCycle(au, sim);
            else
                auditPipelined(au, sim, 30);
            // The counts are copied into the list after the audit has finished and then added over
            // all rounds and layouts. The order must match the labels in the line printed at the
            // end.
            for (auto [count, total] : {std::pair{au.checkedEx, &counts[0]},
                                        {au.checkedMarks, &counts[1]},
                                        {au.checkedMem, &counts[2]},
                                        {au.checkedWb, &counts[3]},
                                        {au.checkedStalls, &counts[4]},
                                        {au.checkedForwards, &counts[5]},
                                        {au.checkedReasons, &counts[6]},
                                        {au.checkedReads, &counts[7]}})
                *total += count;
            for (const std::string& f : au.faults) {
                // Each fault is counted but only the first 40 are printed, since one wrong
                // sentence can repeat in hundreds of programs.
                if (++faults <= 40)
                    ADD_FAILURE() << simtest::layoutName(layout) << "\n" << text << dataText << "\n" << f;
            }
        }
    }
    EXPECT_EQ(faults, 0);
    // Enough of each kind of sentence was checked.
    for (int count : counts) EXPECT_GT(count, 50);
    // Printed also on success, to show how far each count is above its minimum after a change to
    // the generator.
    std::printf("checked EX %d, marks %d, MEM %d, WB %d, stalls %d, forwards %d, reasons %d, reads %d\n", counts[0],
                counts[1], counts[2], counts[3], counts[4], counts[5], counts[6], counts[7]);
}

// Every value a part's pop-up shows stands in its inspector line, in the same number format,
// for every part on every layout, in random states (control groups and ALUOp, which the line
// spells out signal by signal, and instruction fields, which it gives as the word, aside).
TEST(ReadoutAudit, TheLineShowsThePopupsNumbers) {
    std::mt19937 rng(77);
    int checked = 0;
    for (int round = 0; round < 60; ++round) {
        const std::vector<Ins> program = randomProgram(rng);
        std::string text;
        for (const Ins& in : program) text += in.text() + "\n";
        // The layout changes each round and the number format after each full cycle of layouts, so
        // the two are combined instead of moving in step. With four layouts, rounds 0 to 3 would
        // use the first format and rounds 4 to 7 the second.
        const auto layout = LayoutKind(round % LayoutCount);
        Simulator sim;
        simtest::loadProgram(sim, layout, text, {{1, -7}, {2, 300}, {3, 9}, {5, 1 << 20}});
        DisplayOptions options = sim.view().options;
        options.numberFormat = NumberFormat(round / LayoutCount % 3);
        // The simulator's own view gets the same format as the options handed to the pop-up and
        // the line, so the two cannot differ.
        sim.view().options.numberFormat = options.numberFormat;
        Readout readout;
        for (int step = 0; step < 12; ++step, sim.Step()) {
            for (const Component* c : sim.components()) {
                // Two probe points, just inside the left and the right edge, because the pop-up
                // may depend on which side is pointed at.
                for (int dx : {1, c->boxWidth() - 1}) {
                    const int x = int(c->x) + dx, y = int(c->y) + 2;
                    const auto popup = PopupAt(sim, x, y, options);
                    // Where another part lies over this point, or nothing pops up, there is no
                    // pair of texts to compare.
                    if (!popup || popup->component != c) continue;
                    const std::string line(readout.LineAt(sim, x, y, options));
                    std::set<std::string> tokens;
                    // The line is cut into whole tokens so that a value must match exactly; a
                    // plain substring search would find 3 inside 13.
                    static const std::regex token(R"([^\s,:()]+)");
                    for (std::sregex_iterator it(line.begin(), line.end(), token), end; it != end; ++it)
                        tokens.insert(it->str());
                    size_t start = 0;
                    int column = -1;  // the rows under "Inputs" or "Outputs"
                    while (start < popup->text.size()) {
                        size_t stop = popup->text.find('\n', start);
                        if (stop == std::string::npos) stop = popup->text.size();
                        const std::string row = popup->text.substr(start, stop - start);
                        start = stop + 1;
                        // The last ": " is taken, so a label may itself contain a colon. A row
                        // without one is all value and has no label.
                        const size_t colon = row.rfind(": ");
                        const std::string label = colon == std::string::npos ? "" : row.substr(0, colon);
                        const std::string value = colon == std::string::npos ? row : row.substr(colon + 2);
                        if (value.empty() || value == "Inputs" || value == "Outputs") continue;
                        if (label == "WB" || label == "MEM" || label == "EX" || label == "ALUOp" ||
                            label == "Instruction" ||
                            (c->kind == ComponentKind::HazardDetection &&
                             (label == "PCWrite" || label == "IF/ID Write" || label == "Stall")))
                            continue;
                        // A pipeline register's column starts with its control signals, which the line
                        // spells out one by one.
                        if (colon == std::string::npos && c->kind != ComponentKind::IFIDReg && column < 5 &&
                            !tokens.count(value)) {
                            // At most six bare rows can be passed over like this, as column runs
                            // from -1 up to 5. A bare row found in the line advances it as well,
                            // so later rows are compared strictly.
                            ++column;
                            continue;
                        }
                        if (colon == std::string::npos) ++column;
                        // A value with a comma inside was split when the line was cut into tokens,
                        // so it could never be found as one piece.
                        if (value.find(", ") != std::string::npos) continue;
                        ++checked;
                        EXPECT_TRUE(tokens.count(value)) << simtest::layoutName(layout) << " step " << step << "\n"
                                                         << popup->text << "\n"
                                                         << line;
                    }
                }
            }
        }
    }
    // The rules above skip many rows; this floor fails the test if a change makes them skip nearly
    // everything.
    EXPECT_GT(checked, 20000);
}

}  // namespace
