// The simulator's clock engine against the reference clock that defines it
// (sim/ReferenceClock.h), run by a second simulator on components no engine has
// bound: every part computing on its own ports in registry order, every input
// latching its own copy, activity asked of the ports through the junctions.
// After every step every observable value must agree, what the stages hold included.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "RandomProgram.h"
#include "Reports.h"
#include "memory_contents.h"
#include "model/ALU.h"
#include "model/ALUControl.h"
#include "model/DataMemory.h"
#include "model/HazardDetection.h"
#include "model/IDEXReg.h"
#include "model/InstructionMemory.h"
#include "model/Mux3.h"
#include "model/Node.h"
#include "model/PC.h"
#include "model/PipelineRegister.h"
#include "model/Registers.h"
#include "model/SignExtend.h"
#include "model/WireRules.h"
#include "sim_support.h"

using namespace simtest;

namespace {

// The same program on a simulator that runs the reference clock (sim/ReferenceClock.h)
// on components no engine has bound: every input latches its own copy.
std::unique_ptr<Simulator> referenceOf(const Simulator& sim) {
    auto ref = std::make_unique<Simulator>();
    ref->UseReferenceClock(true);
    ref->SetLayout(sim.layout());
    if (ref->LoadProgramText(sim.DefinitionText()) == Simulator::Load::Unreadable) ADD_FAILURE() << "no twin";
    return ref;
}

// The state a component counts with, where its class keeps any.
std::vector<int64_t> counters(const Component& c) {
    if (auto* pc = dynamic_cast<const PC*>(&c)) return {pc->counter(), int64_t(pc->held())};
    if (auto* r = dynamic_cast<const PipelineRegister*>(&c)) return {r->counter()};
    if (auto* r = dynamic_cast<const Registers*>(&c)) return {r->counter()};
    if (auto* m = dynamic_cast<const DataMemory*>(&c)) return {m->counter()};
    if (auto* m = dynamic_cast<const InstructionMemory*>(&c)) return {int64_t(m->lastAddressSeen())};
    return {};
}

// Empty when everything agrees; otherwise what differs first.
std::string difference(const Simulator& sim, const Simulator& ref) {
    const auto& fast = sim.components();
    const auto& slow = ref.components();
    std::ostringstream out;
    if (fast.size() != slow.size()) return "component count";
    const bool singleCycle = sim.layout() == LayoutKind::Simple;
    // Wire colours as a plain drawing shows them: every instruction in its colour.
    ViewState plain = sim.view();
    plain.options.highlightSingleInstruction = false;
    plain.options.boldDataLines = false;
    for (size_t i = 0; i < fast.size(); ++i) {
        const Component& a = *fast[i];
        const Component& b = *slow[i];
        out << "component " << i << " (" << netlistFor(sim.layout()).components[i].instance << ") ";
        if (a.isActive() != b.isActive()) return out.str() + "isActive";
        if (bool(a.isPendingActive()) != bool(b.isPendingActive())) return out.str() + "pendingActive";
        if (float(a.fade()) != float(b.fade())) return out.str() + "fade";
        if (counters(a) != counters(b)) return out.str() + "counters";
        // The unseen ports too: what the registers carry is latched like the rest.
        for (int p = 0; p < a.portSpan(); ++p) {
            const Link* pa = a.port(p);
            const Link* pb = b.port(p);
            if (!pa) continue;
            if (pa->value() != pb->value() || uint64_t(pa->storedValue()) != uint64_t(pb->storedValue()) ||
                pa->isValid() != pb->isValid())
                return out.str() + "port " + std::to_string(p) + ": " + std::to_string(pa->value()) + " vs " +
                       std::to_string(pb->value());
            if (!pa->isOutput()) continue;
            const auto& targets = static_cast<const OutputLink*>(pa)->targets();
            if (targets.empty()) continue;
            if (wireColourKey(plain, sim.stageRing(), pa, a, sim.stageKinds(), singleCycle) !=
                wireColourKey(plain, ref.stageRing(), pb, b, ref.stageKinds(), singleCycle))
                return out.str() + "colour of the wire from port " + std::to_string(p);
        }
        out.str("");
    }
    for (int m = 0; m < 3; ++m) {
        const Memory* mine = sim.MemoryAt(m);
        if (NonZero(*mine) != NonZero(*ref.MemoryAt(m))) return "memory " + std::to_string(m);
    }
    // What the stages hold, read from the registers by each.
    if (sim.stageKinds() != ref.stageKinds()) return "stage kinds";
    if (sim.slotAddresses() != ref.slotAddresses()) return "ring addresses";
    if (sim.stageRing().slotOfStage != ref.stageRing().slotOfStage) return "ring";
    if (sim.slotFlushes() != ref.slotFlushes()) return "flush marks";
    if (sim.slotBubbles() != ref.slotBubbles() || sim.stalledInLastStep() != ref.stalledInLastStep()) return "bubbles";
    return "";
}

// Puts value on an output and on every input that reads it through the junctions.
void setWire(Component& owner, int port, uint64_t value, const auto& all) {
    owner.setPortValue(port, value);
    for (const auto& c : all)
        for (int k = 0; k < c->portCount(); ++k)
            if (const Link* p = c->port(k);
                p && !p->isOutput() && p->isConnected() &&
                resolveJunctions(static_cast<const InputLink&>(*p).source()) == owner.port(port))
                c->setPortValue(k, value);
}

void compareForSteps(Simulator& sim, int steps) {
    const auto ref = referenceOf(sim);
    ASSERT_TRUE(ref->usesReferenceClock());
    ASSERT_EQ(difference(sim, *ref), "") << "after the layout build";
    for (int step = 1; step <= steps; ++step) {
        sim.Step();
        ref->Step();
        const std::string d = difference(sim, *ref);
        ASSERT_EQ(d, "") << "after step " << step;
    }
}

// A program of n random instructions over the first eight registers, with
// short branches both ways, and random initial data.
std::string randomProgram(std::mt19937& rng, int n) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto r = [&] {
        std::string name(1, '$');
        name += std::to_string(pick(0, 7));
        return name;
    };
    std::string text;
    for (int i = 0; i < n; ++i) {
        switch (pick(0, 9)) {
        case 0: text += "lw " + r() + ", " + std::to_string(4 * pick(0, 15)) + "(" + r() + ")"; break;
        case 1: text += "sw " + r() + ", " + std::to_string(4 * pick(0, 15)) + "(" + r() + ")"; break;
        case 2: text += "addi " + r() + ", " + r() + ", " + std::to_string(pick(-40, 40)); break;
        case 3: text += "beq " + r() + ", " + r() + ", " + std::to_string(pick(-i, n - i)); break;
        case 4: text += "add " + r() + ", " + r() + ", " + r(); break;
        case 5: text += "sub " + r() + ", " + r() + ", " + r(); break;
        case 6: text += "slt " + r() + ", " + r() + ", " + r(); break;
        case 7: text += "and " + r() + ", " + r() + ", " + r(); break;
        case 8: text += "or " + r() + ", " + r() + ", " + r(); break;
        default: text += "nop"; break;
        }
        text += "\n";
    }
    return text;
}

