// Marks against the program on the two pipelined layouts, checked against a small
// sequential MIPS interpreter written here from the instructions' meaning: what each
// instruction reaching EX uses, what the program means, the instruction let through
// after a taken branch, the branch that goes the other way and the cycle the run leaves
// the program. And the diagram keeps every row on the hazard-detection layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cli/Diagram.h"
#include "cli/Output.h"
#include "model/ALU.h"
#include "model/AndGate.h"
#include "model/EXMEMReg.h"
#include "sim/Hazards.h"
#include "sim/PipelineDiagram.h"
#include "sim/StageCaptions.h"
#include "sim_support.h"

using namespace simtest;

namespace {

enum class Op { ADD, SUB, AND, OR, SLT, ADDI, LW, SW, BEQ, NOP };

struct Instr {
    Op op = Op::NOP;
    int rs = 0, rt = 0, rd = 0;
    int imm = 0;
};

std::string textOf(const Instr& i) {
    char b[64];
    switch (i.op) {
    case Op::ADD: std::snprintf(b, sizeof b, "ADD $%d, $%d, $%d", i.rd, i.rs, i.rt); break;
    case Op::SUB: std::snprintf(b, sizeof b, "SUB $%d, $%d, $%d", i.rd, i.rs, i.rt); break;
    case Op::AND: std::snprintf(b, sizeof b, "AND $%d, $%d, $%d", i.rd, i.rs, i.rt); break;
    case Op::OR: std::snprintf(b, sizeof b, "OR $%d, $%d, $%d", i.rd, i.rs, i.rt); break;
    case Op::SLT: std::snprintf(b, sizeof b, "SLT $%d, $%d, $%d", i.rd, i.rs, i.rt); break;
    case Op::ADDI: std::snprintf(b, sizeof b, "ADDI $%d, $%d, %d", i.rt, i.rs, i.imm); break;
    case Op::LW: std::snprintf(b, sizeof b, "LW $%d, %d($%d)", i.rt, i.imm, i.rs); break;
    case Op::SW: std::snprintf(b, sizeof b, "SW $%d, %d($%d)", i.rt, i.imm, i.rs); break;
    // The assembler puts BEQ's first register in the rt field, as ADDI's.
    case Op::BEQ: std::snprintf(b, sizeof b, "BEQ $%d, $%d, %d", i.rt, i.rs, i.imm); break;
    case Op::NOP: std::snprintf(b, sizeof b, "NOP"); break;
    }
    return b;
}

// The program one instruction after the other, as its meaning says: the reference.
struct Sequential {
    const std::vector<Instr>& program;
    uint32_t pc = 0;
    uint32_t reg[32] = {};
    std::map<uint32_t, uint32_t> mem;

