// The stage sentences: what a student reads about each stage, checked against what the
// program means (worked out by hand for the table) and against the ALU's own wires.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "RandomProgram.h"
#include "model/ALU.h"
#include "sim/Explanation.h"
#include "sim_support.h"

namespace {

using simtest::loadProgram;

// LW $1 feeds the next two instructions, then a taken branch jumps over three ADDIs.
// By hand: $1 = 5 (data word 8), $2 = 10, $3 = 5; the BEQ at 12 goes to 12 + 4 + 12 = 28.
const char* const Hazards =
    "LW $1, 8($0)\nADD $2, $1, $1\nSUB $3, $2, $1\nBEQ $0, $0, 3\n"
    "ADDI $4, $0, 1\nADDI $5, $0, 1\nADDI $6, $0, 1\nADD $7, $2, $3\n";
// The key is a data word: LW's computed address 0 + 8 = 8 picks this entry, which is where the 5
// in the load's rows comes from.
const std::map<uint64_t, int64_t> HazardsData{{8, 5}};

// $1 = 12, $2 = 10, far enough ahead that nothing is forwarded or wrong.
const char* const Logic = "ADDI $1, $0, 12\nADDI $2, $0, 10\nNOP\nNOP\nAND $3, $1, $2\nOR $4, $1, $2\nSLT $5, $2, $1\n";

// One row: load the program and data on a layout, take some steps, and compare the line of one
// stage. The test builds a new simulator for each row, so rows do not depend on their order.
struct Case {
    // Goes into the trace message with the layout and the step count, so a failing row can be
    // found in the table.
    const char* why;
    LayoutKind layout;
    const char* program;
    std::map<uint64_t, int64_t> data;
    // Counted from the loaded state, so 0 looks at the first cycle, before any clock edge.
    int steps;
    // Indexes the explanation's lines, so it has to stay within 0 to 4.
    int stage;
    // The whole line, stage name and colon included. It is compared for equality, so a change of
    // wording or punctuation in the sentences has to be made here too.
    const char* expected;
    // Last and with a default, so that rows in decimal can leave it out.
    NumberFormat format = NumberFormat::Decimal;
};

// Cycle c is after c - 1 steps; the instruction at address 4i is in stage s (0 IF .. 4 WB)
// after i + s steps, one more for each stall ahead of it. On the single-cycle layout its
// pass p is after 7i + p - 1 steps.
const std::vector<Case>& cases() {
    using L = LayoutKind;
    // Two rows worked from the rule above: SUB at address 8 has i = 2, so with one stall ahead of
    // it on the hazard layout it is in EX after 2 + 2 + 1 = 5 steps. On the single-cycle layout
    // ADD at address 4 reaches pass 5 after 7 * 1 + 5 - 1 = 11 steps. An edit to the shared
    // program Hazards can shift the steps, addresses and values of all rows that use it, so these
    // must then be worked out again.
    static const std::vector<Case> table{
        {"the first fetch", L::Pipelined, Hazards, HazardsData, 0, 0, "IF: fetches LW $1, 8($0) from address 0"},
        {"nothing has reached EX yet", L::Pipelined, Hazards, HazardsData, 0, 2,
         "EX: bubble (no instruction here yet)"},
        {"LW reads its base register and offset", L::Hazard, Hazards, HazardsData, 1, 1,
         "ID: reads $0 = 0 and the offset 8"},
        {"the load-use stall: ADD waits for LW", L::Hazard, Hazards, HazardsData, 2, 1,
         "ID: reads $1 = 0 and $1 = 0; the hazard unit holds this instruction one cycle because LW $1, 8($0) in EX "
         "has not loaded $1 yet"},
        {"the stall holds the PC", L::Hazard, Hazards, HazardsData, 2, 0,
         "IF: fetches SUB $3, $2, $1 from address 8; the hazard unit holds the PC, so it is fetched again next cycle"},
        {"LW computes its address", L::Hazard, Hazards, HazardsData, 2, 2,
         "EX: ALU adds 0 + 8 = 8 for the data address"},
        {"the bubble the stall inserted", L::Hazard, Hazards, HazardsData, 3, 2,
         "EX: bubble: the NOP the hazard unit inserted for a load-use stall"},
        {"the held instruction again", L::Hazard, Hazards, HazardsData, 3, 1,
         "ID: reads $1 = 0 and $1 = 0 (again, after waiting one cycle for the load)"},
        {"the load", L::Hazard, Hazards, HazardsData, 3, 3, "MEM: reads data word 8 = 5"},
        {"both operands from MEM/WB after the stall", L::Hazard, Hazards, HazardsData, 4, 2,
         "EX: ALU adds 5 + 5 = 10 (operands A and B forwarded from MEM/WB)"},
        {"the loaded word written back", L::Hazard, Hazards, HazardsData, 4, 4, "WB: writes 5 into $1"},
        {"operand A from EX/MEM, B read after the write-back", L::Hazard, Hazards, HazardsData, 5, 2,
         "EX: ALU subtracts 10 - 5 = 5 (operand A forwarded from EX/MEM)"},
        {"an ALU result passing MEM", L::Hazard, Hazards, HazardsData, 5, 3,
         "MEM: ADD does not use the data memory; its result 10 goes on to WB"},
        {"BEQ compares", L::Hazard, Hazards, HazardsData, 6, 2,
         "EX: ALU subtracts 0 - 0 = 0: equal, so the branch is taken"},
        {"the hazard layout's flush of three", L::Hazard, Hazards, HazardsData, 7, 3,
         "MEM: BEQ is taken: the PC jumps to address 28, and the three instructions behind it are discarded"},
        {"the flush announced in EX", L::Hazard, Hazards, HazardsData, 7, 2,
         "EX: ALU adds 0 + 1 = 1; the taken BEQ in MEM discards it at the next clock edge"},
        {"a flushed instruction goes on as a bubble", L::Hazard, Hazards, HazardsData, 8, 2,
         "EX: bubble: ADDI $5, $0, 1 was discarded by the taken branch"},
        {"the branch target fetched", L::Hazard, Hazards, HazardsData, 8, 0,
         "IF: fetches ADD $7, $2, $3 from address 28"},
        {"BEQ writes nothing", L::Hazard, Hazards, HazardsData, 8, 4, "WB: BEQ writes no register"},
        {"the end of the program", L::Hazard, Hazards, HazardsData, 9, 0,
         "IF: address 32 holds no instruction (the program has ended)"},
        {"hexadecimal numbers", L::Hazard, Hazards, HazardsData, 7, 3,
         "MEM: BEQ is taken: the PC jumps to address 1C, and the three instructions behind it are discarded",
         NumberFormat::Hexadecimal},
        {"binary numbers", L::Hazard, Hazards, HazardsData, 4, 2,
         "EX: ALU adds 101 + 101 = 1010 (operands A and B forwarded from MEM/WB)", NumberFormat::Binary},

        // Forwarding without a stall: ADD gets LW's address 8 for $1, which the program means as 5.
        {"a marked load-use hazard", L::Forwarding, Hazards, HazardsData, 3, 2,
         "EX: ALU adds 8 + 8 = 16 (operands A and B forwarded from EX/MEM), but $1 should be 5: load-use hazard"},
        {"the IF/ID reset", L::Forwarding, Hazards, HazardsData, 6, 1,
         "ID: ADDI $5, $0, 1 is discarded: the taken branch cleared IF/ID, so a NOP goes on in its place"},
        {"the instruction let through after a taken branch", L::Forwarding, Hazards, HazardsData, 6, 2,
         "EX: ALU adds 0 + 1 = 1; it came after the taken BEQ at 12 and runs anyway, since only IF/ID is cleared: the "
         "program does not run it"},
        {"the taken branch without a flush of ID", L::Forwarding, Hazards, HazardsData, 6, 3,
         "MEM: BEQ is taken: the PC jumps to address 28, and IF/ID is cleared"},
        {"IF/ID is cleared once more", L::Forwarding, Hazards, HazardsData, 6, 0,
         "IF: fetches ADDI $6, $0, 1 from address 24; the taken BEQ in MEM discards it at the next clock edge"},
        {"a discarded instruction later", L::Forwarding, Hazards, HazardsData, 7, 2,
         "EX: bubble: ADDI $5, $0, 1 was discarded by the taken branch"},
        {"operand A from EX/MEM",
         L::Forwarding,
         "ADDI $1, $0, 5\nADD $2, $1, $0\n",
         {},
         3,
         2,
         "EX: ALU adds 5 + 0 = 5 (operand A forwarded from EX/MEM)"},
        {"operand A from MEM/WB",
         L::Forwarding,
         "ADDI $1, $0, 5\nNOP\nADD $2, $1, $0\n",
         {},
         4,
         2,
         "EX: ALU adds 5 + 0 = 5 (operand A forwarded from MEM/WB)"},
        {"operand B from MEM/WB",
         L::Forwarding,
         "ADDI $1, $0, 5\nNOP\nADD $2, $0, $1\n",
         {},
         4,
         2,
         "EX: ALU adds 0 + 5 = 5 (operand B forwarded from MEM/WB)"},
        {"operands from both",
         L::Forwarding,
         "ADDI $1, $0, 5\nADDI $2, $0, 3\nSUB $3, $1, $2\n",
         {},
         4,
         2,
         "EX: ALU subtracts 5 - 3 = 2 (operand A forwarded from MEM/WB, operand B from EX/MEM)"},
        {"SW's data forwarded",
         L::Forwarding,
         "ADDI $1, $0, 7\nSW $1, 2($0)\n",
         {},
         3,
         2,
         "EX: ALU adds 0 + 2 = 2 for the data address; the value to store is 7 (forwarded from EX/MEM)"},
        {"SW writes the data word",
         L::Forwarding,
         "ADDI $1, $0, 7\nSW $1, 2($0)\n",
         {},
         4,
         3,
         "MEM: writes 7 into data word 2"},
        {"SW writes no register",
         L::Forwarding,
         "ADDI $1, $0, 7\nSW $1, 2($0)\n",
         {},
         5,
         4,
         "WB: SW writes no register"},
        {"AND", L::Forwarding, Logic, {}, 6, 2, "EX: ALU ANDs the bits: 12 AND 10 = 8"},
        {"OR", L::Forwarding, Logic, {}, 7, 2, "EX: ALU ORs the bits: 12 OR 10 = 14"},
        {"SLT", L::Forwarding, Logic, {}, 8, 2, "EX: ALU compares 10 < 12: yes, so the result is 1"},
        {"OR written back", L::Forwarding, Logic, {}, 9, 4, "WB: writes 14 into $4"},
        {"NOP in EX", L::Forwarding, Logic, {}, 4, 2, "EX: NOP: nothing to compute"},
        {"NOP in ID", L::Forwarding, Logic, {}, 3, 1, "ID: NOP reads no register"},

        // No forwarding: ADD reads $1 in ID before LW has written it back.
        {"a marked data hazard", L::Pipelined, Hazards, HazardsData, 3, 2,
         "EX: ALU adds 0 + 0 = 0, but $1 should be 5: data hazard: read before the write-back"},
        {"BEQ not taken",
         L::Pipelined,
         "ADDI $1, $0, 1\nNOP\nNOP\nNOP\nBEQ $1, $0, 1\n",
         {},
         6,
         2,
         "EX: ALU subtracts 0 - 1 = -1: not equal, no branch"},
        {"BEQ goes on in order",
         L::Pipelined,
         "ADDI $1, $0, 1\nNOP\nNOP\nNOP\nBEQ $1, $0, 1\n",
         {},
         7,
         3,
         "MEM: BEQ is not taken: the program goes on in order"},
        {"writing $0 writes nothing",
         L::Pipelined,
         "ADDI $0, $0, 3\n",
         {},
         4,
         4,
         "WB: writes nothing: $0 always stays 0"},

        // The single-cycle datapath, pass by pass: the values reach one part further per pass.
        {"pass 1: only the PC", L::Simple, Hazards, HazardsData, 0, 0,
         "IF: the PC sends address 0 to the instruction memory"},
        {"pass 2: fetched", L::Simple, Hazards, HazardsData, 1, 0, "IF: fetches LW $1, 8($0) from address 0"},
        {"pass 4: the ALU not reached", L::Simple, Hazards, HazardsData, 3, 2,
         "EX: waiting: the values have not reached the ALU yet"},
        {"pass 5: the address", L::Simple, Hazards, HazardsData, 4, 2, "EX: ALU adds 0 + 8 = 8 for the data address"},
        {"pass 6: the load", L::Simple, Hazards, HazardsData, 5, 3, "MEM: reads data word 8 = 5"},
        {"pass 7: the write", L::Simple, Hazards, HazardsData, 6, 4, "WB: writes 5 into $1"},
        {"the next instruction reads the loaded value", L::Simple, Hazards, HazardsData, 11, 2,
         "EX: ALU adds 5 + 5 = 10"},
        {"the single-cycle branch", L::Simple, Hazards, HazardsData, 26, 3,
         "MEM: BEQ is taken: the PC jumps to address 28"},
    };
    // The table is a function-local static, built on the first call, so the reference stays valid
    // throughout the caller's loop.
    return table;
}

// Checks three things about one line per row: its full text, the stage number it carries, and that
// the text is the stage name, a colon and the sentence put together.
TEST(Explanation, EachStageSaysWhatTheProgramMeans) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(std::string(c.why) + " (" + simtest::layoutName(c.layout) + ", " + std::to_string(c.steps) +
                     " steps)");
        Simulator sim;
        loadProgram(sim, c.layout, c.program, c.data);
        // Has to be set before the sentences are made: the same operands read 5 + 5 = 10 in
        // decimal and 101 + 101 = 1010 in binary.
        sim.view().options.numberFormat = c.format;
        simtest::steps(sim, c.steps);
        Explanation e;
        ExplainStages(sim, e);
        // EXPECT rather than ASSERT, so a wrong row is reported and the rows after it still run.
        EXPECT_EQ(e.lines[size_t(c.stage)].text(), c.expected);
        EXPECT_EQ(e.lines[size_t(c.stage)].stage, c.stage);
        // Pins sentence() to the text after the prefix: for the load, "MEM" and "reads data word 8
        // = 5". The random test below relies on this when it looks for "ALU " at the very start of
        // a sentence.
        EXPECT_EQ(std::string(ExplanationStageName(c.stage)) + ": " + std::string(e.lines[size_t(c.stage)].sentence()),
                  c.expected);
    }
}