constexpr LayoutKind everyLayout[] = {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding,
                                      LayoutKind::Hazard};

class ClockReference : public ::testing::Test {};

}  // namespace

TEST_F(ClockReference, EveryExampleOnEveryLayout) {
    for (const char* name :
         {"array-sum", "branch-flush", "count-loop", "data-hazard", "every-instruction", "load-use", "maximum"}) {
        for (LayoutKind kind : everyLayout) {
            SCOPED_TRACE(std::string(name) + " on " + layoutName(kind));
            Simulator sim;
            sim.SetLayout(kind);
            ASSERT_EQ(sim.LoadProgramFile(std::string(CORVANE_SOURCE_DIR) + "/examples/" + name + ".def"),
                      Simulator::Load::Ready)
                << sim.ErrorMessage(0);
            compareForSteps(sim, kind == LayoutKind::Simple ? 400 : 200);
        }
    }
}

TEST_F(ClockReference, RandomProgramsOnEveryLayout) {
    std::mt19937 rng(20240917);
    for (int round = 0; round < 12; ++round) {
        const std::string text = randomProgram(rng, 6 + round);
        std::map<uint64_t, int64_t> data;
        for (uint64_t a = 0; a < 64; a += 4) data[a] = std::uniform_int_distribution<int>(-9, 9)(rng);
        for (LayoutKind kind : everyLayout) {
            SCOPED_TRACE(text + "on " + layoutName(kind));
            Simulator sim;
            loadProgram(sim, kind, text, data);
            compareForSteps(sim, kind == LayoutKind::Simple ? 350 : 150);
        }
    }
}