    Instr at(uint32_t address) const {
        return address % 4 == 0 && address / 4 < program.size() ? program[address / 4] : Instr{};
    }
    // Runs the instruction at pc; true when it is a branch it takes.
    bool step() {
        const Instr i = at(pc);
        const uint32_t a = reg[i.rs], b = reg[i.rt], imm = uint32_t(i.imm);
        uint32_t next = pc + 4;
        bool taken = false;
        auto set = [this](int r, uint32_t v) {
            if (r != 0) reg[r] = v;
        };
        switch (i.op) {
        case Op::ADD: set(i.rd, a + b); break;
        case Op::SUB: set(i.rd, a - b); break;
        case Op::AND: set(i.rd, a & b); break;
        case Op::OR: set(i.rd, a | b); break;
        case Op::SLT: set(i.rd, int32_t(a) < int32_t(b) ? 1u : 0u); break;
        case Op::ADDI: set(i.rt, a + imm); break;
        case Op::LW: set(i.rt, mem.count(a + imm) ? mem[a + imm] : 0u); break;
        case Op::SW: mem[a + imm] = b; break;
        case Op::BEQ:
            if (a == b) {
                next = pc + 4 + imm * 4;
                taken = true;
            }
            break;
        case Op::NOP: break;
        }
        pc = next;
        return taken;
    }
};

bool readsRt(Op op) { return op <= Op::SLT || op == Op::SW || op == Op::BEQ; }

struct TestProgram {
    std::vector<Instr> code;
    std::map<uint64_t, int64_t> data;
    std::string text() const {
        std::string t;
        for (const Instr& i : code) t += textOf(i) + "\n";
        return t;
    }
};

TestProgram randomProgram(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    TestProgram p;
    const int length = pick(5, 14);
    for (int n = 0; n < length; ++n) {
        Instr i;
        const int k = pick(0, 19);
        i.op = k < 5 ? Op(k) : k < 8 ? Op::ADDI : k < 11 ? Op::LW : k < 13 ? Op::SW : k < 17 ? Op::BEQ : Op::NOP;
        i.rs = pick(0, 4), i.rt = pick(0, 4), i.rd = pick(0, 4);
        if (i.op == Op::ADDI) i.imm = pick(-6, 9);
        if (i.op == Op::LW || i.op == Op::SW) {
            i.imm = pick(0, 7);
            if (pick(0, 2) == 0) i.rs = 0;
        }
        if (i.op == Op::BEQ) {
            i.imm = pick(-4, 3);               // loops, offset 0, jumps past the next ones
            if (pick(0, 2) == 0) i.rs = i.rt;  // taken for sure
        }
        p.code.push_back(i);
    }
    for (uint64_t a = 0; a < 8; ++a) p.data[a] = pick(-3, 40);
    return p;
}

// What the datapath does, read off its wires after each step: the operands the instruction
// in EX uses and whether the branch gate takes the branch in MEM.
struct Wires {
    std::map<uint64_t, uint32_t> usedA, usedB;
    std::map<uint64_t, bool> taken;
};

struct Run {
    Wires wires;
    std::vector<std::string> problems;
};

void runAndRecord(Simulator& sim, PipelineDiagram& diagram, int steps, Wires& wires) {
    diagram.Sync(sim);
    for (int s = 0; s < steps; ++s) {
        sim.Step();
        diagram.Sync(sim);
        const uint64_t cycle = diagram.cycle();
        wires.usedA[cycle] = uint32_t(portOf(sim, "alu", ALU::Input1).value());
        wires.usedB[cycle] = uint32_t(portOf(sim, "exMem", EXMEMReg::StoreDataIn).value());
        wires.taken[cycle] = sim.branchGate()->port(AndGate::Output)->value() == 1;
    }
}

// Every mark of the diagram against the reference; an empty list when they agree.
std::vector<std::string> checkMarks(const TestProgram& p, LayoutKind kind, int steps) {
    std::vector<std::string> problems;
    auto fail = [&](const std::string& what) { problems.push_back(what); };
    Simulator sim;
    loadProgram(sim, kind, p.text(), p.data);
    PipelineDiagram diagram;
    Wires wires;
    runAndRecord(sim, diagram, steps, wires);

    Sequential seq{p.code, 0, {}, {}};
    for (const auto& [a, v] : p.data) seq.mem[uint32_t(a)] = uint32_t(v);
    bool letThrough = false;
    uint32_t branch = 0;
    uint64_t diverged = 0;
    std::vector<std::pair<size_t, uint64_t>> branchMarks;  // row, cycle
    const auto rows = diagram.rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        const DiagramRow& row = rows[r];
        if (row.bubble) continue;
        const uint64_t ex = row.fetchCycle + 2, mem = ex + 1;
        const bool reachesEx = ex <= diagram.cycle() && (row.flushCycle == 0 || row.flushCycle > ex);
        const std::string where =
            "row " + std::to_string(r) + " (" + RowText(row, sim) + ", EX in cycle " + std::to_string(ex) + "): ";
        if (row.branch != BranchMark::None) branchMarks.push_back({r, mem});
        if (!reachesEx) {
            if (row.hazards.any()) fail(where + "marked but never in EX");
            continue;
        }
        if (diverged != 0 && ex >= diverged) {
            if (row.hazards.any()) fail(where + "marked after the run left the program");
            continue;
        }
        // Words past the program run as NOPs without a row in the diagram.
        auto outside = [&](uint32_t a) { return a % 4 != 0 || a / 4 >= p.code.size(); };
        if (letThrough && outside(branch + 4)) letThrough = false;
        for (int guard = 0; !letThrough && row.address != seq.pc && outside(seq.pc) && guard < 4096; ++guard)
            seq.step();
        const Instr i = seq.at(uint32_t(row.address));
        const bool isBranch = i.op == Op::BEQ;
        bool programTakes = false;
        // Let through onto itself (offset 0), a BEQ the program takes discards the copy fetched
        // again with its own taken branch: it runs once, as the program's, and lets nothing through.
        const bool ownRun = letThrough && row.address == seq.pc && isBranch && seq.reg[i.rs] == seq.reg[i.rt];
        if (ownRun) letThrough = false;
        if (letThrough) {
            letThrough = false;
            const bool expected = i.op != Op::NOP;
            if (row.hazards.afterTakenBranch != expected || row.hazards.count != 0)
                fail(where + "the control mark is missing or wrong");
            if (expected && row.hazards.branch != branch) fail(where + "names the wrong branch");
        } else {
            if (row.address != seq.pc) {
                fail(where + "not the program's next instruction " + std::to_string(seq.pc));
                break;
            }
            if (row.hazards.afterTakenBranch) fail(where + "a control mark on the program's own instruction");
            // Every register read that differs is marked with both values, and no other.
            std::vector<std::tuple<int, uint32_t, uint32_t>> expected, marked;
            if (i.op != Op::NOP) {
                if (i.rs != 0 && wires.usedA[ex] != seq.reg[i.rs])
                    expected.emplace_back(i.rs, wires.usedA[ex], seq.reg[i.rs]);
                if (readsRt(i.op) && i.rt != 0 && i.rt != i.rs && wires.usedB[ex] != seq.reg[i.rt])
                    expected.emplace_back(i.rt, wires.usedB[ex], seq.reg[i.rt]);
            }
            for (uint8_t n = 0; n < row.hazards.count; ++n)
                marked.emplace_back(row.hazards.uses[n].reg, row.hazards.uses[n].used, row.hazards.uses[n].meant);
            if (marked != expected)
                fail(where + "marks " + HazardSentence(row.hazards) + ", but uses " + std::to_string(wires.usedA[ex]) +
                     " and " + std::to_string(wires.usedB[ex]) + " for " + std::to_string(seq.reg[i.rs]) + " and " +
                     std::to_string(seq.reg[i.rt]));
            programTakes = seq.step();
            if (programTakes) {
                letThrough = !ownRun;
                branch = uint32_t(row.address);
            }
        }
        // The branch in MEM goes the way the program goes, or the run leaves the program there.
        if (mem > diagram.cycle()) continue;
        const bool layoutTakes = isBranch && wires.taken[mem];
        if (layoutTakes != programTakes && diverged == 0) diverged = mem;
    }
    if (diagram.diverged() != diverged)
        fail("diverged " + std::to_string(diagram.diverged()) + ", expected " + std::to_string(diverged));
    const size_t expectedBranchMarks = diverged != 0 ? 1 : 0;
    if (branchMarks.size() != expectedBranchMarks || (diverged != 0 && branchMarks[0].second != diverged))
        fail("branch marks do not stand where the run leaves the program");
    return problems;
}