// The word for what the ALU does, from what the instruction is.
const char* operationOf(Mnemonic kind) {
    // The word returned also works as a key: the random test compares it to choose the form of
    // sentence it expects, so a new word here needs a form there.
    switch (kind) {
    // Loads and stores add base and offset to get the data address, so they share a word with ADD
    // and ADDI.
    case Mnemonic::LW:
    case Mnemonic::SW:
    case Mnemonic::ADDI:
    case Mnemonic::ADD: return "adds";
    // BEQ compares by subtracting: a result of 0 means equal, and the branch is taken.
    case Mnemonic::SUB:
    case Mnemonic::BEQ: return "subtracts";
    case Mnemonic::AND: return "ANDs";
    case Mnemonic::OR: return "ORs";
    case Mnemonic::SLT: return "compares";
    // The empty string marks a kind with no ALU operation to name, such as NOP. The random test
    // fails if such a kind shows an ALU sentence all the same.
    default: return "";
    }
}

// The options are the same on each call, so what sets one program apart from the next is the state
// of rng.
std::string randomProgram(std::mt19937& rng) { return unittest::RandomProgram(rng, {5, 3, 14, true}); }

// Every number the EX sentence gives is what the ALU's wires carry in that step, and the
// operation it names is the instruction's; on every layout, in every number format.
TEST(Explanation, TheExSentenceCarriesTheAluWires) {
    // The fixed seed lets a failing round be repeated. The standard leaves the algorithm of
    // uniform_int_distribution open, so another standard library may draw other data.
    std::mt19937 rng(2929);
    // Counts the ALU sentences compared, so that a run in which nearly every step took the early
    // continue cannot pass unnoticed.
    int checked = 0;
    for (int round = 0; round < 300; ++round) {
        const std::string text = randomProgram(rng);
        std::map<uint64_t, int64_t> data;
        // Negative words are included so that signs show up in the sentences and in the SLT
        // comparison.
        for (uint64_t w = 0; w < 16; ++w) data[w] = std::uniform_int_distribution<int>(-9, 30)(rng);
        // The layout changes every round and the format once per LayoutCount rounds, so together
        // they go through every pair. With four layouts, rounds 0 to 3 use format 0, rounds 4 to 7
        // format 1, and round 12 starts over.
        const auto layout = LayoutKind(round % LayoutCount);
        const auto format = NumberFormat((round / LayoutCount) % 3);
        SCOPED_TRACE(text + simtest::layoutName(layout));
        Simulator sim;
        loadProgram(sim, layout, text, data);
        sim.view().options.numberFormat = format;
        // Looked up once, after the layout is loaded; the ports are read again after each step, so
        // the values below belong to the current step.
        const Component& alu = simtest::named(sim, "alu");
        // An instruction takes seven passes on the single-cycle layout, so 140 steps cover 20
        // instructions; elsewhere a step is a whole clock cycle.
        const int steps = layout == LayoutKind::Simple ? 140 : 30;
        // Step 0 examines the loaded state before any clock edge, so steps + 1 states are looked
        // at.
        for (int step = 0; step <= steps; ++step) {
            if (step > 0) sim.Step();
            Explanation e;
            ExplainStages(sim, e);
            const std::string_view ex = e.lines[2].sentence();
            // On the single-cycle layout one instruction fills all stages and the PC names it. On
            // the pipelined ones the PC has moved on to later fetches, so the address comes from
            // the slot now in EX.
            const uint64_t address =
                layout == LayoutKind::Simple ? simtest::pcValue(sim) : sim.slotAddresses()[size_t(sim.slotOfStage(2))];
            // The kind is taken from the program, not from the sentence, so a sentence that names
            // the wrong operation is caught.
            const Mnemonic kind = sim.program().KindAt(address);
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            if (ex.rfind("ALU ", 0) != 0) {
                // Only a bubble, a NOP or a part not reached yet has no ALU sentence.
                const bool quiet = ex.rfind("bubble", 0) == 0 || ex.rfind("waiting", 0) == 0 || kind == Mnemonic::NOP;
                // An ADD whose sentence starts neither with ALU nor with bubble or waiting fails
                // here; the loop then goes on, as there are no numbers to compare.
                EXPECT_TRUE(quiet) << ex;
                continue;
            }
            const std::string operation = operationOf(kind);
            // Without this stop, start would stay empty and the prefix comparison below would
            // match any sentence.
            ASSERT_FALSE(operation.empty()) << ex;
            // The ALU's three values as the wires carry them, in the sentence's order.
            auto shown = [&](int port) { return FormatValue(alu.port(port)->value(), false, false, format); };
            // Formatted in the round's own number format, since the comparison is between texts
            // and not between values.
            const std::string a = shown(0), b = shown(1), r = shown(3);
            std::string start;
            // The five tests exclude each other, so one of them fills start, for example "ALU adds
            // 5 + 5 = 10".
            if (operation == "adds") start = "ALU adds " + a + " + " + b + " = " + r;
            if (operation == "subtracts") start = "ALU subtracts " + a + " - " + b + " = " + r;
            if (operation == "ANDs") start = "ALU ANDs the bits: " + a + " AND " + b + " = " + r;
            if (operation == "ORs") start = "ALU ORs the bits: " + a + " OR " + b + " = " + r;
            if (operation == "compares") {
                // The wires hold 64-bit unsigned values, while SLT compares signed 32-bit ones.
                // Low bits FFFFFFFF mean -1, so -1 < 3 is yes; compared unsigned, 4294967295 < 3
                // would be no.
                const bool less = int32_t(uint32_t(alu.port(ALU::Input1)->value())) <
                                  int32_t(uint32_t(alu.port(ALU::Input2)->value()));
                start = "ALU compares " + a + " < " + b + (less ? ": yes" : ": no") + ", so the result is " + r;
            }
            // Only the beginning is compared, because notes on forwarding, hazards or the branch
            // may follow.
            EXPECT_EQ(ex.substr(0, start.size()), start);
            // Nothing but a clause follows the last number.
            if (ex.size() > start.size()) {
                // Guards the end of the result: "= 1" is also a prefix of "= 10", so a further
                // digit here would mean a different number that the comparison above let through.
                const char next = ex[start.size()];
                EXPECT_TRUE(next == ' ' || next == ':' || next == ';' || next == ',') << ex;
            }
            ++checked;
        }
    }
    // Over 300 rounds this asks for more than ten ALU sentences a round on average. Shorter
    // programs or fewer steps may call for a lower bound.
    EXPECT_GT(checked, 3000);
}

// Without a program there is nothing to explain, and the lines say so.
TEST(Explanation, NoProgramNoValues) {
    Simulator sim;
    // Only the layout is set and nothing is loaded, so the stages exist but no slot has an
    // instruction to describe.
    sim.SetLayout(LayoutKind::Forwarding);
    Explanation e;
    ExplainStages(sim, e);
    // IF alone gives the reason; the four stages after it share one shorter sentence.
    EXPECT_EQ(e.lines[0].text(), "IF: no program is assembled yet");
    for (int s = 1; s < 5; ++s)
        EXPECT_EQ(e.lines[size_t(s)].text(), std::string(ExplanationStageName(s)) + ": nothing here yet");
    // The joined text breaks right after the first line: "IF: no program is assembled yet" has 31
    // characters, so the first newline is at index 31, with no space or other character between.
    EXPECT_EQ(ExplanationText(e).find('\n'), e.lines[0].length);
}

}  // namespace
