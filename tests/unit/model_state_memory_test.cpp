// Instruction memory, register file and data memory: contents and timing.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "clock_ops.h"
#include "memory_contents.h"
#include "model/DataMemory.h"
#include "model/InstructionMemory.h"
#include "model/Registers.h"
#include "sim/layouts/Netlist.h"

namespace {

// Instruction word with the given rs and rt fields, as the read ports see it.
uint64_t wordWith(int rs, int rt) { return (uint64_t(rs) << 21) | (uint64_t(rt) << 16) | 0x1234; }

// The keys lie on both sides of 511 and 512 and reach up to the largest 64-bit value, so small and
// huge addresses have to behave alike.
TEST(MemoryContents, AnyKeyIsAnAddressAndAbsentOnesReadZero) {
    InstructionMemory m(0, 0, 25, 25, "Instruction\n Memory");
    const uint64_t keys[] = {0, 1, 31, 511, 512, 4096, 0xFFFFFFFFull, ~uint64_t(0)};
    for (uint64_t k : keys) EXPECT_EQ(m.Read(k), 0u) << k;
    // XOR with a constant gives every key its own value, and none of these keys equals 0xABCD, so
    // no stored value is 0. A write that landed on another key's address would show up in the
    // reads below.
    for (uint64_t k : keys) m.Write(k, k ^ 0xABCD);
    for (uint64_t k : keys) EXPECT_EQ(m.Read(k), k ^ 0xABCD) << k;
    // Addresses 2 and 513 are next to written ones and were never written themselves, so they
    // still read 0.
    EXPECT_EQ(m.Read(2), 0u);
    EXPECT_EQ(m.Read(513), 0u);

    m.Write(512, 0);  // a zero value is not listed
    // The key array is already ascending, so the seven remaining pairs are built in the order that
    // the listing has to produce.
    MemoryContents expected;
    for (uint64_t k : keys)
        if (k != 512) expected.emplace_back(k, k ^ 0xABCD);
    EXPECT_EQ(NonZero(m), expected) << "ascending, the dense and the sparse part in one order";
}

// One small and one large address are filled, so a Clear that emptied only part of the storage
// would fail one of the two reads.
TEST(MemoryContents, ClearEmptiesEverything) {
    Registers r(layoutSetup(LayoutKind::Simple, ComponentKind::Registers), 0, 0, 25, 25, "Registers");
    r.Write(5, 7);
    r.Write(100000, 9);
    r.Clear();
    EXPECT_EQ(r.Read(5), 0u);
    EXPECT_EQ(r.Read(100000), 0u);
    EXPECT_TRUE(NonZero(r).empty());
}

// ---- Instruction memory ----

TEST(InstructionMemoryTest, FetchesWordsAndZeroElsewhere) {
    InstructionMemory im(23, 59, 25, 25, "Instruction\n Memory");
    // The all-ones start value keeps "nothing fetched yet" distinct from a fetch at address 0.
    EXPECT_EQ(im.lastAddressSeen(), ~uint64_t(0)) << "no address seen before the first evaluation";
    im.Write(0, 0x20010001);
    im.Write(4, 0x00221820);
    // The rows run in order on one memory, so an empty address also has to replace the previous
    // word: address 8 follows 4 and must give 0, not 0x00221820. Addresses 2 and 5 read 0 too,
    // rather than the word that starts just below them.
    struct Fetch {
        uint64_t address;
        uint64_t word;
        const char* why;
    } fetches[] = {
        {0, 0x20010001, "first word"},     {4, 0x00221820, "second word"},
        {8, 0, "beyond the program: NOP"}, {508, 0, "last slot of the program area, empty"},
        {2, 0, "not a multiple of 4"},     {5, 0, "not a multiple of 4"},
        {0xFFFFFFFC, 0, "far away"},
    };
    for (const Fetch& f : fetches) {
        im.setPortValue(InstructionMemory::Address, f.address);
        clockops::evaluate(im);
        EXPECT_EQ(im.port(InstructionMemory::Instruction)->value(), f.word) << f.why;
        EXPECT_EQ(im.lastAddressSeen(), f.address);
    }
}

// The first evaluation runs with the address still invalid and must leave the memory inactive;
// marking that one input valid is enough to change this.
TEST(InstructionMemoryTest, ActivatesOnceTheAddressIsValid) {
    InstructionMemory im(0, 0, 25, 25, "IM");
    clockops::evaluate(im);
    EXPECT_FALSE(im.isPendingActive());
    im.setDefaultValid(InstructionMemory::Address, true);
    clockops::evaluate(im);
    EXPECT_TRUE(im.isPendingActive());
}

// ---- Register file ----

// Drives a register file's inputs by hand, one pass at a time.
struct RegisterBench {
    explicit RegisterBench(LayoutKind kind)
        : regs(layoutSetup(kind, ComponentKind::Registers), 91, 59, 25, 25, "Registers") {}
    // Both read ports receive the same whole instruction word and pick out their own field,
    // whereas the write register is passed as a plain number. For rs 3 and rt 17 the word is
    // 0x00711234, and its low 16 bits are filler that must not affect either read.
    void set(uint64_t regWrite, uint64_t writeData, int rs, int rt, uint64_t writeReg) {
        regs.setPortValue(Registers::RegWrite, regWrite);
        regs.setPortValue(Registers::WriteData, writeData);
        regs.setPortValue(Registers::ReadReg1, wordWith(rs, rt));
        regs.setPortValue(Registers::ReadReg2, wordWith(rs, rt));
        regs.setPortValue(Registers::WriteReg, writeReg);
    }
    uint64_t readData1() const { return regs.port(Registers::ReadData1)->value(); }
    uint64_t readData2() const { return regs.port(Registers::ReadData2)->value(); }
    Registers regs;
};

TEST(RegistersTest, ReadPortsTakeTheirFieldsFromTheInstructionWord) {
    RegisterBench b(LayoutKind::Pipelined);
    // Writing through the memory interface fills the register at once, without waiting for a
    // writing pass.
    b.regs.Write(3, 33);
    b.regs.Write(17, 1717);
    b.set(0, 0, 3, 17, 0);
    clockops::evaluate(b.regs);
    EXPECT_EQ(b.readData1(), 33u);
    EXPECT_EQ(b.readData2(), 1717u);
}

TEST(RegistersTest, ReadBeforeWriteWithinOneEvaluation) {
    // Single-cycle: the write happens on the seventh pass.
    RegisterBench b(LayoutKind::Simple);
    b.regs.Write(4, 40);
    b.set(1, 41, 4, 4, 4);
    // The write is requested from the first pass on, but these six passes must leave register 4
    // alone; otherwise the seventh would not read 40.
    for (int pass = 1; pass <= 6; ++pass) clockops::evaluate(b.regs);
    clockops::evaluate(b.regs);  // pass 7 writes 41
    EXPECT_EQ(b.regs.Read(4), 41u);
    EXPECT_EQ(b.readData1(), 40u) << "the read in the writing evaluation sees the old value";
    clockops::evaluate(b.regs);
    EXPECT_EQ(b.readData1(), 41u) << "the next evaluation sees the new value";
    EXPECT_EQ(b.readData2(), 41u);
}

// The opposite order to the single-cycle case: on the writing pass the write comes first, so one
// evaluation both stores 41 and shows it on the read ports.
TEST(RegistersTest, PipelinedReadsOfTheWritingPassShowTheNewValue) {
    // Written in the first half of the cycle, read in the second.
    RegisterBench b(LayoutKind::Pipelined);
    b.regs.Write(4, 40);
    b.set(1, 41, 4, 4, 4);
    clockops::evaluate(b.regs);
    EXPECT_EQ(b.readData1(), 40u);
    clockops::evaluate(b.regs);  // the writing pass
    EXPECT_EQ(b.regs.Read(4), 41u);
    EXPECT_EQ(b.readData1(), 41u);
    EXPECT_EQ(b.readData2(), 41u);
}

TEST(RegistersTest, RegisterZeroIsNeverWritten) {
    for (LayoutKind kind : {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard}) {
        RegisterBench b(kind);
        b.set(1, 99, 0, 0, 0);  // what a NOP asks for
        // Twenty-one passes cover three single-cycle rounds of seven and four pipelined steps of
        // five, so the request meets several writing passes in each layout.
        for (int pass = 1; pass <= 21; ++pass) clockops::evaluate(b.regs);
        EXPECT_EQ(b.regs.Read(0), 0u) << int(kind);
        EXPECT_EQ(b.readData1(), 0u) << int(kind);
        EXPECT_TRUE(NonZero(b.regs).empty()) << int(kind);
    }
}

TEST(RegistersTest, PipelinedWritesOnceOnPassTwoOfTheNextStep) {
    // As in the pipelined layouts: MEM/WB changes on pass 4, so the
    // write-back inputs arrive on pass 5 and hold for five passes.
    RegisterBench b(LayoutKind::Pipelined);
    std::vector<int> writes;
    uint64_t before = 0;
    for (int pass = 1; pass <= 15; ++pass) {
        const bool held = pass >= 5 && pass <= 9;
        // The data differs on every pass, so the stored value tells which pass was captured: 107
        // means pass 7. Passes 2 and 12 are writing passes as well, but RegWrite is 0 there.
        b.set(held ? 1 : 0, 100 + uint64_t(pass), 0, 0, held ? 6 : 0);
        clockops::evaluate(b.regs);
        if (b.regs.Read(6) != before) writes.push_back(pass);
        before = b.regs.Read(6);
    }
    // Step 2 runs passes 6..10: its second pass is 7.
    EXPECT_EQ(writes, (std::vector<int>{7}));
    EXPECT_EQ(b.regs.Read(6), 107u);
    // The counter equals the cycle length at the start of a step, which is where 15 passes of a
    // five-pass cycle end.
    EXPECT_EQ(b.regs.counter(), b.regs.cycle()) << "three whole steps bring the count round";
}

TEST(RegistersTest, PipelinedNeedsRegWrite) {
    RegisterBench b(LayoutKind::Pipelined);
    b.set(0, 5, 0, 0, 7);
    // Ten passes include the writing passes 2 and 7, and RegWrite is 0 on both.
    for (int pass = 1; pass <= 10; ++pass) clockops::evaluate(b.regs);
    EXPECT_EQ(b.regs.Read(7), 0u);
}

TEST(RegistersTest, SingleCycleWritesOnlyTheValueSettledOnTheSeventhPass) {
    // Destination equal to a source, and "Write Data" changing on every pass:
    // only the value present on passes 7 and 14 may reach the register.
    RegisterBench b(LayoutKind::Simple);
    std::map<int, uint64_t> contentAfter;
    for (int pass = 1; pass <= 14; ++pass) {
        b.set(1, 500 + uint64_t(pass), 9, 9, 9);
        clockops::evaluate(b.regs);
        contentAfter[pass] = b.regs.Read(9);
    }
    for (int pass = 1; pass <= 14; ++pass) {
        // Passes 1 to 6 still read 0, passes 7 to 13 hold 507, and pass 14 replaces it with 514.
        const uint64_t expected = pass < 7 ? 0 : pass < 14 ? 507 : 514;
        EXPECT_EQ(contentAfter[pass], expected) << "pass " << pass;
    }
}

TEST(RegistersTest, SingleCycleIncrementAddsOncePerInstruction) {
    // addi $1, $1, 1 with the sum fed back from the read port on every pass:
    // writing on several passes would add more than once per instruction.
    RegisterBench b(LayoutKind::Simple);
    for (int pass = 1; pass <= 14; ++pass) {
        // The sum comes from the read port as the previous pass left it. It is 1 up to pass 7,
        // which stores 1; the port shows that from pass 8, so the sum becomes 2 and pass 14 stores
        // 2.
        b.set(1, b.readData1() + 1, 1, 1, 1);
        clockops::evaluate(b.regs);
    }
    EXPECT_EQ(b.regs.Read(1), 2u);
}

TEST(RegistersTest, SingleCycleNeedsRegWriteOnTheWritingPass) {
    RegisterBench b(LayoutKind::Simple);
    for (int pass = 1; pass <= 7; ++pass) {
        // RegWrite is on for passes 1 to 6 and off on the seventh, so an earlier request must not
        // be remembered.
        b.set(pass == 7 ? 0 : 1, 55, 0, 0, 3);
        clockops::evaluate(b.regs);
    }
    EXPECT_EQ(b.regs.Read(3), 0u);
    for (int pass = 8; pass <= 14; ++pass) {
        // The reverse pattern: RegWrite is on for pass 14 alone, and that is enough to write.
        b.set(pass == 14 ? 1 : 0, 66, 0, 0, 3);
        clockops::evaluate(b.regs);
    }
    EXPECT_EQ(b.regs.Read(3), 66u);
}

TEST(RegistersTest, ActivityNeedsOnlyTheTwoReadPorts) {
    RegisterBench b(LayoutKind::Simple);
    // Only one read port is valid at first, so the register file must not become active yet.
    b.regs.setDefaultValid(Registers::ReadReg1, true);
    clockops::evaluate(b.regs);
    EXPECT_FALSE(b.regs.isPendingActive());
    b.regs.setDefaultValid(Registers::ReadReg2, true);
    clockops::evaluate(b.regs);
    EXPECT_TRUE(b.regs.isPendingActive()) << "RegWrite, Write Reg and Write Data still invalid";
}

TEST(RegistersTest, ResetClearsContentsAndRestartsTheCount) {
    RegisterBench b(LayoutKind::Pipelined);
    b.set(1, 8, 0, 0, 2);
    // The second of these passes writes 8, and the third leaves the count in the middle of a step,
    // so a restart can be told from a count that simply runs on.
    for (int pass = 1; pass <= 3; ++pass) clockops::evaluate(b.regs);
    ASSERT_EQ(b.regs.Read(2), 8u);
    b.regs.reset();
    EXPECT_EQ(b.regs.Read(2), 0u);
    b.set(1, 9, 0, 0, 2);
    clockops::evaluate(b.regs);
    EXPECT_EQ(b.regs.Read(2), 0u) << "the first pass after a reset does not write";
    // This is the second pass after the reset and it writes. Had the count not restarted, it would
    // be pass 5 of the old step and register 2 would still be 0.
    clockops::evaluate(b.regs);
    EXPECT_EQ(b.regs.Read(2), 9u);
}

// ---- Data memory ----

struct DataBench {
    explicit DataBench(LayoutKind kind)
        : mem(layoutSetup(kind, ComponentKind::DataMemory), 178, 36, 25, 25, "  Data\nMemory") {}
    void set(uint64_t memWrite, uint64_t memRead, uint64_t address, uint64_t writeData) {
        mem.setPortValue(DataMemory::MemWrite, memWrite);
        mem.setPortValue(DataMemory::MemRead, memRead);
        mem.setPortValue(DataMemory::Address, address);
        mem.setPortValue(DataMemory::WriteData, writeData);
    }
    uint64_t readData() const { return mem.port(DataMemory::ReadData)->value(); }
    DataMemory mem;
};

// The passes in writePasses count from 1 and run on across steps, so a schedule of several steps
// is one ascending list.
struct DataWriteCase {
    LayoutKind kind;
    int passes;
    std::vector<int> writePasses;
};

class DataMemoryWrites : public ::testing::TestWithParam<DataWriteCase> {};

TEST_P(DataMemoryWrites, WritesOnTheScheduledPassesOfEachStep) {
    const DataWriteCase& c = GetParam();
    DataBench b(c.kind);
    std::vector<int> writes;
    uint64_t before = 0;
    for (int pass = 1; pass <= c.passes; ++pass) {
        // The value is new on every pass and never 0, so two writes on neighbouring passes both
        // show up as changes at address 40.
        b.set(1, 0, 40, 100 + uint64_t(pass));
        clockops::evaluate(b.mem);
        if (b.mem.Read(40) != before) writes.push_back(pass);
        before = b.mem.Read(40);
    }
    EXPECT_EQ(writes, c.writePasses);
}

// The single-cycle memory writes on passes 5 and 6 of seven, hence 12 and 13 in the next
// instruction. The pipelined layouts write on pass 2 of five, hence 7.
INSTANTIATE_TEST_SUITE_P(Layouts, DataMemoryWrites,
                         ::testing::Values(DataWriteCase{LayoutKind::Simple, 14, {5, 6, 12, 13}},
                                           DataWriteCase{LayoutKind::Pipelined, 10, {2, 7}},
                                           DataWriteCase{LayoutKind::Forwarding, 10, {2, 7}},
                                           DataWriteCase{LayoutKind::Hazard, 10, {2, 7}}));

TEST(DataMemoryTest, CountRunsWhateverTheInputs) {
    DataBench b(LayoutKind::Pipelined);
    // This pass asks for nothing but still has to count. If counting began with the first
    // MemWrite, the next evaluation would be pass 1 and would not write.
    b.set(0, 0, 0, 0);
    clockops::evaluate(b.mem);  // pass 1
    b.set(1, 0, 8, 77);
    clockops::evaluate(b.mem);  // pass 2: writes
    EXPECT_EQ(b.mem.Read(8), 77u);
}

TEST(DataMemoryTest, ReadAfterWriteInOneEvaluationSeesNewValue) {
    DataBench b(LayoutKind::Pipelined);
    b.mem.Write(12, 1);
    b.set(0, 0, 12, 0);
    clockops::evaluate(b.mem);  // pass 1
    // The write and the read of address 12 meet on the writing pass, and the read must give the
    // new 2 rather than the old 1.
    b.set(1, 1, 12, 2);
    clockops::evaluate(b.mem);  // pass 2
    EXPECT_EQ(b.readData(), 2u);
}

TEST(DataMemoryTest, MemReadOffKeepsLastValue) {
    DataBench b(LayoutKind::Simple);
    b.mem.Write(4, 44);
    b.mem.Write(8, 88);
    b.set(0, 1, 4, 0);
    clockops::evaluate(b.mem);
    ASSERT_EQ(b.readData(), 44u);
    // The address moves to a word holding 88 while MemRead is off, so an output that followed the
    // address would change.
    b.set(0, 0, 8, 0);
    clockops::evaluate(b.mem);
    EXPECT_EQ(b.readData(), 44u);
    // Changing the word last read shows that the output is a kept value and not a fresh look at
    // address 4.
    b.mem.Write(4, 45);
    clockops::evaluate(b.mem);
    EXPECT_EQ(b.readData(), 44u);
}

TEST(DataMemoryTest, AddressesAboveTheListAreStoredUnscaled) {
    DataBench b(LayoutKind::Pipelined);
    const uint64_t addresses[] = {512, 4096, 0xFFFFFFFC};
    // The three addresses share one memory. Each round makes five evaluations, a whole pipelined
    // step, so the next address starts on pass 1 again.
    for (uint64_t a : addresses) {
        b.set(0, 0, a, 0);
        clockops::evaluate(b.mem);  // pass 1, then the writing pass and three more
        for (int i = 0; i < 4; ++i) {
            b.set(1, 1, a, a + 1);
            clockops::evaluate(b.mem);
        }
        EXPECT_EQ(b.mem.Read(a), a + 1) << a;
        EXPECT_EQ(b.readData(), a + 1) << a;
        // If addresses were divided by 4, the write to 512 would have landed on 128.
        EXPECT_EQ(b.mem.Read(a / 4), 0u) << "no scaling: " << a;
    }
}

TEST(DataMemoryTest, ResetClearsContents) {
    DataBench b(LayoutKind::Simple);
    b.mem.Write(3, 3);
    b.mem.reset();
    EXPECT_EQ(b.mem.Read(3), 0u);
    // Reset also puts the counter back to the start of a cycle, not just the contents back to
    // zero.
    EXPECT_EQ(b.mem.counter(), b.mem.cycle());
}

}  // namespace