// The marks of a run as the text diagram lists them, and the cycle it left the program.
std::vector<std::string> markLines(const TestProgram& p, LayoutKind kind, int steps, uint64_t* diverged = nullptr) {
    Simulator sim;
    loadProgram(sim, kind, p.text(), p.data);
    PipelineDiagram diagram;
    Wires wires;
    runAndRecord(sim, diagram, steps, wires);
    std::vector<std::string> lines;
    for (size_t r = 0; r < diagram.rows().size(); ++r)
        for (uint64_t c = 1; c <= diagram.cycle(); ++c) {
            const std::string line = MarkedCellLine(diagram.rows()[r], diagram.CellAt(r, c), sim);
            if (!line.empty()) lines.push_back(line);
        }
    if (diverged) *diverged = diagram.diverged();
    return lines;
}

TestProgram parse(const std::vector<Instr>& code, std::map<uint64_t, int64_t> data = {}) { return {code, data}; }

std::string writeDiagram(Simulator& sim, uint64_t steps, bool json) {
    std::FILE* file = std::tmpfile();
    std::string text;
    {
        Output out(fileno(file));
        EXPECT_TRUE(WriteDiagram(sim, steps, json, out) && out.Flush());
    }
    std::rewind(file);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return text;
}

}  // namespace

// Random programs with loads, stores, branches taken and not, offset 0 and loops: every
// mark (values, control marks, the branch that leaves the program and its cycle) is what
// the sequential run gives, and every difference before the run leaves the program is marked.
TEST(Marks, EveryMarkIsTheProgramsOwnValue) {
    std::mt19937 rng(2929);
    int diverging = 0, controlMarks = 0, marked = 0;
    for (int n = 0; n < 300; ++n) {
        const TestProgram p = randomProgram(rng);
        for (LayoutKind kind : {LayoutKind::Pipelined, LayoutKind::Forwarding}) {
            const std::vector<std::string> problems = checkMarks(p, kind, 40);
            std::string all;
            for (const std::string& s : problems) all += "  " + s + "\n";
            ASSERT_TRUE(problems.empty()) << layoutName(kind) << ", program " << n << ":\n" << p.text() << all;
            uint64_t diverged = 0;
            const auto lines = markLines(p, kind, 40, &diverged);
            diverging += diverged != 0;
            marked += !lines.empty();
            for (const std::string& l : lines) controlMarks += l.find("ran ") != std::string::npos;
        }
    }
    // The programs reach every part of the rule.
    EXPECT_GT(diverging, 20);
    EXPECT_GT(controlMarks, 20);
    EXPECT_GT(marked, 200);
}