// The shared random programs, with a register, a data word or the PC changed by
// hand between some of the steps, as the lists and a tutor's edits do.
TEST_F(ClockReference, RandomProgramsWithRandomEditsBetweenSteps) {
    std::mt19937 rng(31);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 10; ++round) {
        const std::string text = unittest::RandomProgram(rng, {});
        for (LayoutKind kind : everyLayout) {
            SCOPED_TRACE(text + "on " + layoutName(kind));
            Simulator sim;
            loadProgram(sim, kind, text);
            const auto twin = referenceOf(sim);
            Simulator& ref = *twin;
            for (int step = 1; step <= 120; ++step) {
                switch (pick(0, 5)) {
                case 0: {
                    const uint64_t r = uint64_t(pick(1, 5)), v = uint64_t(pick(-20, 20));
                    sim.MemoryAt(1)->Write(r, v);
                    ref.MemoryAt(1)->Write(r, v);
                    break;
                }
                case 1: {
                    const uint64_t a = uint64_t(4 * pick(0, 7)), v = uint64_t(pick(-20, 20));
                    sim.MemoryAt(2)->Write(a, v);
                    ref.MemoryAt(2)->Write(a, v);
                    break;
                }
                case 2: {
                    const uint64_t a = uint64_t(4 * pick(0, 12));
                    named(sim, "pc").setPortValue(PC::Output, a);
                    named(ref, "pc").setPortValue(PC::Output, a);
                    break;
                }
                default: break;
                }
                sim.Step();
                ref.Step();
                ASSERT_EQ(difference(sim, ref), "") << "after step " << step;
            }
        }
    }
}

namespace {

// The edits a student, a test or a pop-up's owner makes between steps, made
// alike on the simulator's layout and on the reference's; which ones depends on the step.
void editBoth(int step, Simulator& sim, Simulator& ref) {
    auto both = [&](const char* instance, auto change) {
        change(named(sim, instance), sim.components());
        change(named(ref, instance), ref.components());
    };
    if (step % 7 == 2) {
        // A register and a data word edited, as the lists and the data grid do.
        for (const auto& [m, address] : {std::pair{1, 1}, std::pair{2, 4}}) {
            sim.MemoryAt(m)->Write(uint64_t(address), uint64_t(40 + step));
            ref.MemoryAt(m)->Write(uint64_t(address), uint64_t(40 + step));
        }
    }
    if (step % 7 == 3) {
        // Switch the ALU off and put a stray value on the sign extender's output.
        both("alu", [](Component& c, const auto&) {
            c.setPendingActive(false);
            c.commitActivity();
        });
        both("signExtend", [](Component& c, const auto&) { c.setPortValue(SignExtend::Output, 77); });
    }
    if (step % 7 == 4) {
        // A stray value on the PC's output, which the PC itself drives on one pass only.
        both("pc", [](Component& c, const auto&) { c.setPortValue(PC::Output, 12); });
    }
    if (step % 7 == 5) {
        // A stray value on a wire, its source and every input it feeds alike,
        // and on an input nothing drives.
        both("signExtend", [](Component& c, const auto& all) { setWire(c, SignExtend::Output, 91, all); });
        both("pcAdder", [](Component& c, const auto&) { c.setPortValue(ALU::Input2, 8); });
    }
    if (step % 7 == 6) {
        // A new word where the program counter points, as if the program were edited.
        const uint64_t word = step % 2 ? 0x20210005 : 0x00421020;  // addi $1, $1, 5 / add $2, $2, $2
        sim.MemoryAt(0)->Write(pcValue(sim), word);
        ref.MemoryAt(0)->Write(pcValue(sim), word);
    }
}

}  // namespace

