// The pipeline registers carry the instruction they hold: its address and what
// became of it, latched at the clock edge with the fields. The expectations are
// worked out by hand from the programs: one instruction fetched a cycle, a taken
// beq decided in MEM, a load-use pair stalled once by the hazard layout.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "model/PipelineRegister.h"
#include "sim_support.h"

using namespace simtest;

namespace {

using Carried = PipelineRegister::Carried;

struct Held {
    std::optional<uint64_t> address;  // none: no instruction (nothing yet, or a bubble)
    Carried carried;
};

const Held Empty{std::nullopt, Carried::Empty};
const Held Bubble{std::nullopt, Carried::Bubble};
Held valid(uint64_t a) { return {a, Carried::Valid}; }
Held cleared(uint64_t a) { return {a, Carried::Cleared}; }
Held flushed(uint64_t a) { return {a, Carried::Flushed}; }

std::string text(const Held& h) {
    static const char* names[] = {"empty", "valid", "bubble", "cleared", "flushed"};
    std::ostringstream out;
    out << names[int(h.carried)];
    if (h.address) out << " " << *h.address;
    return out.str();
}

std::string text(const PipelineRegister& r) {
    const bool none = r.carried() == Carried::Empty || r.carried() == Carried::Bubble;
    return text(Held{none ? std::nullopt : std::optional(r.carriedAddress()), r.carried()});
}

const char* const straight = "addi $1, $0, 1\naddi $2, $0, 2\naddi $3, $0, 3\naddi $4, $0, 4\naddi $5, $0, 5\n";
// Taken, to 12; the two after it are fetched before MEM decides.
const char* const branch = "beq $0, $0, 2\naddi $1, $0, 1\naddi $2, $0, 2\naddi $3, $0, 3\naddi $4, $0, 4\n";
const char* const loadUse = "lw $1, 0($0)\nadd $2, $1, $1\naddi $3, $0, 3\naddi $4, $0, 4\n";

struct Case {
    const char* name;
    std::vector<LayoutKind> layouts;
    const char* program;
    int steps;
    Held ifId, idEx, exMem, memWb;
};

}  // namespace

TEST(CarriedInstructions, EachRegisterHoldsTheInstructionOfItsStage) {
    const std::vector<LayoutKind> all = {LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard};
    const std::vector<LayoutKind> plain = {LayoutKind::Pipelined, LayoutKind::Forwarding};
    const Case cases[] = {
        {"after the build", all, straight, 0, Empty, Empty, Empty, Empty},
        {"filling", all, straight, 2, valid(4), valid(0), Empty, Empty},
        {"full", all, straight, 4, valid(12), valid(8), valid(4), valid(0)},
        // The branch reaches MEM in cycle 3: IF/ID is cleared after that pass and on
        // every pass of the next cycle, while the instruction in ID/EX goes on.
        {"branch in MEM", plain, branch, 3, cleared(8), valid(4), valid(0), Empty},
        {"branch in WB", plain, branch, 4, cleared(12), cleared(8), valid(4), valid(0)},
        {"at the target", plain, branch, 5, valid(12), cleared(12), cleared(8), valid(4)},
        // Hazard detection flushes the three behind the branch, as NOPs.
        {"branch flushed", {LayoutKind::Hazard}, branch, 4, flushed(12), flushed(8), flushed(4), valid(0)},
        {"after the flush", {LayoutKind::Hazard}, branch, 5, valid(12), flushed(12), flushed(8), flushed(4)},
        // The load in EX: IF and ID hold, a bubble goes into EX.
        {"stalled", {LayoutKind::Hazard}, loadUse, 3, valid(4), Bubble, valid(0), Empty},
        {"after the stall", {LayoutKind::Hazard}, loadUse, 4, valid(8), valid(4), Bubble, valid(0)},
    };
    for (const Case& c : cases) {
        for (LayoutKind kind : c.layouts) {
            SCOPED_TRACE(std::string(c.name) + " on " + layoutName(kind));
            Simulator sim;
            loadProgram(sim, kind, c.program);
            for (int s = 0; s < c.steps; ++s) sim.Step();
            const auto reg = [&](const Component* r) { return text(*static_cast<const PipelineRegister*>(r)); };
            EXPECT_EQ(reg(sim.ifId()), text(c.ifId)) << "IF/ID";
            EXPECT_EQ(reg(sim.idEx()), text(c.idEx)) << "ID/EX";
            EXPECT_EQ(reg(sim.exMem()), text(c.exMem)) << "EX/MEM";
            EXPECT_EQ(reg(sim.memWb()), text(c.memWb)) << "MEM/WB";
        }
    }
}

// The fields beside the datapath add nothing a student sees: no port in a register's
// pop-up or in its port count, no wire to the PC, the branch gate or the hazard unit.
TEST(CarriedInstructions, NothingDrawnOrListedCarriesThem) {
    for (LayoutKind kind : {LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard}) {
        SCOPED_TRACE(layoutName(kind));
        Simulator sim;
        loadProgram(sim, kind, branch);
        for (const Component* c : sim.components()) {
            for (int i = 0; i < c->portCount(); ++i) {
                const Link* p = c->port(i);
                if (!p || !p->isOutput()) continue;
                for (const InputLink* target : static_cast<const OutputLink*>(p)->targets())
                    EXPECT_LT(target->index(), Component::UnseenBase) << c->name << " port " << i;
            }
            if (const auto* r = dynamic_cast<const PipelineRegister*>(c)) {
                EXPECT_LT(r->portCount(), Component::UnseenBase);
                EXPECT_NE(r->port(PipelineRegister::CarriedOut), nullptr);
            }
        }
    }
}