// The issue's four programs and three more for the control marks, with the marks a reader
// works out by hand from the program's own run (12 steps, as `corvane-run --diagram` takes).
// Stores to many data words outside the list do not end the marks: the program's own run keeps
// every word it writes, as the data memory does.
TEST(Marks, ManyStoresOutsideTheListKeepTheMarksGoing) {
    std::vector<Instr> code;
    for (int k = 0; k < 100; ++k) code.push_back({Op::SW, 0, 0, 0, 512 + k});
    code.push_back({Op::ADDI, 0, 3, 0, 5});
    code.push_back({Op::ADD, 3, 3, 4, 0});
    const TestProgram p = parse(code);
    for (LayoutKind kind : {LayoutKind::Pipelined, LayoutKind::Forwarding}) {
        const std::vector<std::string> problems = checkMarks(p, kind, 110);
        EXPECT_TRUE(problems.empty()) << layoutName(kind) << ": " << (problems.empty() ? "" : problems[0]);
        const auto lines = markLines(p, kind, 110);
        if (kind == LayoutKind::Pipelined) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("uses $3 = 0, but the program meant 5"), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << lines[0];  // forwarded in time
        }
    }
}

TEST(Marks, ExamplesGiveTheMarksTheProgramMeans) {
    const char* follows = "follows from the instruction that ran after a taken branch";
    struct Case {
        const char* name;
        const char* text;
        std::map<uint64_t, int64_t> data;
        LayoutKind kind;
        std::vector<std::string> lines;
        uint64_t diverged;
    };
    const Case cases[] = {
        {"the load takes the $1 the program has",
         "ADDI $1, $0, 1\nADDI $1, $1, 1\nLW $4, 3($1)\nNOP\nADD $5, $4, $0\n",
         {{3, 30}, {4, 40}, {5, 50}},
         LayoutKind::Pipelined,
         {"cycle 4: ADDI $1, $1, 1 uses $1 = 0, but the program meant 1 (data hazard: read before the write-back)",
          "cycle 5: LW $4, 3($1) uses $1 = 0, but the program meant 2 (data hazard: read before the write-back)",
          "cycle 7: ADD $5, $4, $0 uses $4 = 0, but the program meant 50 (data hazard: read before the write-back)"},
         0},
        {"a stale value that is the program's is not marked",
         "LW $1, 0($1)\nSLT $5, $2, $1\nLW $6, 1($5)\nADDI $2, $6, -3\nLW $1, 6($6)\n",
         {{0, 27}, {1, 39}},
         LayoutKind::Pipelined,
         {"cycle 4: SLT $5, $2, $1 uses $1 = 0, but the program meant 27 (data hazard: read before the write-back)",
          "cycle 5: LW $6, 1($5) uses $5 = 0, but the program meant 1 (data hazard: read before the write-back)"},
         0},
        {"a wrong value written back is marked where it is read",
         "ADDI $1, $0, 5\nADD $2, $1, $1\nNOP\nNOP\nADD $3, $2, $0\n",
         {},
         LayoutKind::Pipelined,
         {"cycle 4: ADD $2, $1, $1 uses $1 = 0, but the program meant 5 (data hazard: read before the write-back)",
          "cycle 7: ADD $3, $2, $0 uses $2 = 0, but the program meant 10 (follows from an earlier wrong value of $1)"},
         0},
        {"the instruction after a taken branch",
         "BEQ $0, $0, 1\nADDI $1, $0, 7\nNOP\nNOP\nNOP\nADD $2, $1, $0\n",
         {},
         LayoutKind::Forwarding,
         {"cycle 4: ADDI $1, $0, 7 ran although the taken BEQ at 0 jumped over it",
          std::string("cycle 10: ADD $2, $1, $0 uses $1 = 7, but the program meant 0 (") + follows + ")"},
         0},
        {"offset 0: the first run is the one let through",
         "BEQ $0, $0, 0\nADDI $1, $1, 1\nNOP\nNOP\nNOP\nSW $1, 0($0)\n",
         {},
         LayoutKind::Pipelined,
         {"cycle 4: ADDI $1, $1, 1 ran once more than in the program: the taken BEQ at 0 branches to it",
          std::string("cycle 7: ADDI $1, $1, 1 uses $1 = 1, but the program meant 0 (") + follows + ")",
          std::string("cycle 11: SW $1, 0($0) uses $1 = 2, but the program meant 1 (") + follows + ")"},
         0},
        {"a branch taken on a stale value leaves the program",
         "ADDI $1, $0, 1\nBEQ $1, $0, 2\nADDI $2, $0, 5\nNOP\nNOP\nADDI $3, $2, 9\n",
         {},
         LayoutKind::Pipelined,
         {"cycle 4: BEQ $1, $0, 2 uses $1 = 0, but the program meant 1 (data hazard: read before the write-back)",
          "cycle 5: BEQ $1, $0, 2 branches the other way than in the program (its operands were wrong)"},
         5},
        {"a taken branch let through leaves the program",
         "BEQ $0, $0, 1\nBEQ $0, $0, 2\nNOP\nNOP\nNOP\nADDI $3, $0, 9\n",
         {},
         LayoutKind::Forwarding,
         {"cycle 4: BEQ $0, $0, 2 ran although the taken BEQ at 0 jumped over it",
          "cycle 5: BEQ $0, $0, 2 branches, although the program does not run it"},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Simulator sim;
        loadProgram(sim, c.kind, c.text, c.data);
        PipelineDiagram diagram;
        sim.SetClockObserver(&diagram);
        diagram.Sync(sim);
        for (int i = 0; i < 12; ++i) sim.Step();
        sim.SetClockObserver(nullptr);
        std::vector<std::string> lines;
        for (size_t r = 0; r < diagram.rows().size(); ++r)
            for (uint64_t cycle = 1; cycle <= diagram.cycle(); ++cycle)
                if (const std::string l = MarkedCellLine(diagram.rows()[r], diagram.CellAt(r, cycle), sim); !l.empty())
                    lines.push_back(l);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(diagram.diverged(), c.diverged);
        const std::string text = DiagramText(diagram, sim);
        const std::string line = DivergedSentence(c.diverged);
        EXPECT_EQ(text.find(line) != std::string::npos, c.diverged != 0) << text;
        // Nothing on the single-cycle and hazard-detection layouts.
        for (LayoutKind other : {LayoutKind::Simple, LayoutKind::Hazard}) {
            loadProgram(sim, other, c.text, c.data);
            PipelineDiagram plain;
            sim.SetClockObserver(&plain);
            plain.Sync(sim);
            for (int i = 0; i < (other == LayoutKind::Simple ? 7 * 12 : 12); ++i) sim.Step();
            sim.SetClockObserver(nullptr);
            EXPECT_EQ(DiagramText(plain, sim).find('!'), std::string::npos) << layoutName(other);
            EXPECT_EQ(plain.diverged(), 0u);
        }
    }
}

// The captions say it as the diagram does: the control mark in EX, and once the run has
// left the program the branch that left it, then one sentence.
TEST(Marks, CaptionsSayWhatTheDiagramSays) {
    Simulator sim;
    StageCaptions captions;
    loadProgram(sim, LayoutKind::Pipelined, "BEQ $0, $0, 1\nADDI $1, $0, 7\nNOP\n");
    steps(sim, 3);
    ComputeStageCaptions(sim, captions);
    EXPECT_EQ(std::string(captions.wrong.text()), "ADDI $1, $0, 7 ran although the taken BEQ at 0 jumped over it");
    EXPECT_EQ(captions.wrong.address, 4u);

    loadProgram(sim, LayoutKind::Pipelined, "ADDI $1, $0, 1\nBEQ $1, $0, 2\nADDI $2, $0, 5\n");
    steps(sim, 4);
    ComputeStageCaptions(sim, captions);
    EXPECT_EQ(std::string(captions.wrong.text()) + std::string(captions.wrongMore.text().empty() ? "" : " ") +
                  std::string(captions.wrongMore.text()),
              "BEQ $1, $0, 2 branches the other way than in the program (its operands were wrong). From cycle 5 on "
              "the run no longer follows the program: nothing after that is marked.");
    EXPECT_EQ(captions.wrong.address, 4u) << "a click selects the branch";
    steps(sim, 3);
    ComputeStageCaptions(sim, captions);
    EXPECT_EQ(std::string(captions.wrong.text()),
              "From cycle 5 on the run no longer follows the program: nothing after that is marked.");
    EXPECT_FALSE(captions.wrong.names);
    // Stepping back replays the run: the marks are those of the cycle it comes back to.
    ASSERT_TRUE(sim.StepBack() && sim.StepBack() && sim.StepBack() && sim.StepBack());
    ComputeStageCaptions(sim, captions);
    EXPECT_EQ(std::string(captions.wrong.text()),
              "BEQ $1, $0, 2 uses $1 = 0, but the program meant 1 (data hazard: read before the write-back)");
    EXPECT_EQ(DivergedCycle(sim), 0u);
}

// The runner's JSON: a control mark on its EX cell, the branch mark on its MEM cell and the
// cycle the run left the program at the top level.
TEST(Marks, JsonNamesTheControlAndBranchMarks) {
    Simulator sim;
    loadProgram(sim, LayoutKind::Pipelined, "BEQ $0, $0, 1\nBEQ $0, $0, 2\nNOP\nNOP\nNOP\nADDI $3, $0, 9\n");
    const std::string json = writeDiagram(sim, 12, true);
    EXPECT_NE(json.find(R"("cycles":13,"diverged":5,"flushed")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"({"cycle":4,"hazards":[{"branch":0,"reason":"after-taken-branch"}],"stage":"EX"})"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"({"cycle":5,"hazards":[{"reason":"branch-differs"}],"stage":"MEM"})"), std::string::npos)
        << json;
    sim.ResetLayout();
    const std::string text = writeDiagram(sim, 12, false);
    EXPECT_NE(text.find("\n  cycle 5: BEQ $0, $0, 2 branches, although the program does not run it\nFrom cycle 5 on "
                        "the run no longer follows the program: nothing after that is marked.\nCycles: 13"),
              std::string::npos)
        << text;
}

// The hazard-detection layout: after every step count, one row per fetched instruction with
// every cell of its stages (each held stage repeated), and the runner's streamed diagram of
// that many steps is the diagram the steps one by one give.
TEST(DiagramRows, EveryFetchedInstructionKeepsItsRowAtEveryStepCount) {
    std::mt19937 rng(3737);
    int held = 0;
    for (int n = 0; n < 150; ++n) {
        TestProgram p = randomProgram(rng);
        if (n == 0) p = parse({{Op::LW, 0, 1, 0, 0}, {Op::LW, 1, 3, 0, 2}, {Op::ADDI, 3, 4, 0, 6}, {Op::NOP}});
        const int total = 24;
        Simulator sim;
        loadProgram(sim, LayoutKind::Hazard, p.text(), p.data);
        PipelineDiagram diagram;
        diagram.Sync(sim);
        // What IF fetches each cycle, read off the program counter: a stall fetches nothing new.
        std::vector<std::pair<uint64_t, uint64_t>> fetched{{pcValue(sim), 1}};
        for (int s = 1; s <= total; ++s) {
            sim.Step();
            diagram.Sync(sim);
            if (!sim.stalledInLastStep() && sim.program().KindAt(pcValue(sim)) != Mnemonic::None)
                fetched.push_back({pcValue(sim), diagram.cycle()});
            std::vector<std::pair<uint64_t, uint64_t>> rows;
            for (size_t r = 0; r < diagram.rows().size(); ++r) {
                const DiagramRow& row = diagram.rows()[r];
                if (row.bubble) continue;
                rows.push_back({row.address, row.fetchCycle});
                // Its cells: IF first, each next one the same stage (held, IF or ID only) or the next.
                int stage = -1, cells = 0;
                for (uint64_t c = row.fetchCycle; c <= diagram.cycle(); ++c) {
                    const DiagramCell cell = diagram.CellAt(r, c);
                    if (cell.stage < 0) break;
                    const bool next = cell.stage == stage + 1, same = cell.stage == stage && stage <= 1;
                    ASSERT_TRUE(next || same) << p.text() << "row " << r << " cycle " << c << " after " << s;
                    held += same;
                    stage = cell.stage;
                    ++cells;
                }
                ASSERT_EQ(row.fetchCycle + uint64_t(cells) - 1, std::min(diagram.cycle(), row.lastCycle()))
                    << p.text() << "row " << r << " (" << RowText(row, sim) << ") lost cells after " << s << " steps";
                if (row.lastCycle() <= diagram.cycle()) {
                    ASSERT_EQ(stage, 4) << p.text() << "row " << r;
                }
            }
            ASSERT_EQ(rows, fetched) << p.text() << "after " << s << " steps";
            // In this cycle each stage's row is the instruction the machine has there.
            for (int stage = 0; stage < 5; ++stage) {
                const int slot = sim.slotOfStage(stage);
                const uint64_t address = sim.slotAddresses()[size_t(slot)];
                const bool shown = !sim.slotBubbles()[size_t(slot)] && address != Simulator::NoAddress &&
                                   sim.program().KindAt(address) != Mnemonic::None;
                std::vector<uint64_t> inStage;
                for (size_t r = 0; r < diagram.rows().size(); ++r)
                    if (!diagram.rows()[r].bubble && diagram.CellAt(r, diagram.cycle()).stage == stage)
                        inStage.push_back(diagram.rows()[r].address);
                ASSERT_EQ(inStage, shown ? std::vector<uint64_t>{address} : std::vector<uint64_t>{})
                    << p.text() << "stage " << stage << " after " << s << " steps";
            }
            if (n < 40 || s % 6 == 0) {
                Simulator again;
                loadProgram(again, LayoutKind::Hazard, p.text(), p.data);
                ASSERT_EQ(writeDiagram(again, uint64_t(s), true), DiagramJson(diagram, sim) + "\n")
                    << p.text() << "--steps " << s;
            }
        }
    }
    EXPECT_GT(held, 100) << "the programs stall";
}