// Values and activity changed from outside between steps (a test, a
// pop-up's owner) are what the next pass starts from.
TEST_F(ClockReference, ChangesBetweenStepsCarryIntoTheNextPass) {
    for (LayoutKind kind : everyLayout) {
        SCOPED_TRACE(layoutName(kind));
        Simulator sim;
        loadProgram(sim, kind, "addi $1, $0, 3\nadd $2, $1, $1\nsw $2, 0($0)\nlw $3, 4($0)\nbeq $0, $0, -5\n");
        const auto twin = referenceOf(sim);
        Simulator& ref = *twin;
        for (int step = 1; step <= 40; ++step) {
            editBoth(step, sim, ref);
            sim.Step();
            ref.Step();
            ASSERT_EQ(difference(sim, ref), "") << "after step " << step;
        }
    }
}

// The property tests' random programs, on every layout, with stretches of
// undisturbed steps (where the clock resumes from what it settled) between the edits.
TEST_F(ClockReference, RandomProgramsWithEditsBetweenSteps) {
    std::mt19937 rng(31);
    for (int round = 0; round < 10; ++round) {
        const std::string text = unittest::RandomProgram(rng, {});
        for (LayoutKind kind : everyLayout) {
            SCOPED_TRACE(text + "on " + layoutName(kind));
            Simulator sim;
            loadProgram(sim, kind, text);
            const auto twin = referenceOf(sim);
            Simulator& ref = *twin;
            for (int step = 1; step <= 120; ++step) {
                // Edits on the first steps of every twenty, none on the rest.
                if (step % 20 < 7) editBoth(step % 20, sim, ref);
                sim.Step();
                ref.Step();
                ASSERT_EQ(difference(sim, ref), "") << "after step " << step;
            }
        }
    }
}

namespace {

// The reports given to the sink while run() runs, each component named by its registry index.
std::string reportsDuring(const auto& all, unittest::Reports& sink, const auto& run) {
    sink.text.clear();
    testing::internal::CaptureStdout();
    run();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "reports go to the sink only";
    std::istringstream printed(sink.text);
    const std::string prefix = "Invalid Input: ComponentID: ";
    std::string out, line;
    while (std::getline(printed, line)) {
        if (line.rfind(prefix, 0) != 0) {
            out += line + "\n";
            continue;
        }
        const int id = std::stoi(line.substr(prefix.size()));
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i]->id == id) out += "report of component " + std::to_string(i) + "\n";
    }
    return out;
}

}  // namespace

// A part given a control value it does not understand reports it on every
// evaluation, at the same passes as in the reference, until the value goes.
TEST_F(ClockReference, InvalidControlValuesAreReportedOnEveryEvaluation) {
    struct Case {
        LayoutKind kind;
        const char* instance;
        int port;
        uint64_t value;
    };
    const Case cases[] = {
        {LayoutKind::Simple, "aluControl", ALUControl::ALUOp, 3},  // on the input itself
        {LayoutKind::Pipelined, "idEx", IDEXReg::ALUOp, 3},        // held until the register latches again
        {LayoutKind::Forwarding, "idEx", IDEXReg::ALUOp, 5},
        {LayoutKind::Forwarding, "forwardAMux", Mux3::Control, 7},
        {LayoutKind::Forwarding, "forwardBMux", Mux3::Control, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(layoutName(c.kind)) + " " + c.instance);
        Simulator sim;
        loadProgram(sim, c.kind, "addi $1, $0, 3\nadd $2, $1, $1\nsw $2, 0($0)\nbeq $0, $0, -4\n");
        const auto twin = referenceOf(sim);
        Simulator& ref = *twin;
        unittest::Reports fastSink, slowSink;
        sim.SetDiagnostics(fastSink.sink);
        ref.SetDiagnostics(slowSink.sink);
        int reports = 0;
        for (int step = 1; step <= 30; ++step) {
            if (step % 6 == 2) {
                named(sim, c.instance).setPortValue(c.port, c.value);
                named(ref, c.instance).setPortValue(c.port, c.value);
            }
            const std::string fast = reportsDuring(sim.components(), fastSink, [&] { sim.Step(); });
            const std::string slow = reportsDuring(ref.components(), slowSink, [&] { ref.Step(); });
            ASSERT_EQ(fast, slow) << "after step " << step;
            reports += int(std::count(slow.begin(), slow.end(), '\n'));
            ASSERT_EQ(difference(sim, ref), "") << "after step " << step;
        }
        EXPECT_GE(reports, 5);  // at least one for each stray value
    }
}
