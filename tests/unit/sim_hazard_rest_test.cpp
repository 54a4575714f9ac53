// The hazard detection layout at rest: in the cycle where an instruction writes
// back a register that the instruction in decode reads, the register file has
// written it already (write first, read later), so its read ports, its pop-up,
// the Registers list and the next cycle's ID/EX all show the same value.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "model/IDEXReg.h"
#include "model/Registers.h"
#include "sim/Popup.h"
#include "sim_support.h"

using namespace simtest;

namespace {

// The program's meaning, one instruction at a time, decoded from its words:
// the register values after every executed instruction.
struct Sequential {
    using Registers = std::array<uint32_t, 32>;
    std::vector<Registers> after;  // after[0]: before the first instruction

    Sequential(const Simulator& sim, const std::map<uint64_t, int64_t>& initialData, int instructions) {
        std::map<uint64_t, uint32_t> data;
        for (const auto& [a, v] : initialData) data[a] = uint32_t(v);
        Registers r{};
        after.push_back(r);
        uint32_t pc = 0;
        for (int i = 0; i < instructions; ++i) {
            const uint32_t w = pc <= 508 ? uint32_t(sim.program().WordAt(pc)) : 0;
            pc += 4;
            const uint32_t op = w >> 26, rs = w >> 21 & 31, rt = w >> 16 & 31, rd = w >> 11 & 31, funct = w & 63;
            const uint32_t imm = uint32_t(int32_t(int16_t(w & 0xFFFF)));
            const uint32_t a = r[rs], b = r[rt];
            auto set = [&](uint32_t n, uint32_t v) {
                if (n != 0) r[n] = v;
            };
            switch (op) {
            case 0x23: set(rt, data[a + imm]); break;  // lw: data addresses are used as they are
            case 0x2B: data[a + imm] = b; break;       // sw
            case 0x08: set(rt, a + imm); break;        // addi
            case 0x04:                                 // beq
                if (a == b) pc += imm * 4;
                break;
            case 0x00:
                switch (funct) {
                case 0x20: set(rd, a + b); break;
                case 0x22: set(rd, a - b); break;
                case 0x24: set(rd, a & b); break;
                case 0x25: set(rd, a | b); break;
                case 0x2A: set(rd, int32_t(a) < int32_t(b) ? 1 : 0); break;
                default: break;  // nop
                }
                break;
            default: break;
            }
            after.push_back(r);
        }
    }
};

Sequential::Registers registerFile(const Simulator& sim) {
    Sequential::Registers r{};
    for (uint32_t n = 0; n < 32; ++n) r[n] = uint32_t(sim.MemoryAt(1)->Read(n));
    return r;
}

// What the register file and ID/EX show at rest.
struct AtRest {
    uint64_t regWrite, writeData, readReg1, readReg2, writeReg, readData1, readData2;
    uint64_t idExIn1, idExIn2;  // the read data wires where they enter ID/EX
};

AtRest atRest(const Simulator& sim) {
    const Component& file = named(sim, "registers");
    const Component& idEx = named(sim, "idEx");
    auto v = [&](int port) { return file.port(port)->value(); };
    return {v(Registers::RegWrite),
            v(Registers::WriteData),
            v(Registers::ReadReg1),
            v(Registers::ReadReg2),
            v(Registers::WriteReg),
            v(Registers::ReadData1),
            v(Registers::ReadData2),
            idEx.port(IDEXReg::ReadData1In)->value(),
            idEx.port(IDEXReg::ReadData2In)->value()};
}

// What ID/EX passes on after the clock: read data 1 and read data 2.
std::pair<uint64_t, uint64_t> idExOut(const Simulator& sim) {
    const Component& idEx = named(sim, "idEx");
    return {idEx.port(IDEXReg::ReadData1Out)->value(), idEx.port(IDEXReg::ReadData2Out)->value()};
}

std::string randomProgram(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto reg = [&] {
        std::string name(1, '$');
        name += std::to_string(pick(0, 5));
        return name;
    };
    const int n = pick(3, 14);
    std::string text;
    for (int i = 0; i < n; ++i) {
        switch (pick(0, 10)) {
        case 0:
        case 1: text += "lw " + reg() + ", " + std::to_string(4 * pick(0, 7)) + "($0)"; break;
        case 2: text += "lw " + reg() + ", " + std::to_string(pick(0, 3)) + "(" + reg() + ")"; break;
        case 3: text += "sw " + reg() + ", " + std::to_string(4 * pick(0, 7)) + "($0)"; break;
        case 4: text += "addi " + reg() + ", " + reg() + ", " + std::to_string(pick(-5, 20)); break;
        case 5: text += "beq " + reg() + ", " + reg() + ", " + std::to_string(pick(0, 3)); break;
        case 6: text += "nop"; break;
        case 7: text += "sub " + reg() + ", " + reg() + ", " + reg(); break;
        case 8: text += "slt " + reg() + ", " + reg() + ", " + reg(); break;
        case 9: text += "or " + reg() + ", " + reg() + ", " + reg(); break;
        default: text += "add " + reg() + ", " + reg() + ", " + reg(); break;
        }
        text += "\n";
    }
    return text;
}

// After every step: the read wires carry what the ports read, the write-back
// value is in the register file, the read ports show it, the next clock puts the
// read values into ID/EX, and the register file holds the program's registers as
// they stand after some instruction, never going back; at the end, its last ones.
TEST(HazardLayoutAtRest, ReadPortsRegistersAndTheNextIdExAgreeOnRandomPrograms) {
    std::mt19937 rng(2929);
    constexpr int Steps = 45;
    int readInTheWritingCycle = 0;
    for (int round = 0; round < 300; ++round) {
        const std::string text = randomProgram(rng);
        std::map<uint64_t, int64_t> data;
        for (uint64_t w = 0; w < 32; ++w) data[w] = std::uniform_int_distribution<int>(-9, 30)(rng);
        Simulator sim;
        loadProgram(sim, LayoutKind::Hazard, text, data);
        // Forward branches only: fewer instructions run than the steps.
        const Sequential program(sim, data, Steps);
        SCOPED_TRACE(text);
        size_t reached = 0;
        sim.Step();
        for (int step = 1; step <= Steps; ++step) {
            SCOPED_TRACE("after step " + std::to_string(step));
            const AtRest rest = atRest(sim);
            const Sequential::Registers file = registerFile(sim);
            ASSERT_EQ(rest.readData1, file[rest.readReg1]);
            ASSERT_EQ(rest.readData2, file[rest.readReg2]);
            ASSERT_EQ(rest.idExIn1, rest.readData1) << "the wire into ID/EX";
            ASSERT_EQ(rest.idExIn2, rest.readData2) << "the wire into ID/EX";
            if (rest.regWrite != 0 && rest.writeReg != 0) {
                ASSERT_EQ(file[rest.writeReg], uint32_t(rest.writeData)) << "$" << rest.writeReg << " written back";
                readInTheWritingCycle += rest.readReg1 == rest.writeReg || rest.readReg2 == rest.writeReg;
                if (rest.readReg1 == rest.writeReg) {
                    ASSERT_EQ(rest.readData1, rest.writeData);
                }
                if (rest.readReg2 == rest.writeReg) {
                    ASSERT_EQ(rest.readData2, rest.writeData);
                }
            }
            while (reached < program.after.size() && program.after[reached] != file) ++reached;
            ASSERT_LT(reached, program.after.size()) << "registers the program never has at this point";
            sim.Step();
            const auto [out1, out2] = idExOut(sim);
            ASSERT_EQ(out1, rest.readData1) << "read data 1 into ID/EX";
            ASSERT_EQ(out2, rest.readData2) << "read data 2 into ID/EX";
        }
        EXPECT_EQ(registerFile(sim), program.after.back());
    }
    EXPECT_GT(readInTheWritingCycle, 150) << "the case this is about must come up often";
}

// examples/hazards.def after 4 steps: LW $1, 8($0) in write-back, SUB $3, $2, $1
// in decode, ADD $2 in EX with its $2 not yet computed.
TEST(HazardLayoutAtRest, TheHazardsExampleShowsTheLoadedValueInDecode) {
    Simulator sim;
    sim.SetLayout(LayoutKind::Hazard);
    ASSERT_EQ(sim.LoadProgramFile(std::string(CORVANE_SOURCE_DIR) + "/examples/hazards.def"), Simulator::Load::Ready);
    std::map<uint64_t, int64_t> data;
    for (uint64_t a = 0; a < 512; ++a) data[a] = int64_t(sim.MemoryAt(2)->Read(a));
    const Sequential program(sim, data, 1);
    const uint32_t loaded = program.after[1][1];  // $1 after LW $1, 8($0)
    ASSERT_EQ(loaded, 5u) << "the example's data word 8";
    const uint32_t sub = uint32_t(sim.program().WordAt(8));
    const uint32_t rs = sub >> 21 & 31, rt = sub >> 16 & 31;
    ASSERT_EQ(rs, 2u);
    ASSERT_EQ(rt, 1u);

    for (int i = 0; i < 4; ++i) sim.Step();
    const AtRest rest = atRest(sim);
    EXPECT_EQ(rest.writeReg, 1u);
    EXPECT_EQ(rest.writeData, loaded);
    EXPECT_EQ(rest.readReg2, rt);
    EXPECT_EQ(rest.readData2, loaded);
    EXPECT_EQ(rest.readData1, 0u) << "$2 is still in EX";
    EXPECT_EQ(sim.MemoryAt(1)->Read(1), loaded) << "the Registers list";

    DisplayOptions options;
    const Component& file = named(sim, "registers");
    const std::optional<Popup> popup =
        PopupAt(sim, int(file.x) + file.boxWidth() / 2, int(file.y) + file.boxHeight() / 2, options);
    ASSERT_TRUE(popup && popup->component == &file);
    const std::string n = std::to_string(loaded);
    EXPECT_EQ(popup->text, "RegWrite: 1\nWrite Data: " + n + "\nRead Reg 1: " + std::to_string(rs) + "\nRead Reg 2: " +
                               std::to_string(rt) + "\nWrite Reg: 1\nRead Data 1: 0\nRead Data 2: " + n);

    sim.Step();
    EXPECT_EQ(idExOut(sim), (std::pair<uint64_t, uint64_t>{0, loaded})) << "ID/EX one step later";
}

// The two pipelined layouts of the book write at the next clock edge: at rest the
// register file still reads the old value, and the next ID/EX takes the new one.
TEST(PipelinedLayoutsAtRest, TheWriteStaysAtTheNextClockEdge) {
    for (LayoutKind kind : {LayoutKind::Pipelined, LayoutKind::Forwarding}) {
        SCOPED_TRACE(layoutName(kind));
        Simulator sim;
        loadProgram(sim, kind, "addi $1, $0, 7\nnop\nnop\nadd $2, $1, $0\n");
        for (int i = 0; i < 4; ++i) sim.Step();  // ADDI in WB, ADD in ID
        const AtRest rest = atRest(sim);
        ASSERT_EQ(rest.writeReg, 1u);
        ASSERT_EQ(rest.writeData, 7u);
        ASSERT_EQ(rest.readReg1, 1u);
        EXPECT_EQ(rest.readData1, 0u);
        EXPECT_EQ(sim.MemoryAt(1)->Read(1), 0u);
        sim.Step();
        EXPECT_EQ(idExOut(sim).first, 7u);
        EXPECT_EQ(sim.MemoryAt(1)->Read(1), 7u);
    }
}

}  // namespace
