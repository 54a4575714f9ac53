// The links to a moment: the small deflate behind them against streams another deflate
// tool wrote, and a moment read back from its link exactly, or refused with a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunCorvane.h"
#include "TempFolder.h"
#include "sim/Deflate.h"
#include "sim/MomentLink.h"
#include "sim/Simulator.h"

namespace {

// Takes the digits in pairs, so "0f" becomes the one byte 15. A last digit without a partner is
// dropped, and std::stoi throws on a pair that does not start with a hex digit.
std::string FromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// A linear congruential generator: the same seed gives the same bytes on each run, so a failure
// can be repeated. The unsigned arithmetic wraps modulo 2^32, and char keeps bits 23 to 30 of the
// state, because the low bits of such a generator repeat after short periods.
std::string Noise(size_t n, uint32_t seed) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        out.push_back(char(seed >> 23));
    }
    return out;
}

// Python's zlib (raw deflate, Huffman codes only): a dynamic-code block, of this text.
std::string DynamicFixtureText() {
    std::string text;
    for (int i = 0; i < 3; ++i) text += "ADD $1, $2, $3\nSUB $4, $5, $6\nLW $7, 8($9)\n";
    // The last value of b is 255, so this adds 86 different bytes, zero and values above 127 among
    // them.
    for (int b = 0; b < 256; b += 3) text.push_back(char(b));
    return text + std::string(10, 'z') + std::string(14, 'q') + std::string(26, 'x');
}
// Tied to DynamicFixtureText byte for byte: a change to either one needs the other made anew.
const char* const DynamicFixture =
    "05c1014403611806e088e8171111912f5edaf245db6db71d919d8b68226b8e888888c817f1fa2322222222222222222222222222222222"
    "2222222222ea792a4922c8a920af82c0d5eab1a0a082a20a42574d052595720651d65592449053415e0581abd563414105451584ae9a0a"
    "4a2ae50ca2acab248920a782bc0a0257abc782820a8a2a085d35159454ca194459d7d0d8d4dcd2dad6ded1d9d58d9edebefe208c0606e3"
    "a1e191d1b1f17462726a7a66766e7e61914bcb2bab6beb1b9b5bdb3bbb7bfb078747c727a767e7179757d737b777f70f8f4fcf2faf6fe"
    "f1f9f5fdf3fbf7fde7befbdf7de9b99999999999991244992244992244992ff";

}  // namespace

TEST(Deflate, WhatItCompressesComesBackWhole) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte.push_back(char(b));
    std::string repeated;
    for (int i = 0; i < 10000; ++i) repeated += "LW $1, 0($0)\n";
    // A match just inside the 32 KiB window and one just outside it.
    const std::string block = Noise(200, 7);
    // The second block starts at 200 + 32568 = 32768, exactly the largest distance deflate can
    // express. The third starts 40200 bytes after the second, so no match can reach back to it.
    // The noise between has other seeds so that it does not repeat the block.
    const std::string farApart = block + Noise(32768 - 200, 8) + block + Noise(40000, 9) + block;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"one byte", "a"},
        {"every byte once", everyByte},
        {"a long run, past the longest match", std::string(1000, '\0')},
        {"a program repeated", repeated},
        {"noise that does not compress", Noise(200000, 1)},
        {"matches at the window's edge", farApart},
    };
    for (const auto& c : cases) {
        const std::string packed = RawDeflate(c.bytes);
        // The second argument is the most bytes the output may have; a limit equal to the true
        // size must still succeed.
        EXPECT_EQ(RawInflate(packed, c.bytes.size()), c.bytes) << c.what;
        // For the empty text size() - 1 would wrap round to the largest size_t and be no limit at
        // all.
        if (!c.bytes.empty()) {
            EXPECT_FALSE(RawInflate(packed, c.bytes.size() - 1)) << c.what << ": over the limit";
        }
    }
    // The repeated line is 13 bytes, 130000 in all, so the packed form must stay under 2600 bytes.
    // A compressor that only stored its input would pass the round trips above but fail here.
    EXPECT_LT(RawDeflate(repeated).size(), repeated.size() / 50);
}

TEST(Deflate, ReadsStreamsOfAnotherToolAndRefusesDamagedOnes) {
    const std::string stored = FromHex("010f00f0ff73746f7265642062797465732000ff");
    // The length 15 is given because the text holds a zero byte, where a plain C string would end:
    // 13 characters, then the zero and the 0xff.
    EXPECT_EQ(RawInflate(stored, 100), std::string("stored bytes \0\xff", 15));
    EXPECT_EQ(RawInflate(FromHex(DynamicFixture), 1000), DynamicFixtureText());

    // The whole stream from which the cut and the lengthened cases below are made, so each differs
    // from a readable one only at its end.
    const std::string good = RawDeflate("ADD $1, $2, $3\nADD $1, $2, $3\n");
    const struct {
        const char* what;
        std::string stream;
    } damaged[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 2)},
        {"a byte after the last block", good + "x"},
        {"block type 3", std::string(1, '\x07')},
        {"a stored block whose length check fails", FromHex("010f00f0fe73746f7265642062797465732000ff")},
        {"a dynamic block cut short", FromHex(DynamicFixture).substr(0, 40)},
        // A fixed block whose first code is a match of distance 1 with nothing before it.
        {"a match reaching before the start", FromHex("030200")},
    };
    // The limit of 1 MiB is far above the 30 and 265 bytes of the whole texts, so a refusal comes
    // from the damage and not from the limit.
    for (const auto& d : damaged) EXPECT_FALSE(RawInflate(d.stream, 1 << 20)) << d.what;
}

TEST(Deflate, Crc32IsTheStandardOne) {
    // The nine digits are the usual check input for CRC-32, and this is its published result.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
}

TEST(MomentLink, AMomentComesBackFromItsLinkExactly) {
    Simulator sim;
    ASSERT_EQ(sim.LoadProgramText("lw $1, 0($0)\nadd $2, $1, $1\nsw $2, 511($0)\nData:\n-2147483648, 0, 5\n"),
              Simulator::Load::Ready);
    sim.SetLayout(LayoutKind::Forwarding);
    for (int i = 0; i < 6; ++i) sim.Step();
    // The 8 is the selected row, which must come back as read.moment->row below.
    const Moment moment = MomentOf(sim, 8);
    // The program is the simulator's own spelling of it: upper-case names and no data section.
    EXPECT_EQ(moment.program, "LW $1, 0($0)\nADD $2, $1, $1\nSW $2, 511($0)\n");
    // Pairs of word index and value. The middle word is 0 and is left out, so the indexes go from
    // 0 to 2; INT32_MIN checks that the sign bit survives the link.
    const std::vector<std::pair<uint16_t, int32_t>> words{{0, INT32_MIN}, {2, 5}};
    EXPECT_EQ(moment.data, words);
    EXPECT_EQ(moment.layout, LayoutKind::Forwarding);
    EXPECT_EQ(moment.steps, 6u);

    const std::optional<std::string> link = MomentLink(moment, "https://example.org/corvane/");
    ASSERT_TRUE(link);
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(link->rfind("https://example.org/corvane/#moment=", 0), 0u);
    const MomentRead read = ReadMoment(*link);
    ASSERT_TRUE(read.moment) << read.problem;
    EXPECT_EQ(read.moment->program, moment.program);
    EXPECT_EQ(read.moment->data, moment.data);
    EXPECT_EQ(read.moment->layout, moment.layout);
    EXPECT_EQ(read.moment->steps, 6u);
    EXPECT_EQ(read.moment->row, 8u);

    // Any bytes in the program; a program too long for a link makes none.
    Moment odd;
    for (int b = 0; b < 256; ++b) odd.program.push_back(char(b));
    EXPECT_EQ(ReadMoment(*MomentLink(odd, "")).moment->program, odd.program);
    Moment huge;
    // Noise does not shrink when packed, so the payload stays long; a repetitive program of the
    // same length might still fit.
    huge.program = Noise(60000, 3);
    EXPECT_FALSE(MomentLink(huge, "file:///x"));
}

TEST(MomentLink, ADamagedOrTooLongLinkIsRefusedWithItsReason) {
    Moment moment;
    moment.program = "ADD $1, $2, $3\n";
    moment.steps = 3;
    const std::string link = *MomentLink(moment, "");
    // With an empty base the link is the mark and the payload alone, so cutting off the mark
    // leaves the payload for the cases below.
    const std::string payload = link.substr(MomentMark.size());
    std::string flipped = payload;
    // Writes 'A', or 'B' where an 'A' already stands, so the character changes whatever the
    // payload holds.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    // The last characters hold the CRC-32: the text inflates as before, but no longer matches it.
    std::string checksum = payload;
    checksum[checksum.size() - 2] = checksum[checksum.size() - 2] == 'A' ? 'B' : 'A';
    const struct {
        const char* what;
        // The case with '+' replaces the fifth character and keeps the length. The last case adds
        // LongestMomentLink characters to a whole payload, so it is over the limit however short
        // the payload is, and the length must be the reason given, not damage.
        std::string link;
        const char* says;
    } cases[] = {
        {"no moment in it", "https://example.org/", "holds no moment"},
        {"a character changed", "#moment=" + flipped, "damaged"},
        {"the check sum changed", "#moment=" + checksum, "damaged"},
        {"cut short", "#moment=" + payload.substr(0, payload.size() - 3), "damaged"},
        {"a character no link has", "#moment=" + payload.substr(0, 4) + "+" + payload.substr(5), "damaged"},
        {"nothing after the mark", "#moment=", "damaged"},
        {"too long", "#moment=" + payload + std::string(LongestMomentLink, 'A'), "too long"},
    };
    for (const auto& c : cases) {
        const MomentRead read = ReadMoment(c.link);
        EXPECT_FALSE(read.moment) << c.what;
        EXPECT_NE(read.problem.find(c.says), std::string::npos) << c.what << ": " << read.problem;
    }
}

TEST(MomentLink, TheRunnerPrintsTheLinkOfAFilesMomentAndRefusesWhatALinkCannotHold) {
    const unittest::TempFolder folder("corvane-link");
    const std::string file = (folder.path() / "p.def").string();
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fputs("addi $1, $0, 3\nbeq $0, $0, -1\nData:\n0, 9\n", f);
        // Closing flushes the text to disk before the runner, a process of its own, opens the
        // file.
        std::fclose(f);
    }
    const auto ran =
        unittest::RunCorvane("--link " + file + " --layout hazard --steps 40 --select 4 --base http://h/p/");
    ASSERT_EQ(ran.status, 0) << ran.err;
    // Guards the size() - 1 below and the call to back().
    ASSERT_FALSE(ran.out.empty());
    // The runner ends its output with a newline, which is not part of the link.
    const MomentRead read = ReadMoment(ran.out.substr(0, ran.out.size() - 1));
    ASSERT_TRUE(read.moment) << read.problem;
    EXPECT_EQ(read.moment->program, "ADDI $1, $0, 3\nBEQ $0, $0, -1\n");
    EXPECT_EQ(read.moment->layout, LayoutKind::Hazard);
    EXPECT_EQ(read.moment->steps, 40u);
    EXPECT_EQ(read.moment->row, 4u);
    EXPECT_EQ(ran.out.rfind("http://h/p/#moment=", 0), 0u);
    EXPECT_EQ(ran.out.back(), '\n');

    // Each command line is wrong in one way: no base, a base with a '#' of its own, 100001 steps,
    // or selection 6. The run above shows that the same file with a plain base, 40 steps and
    // selection 4 is accepted.
    for (const std::string& bad :
         {"--link " + file, "--link " + file + " --base http://h/#x",
          "--link " + file + " --steps 100001 --base http://h/", "--link " + file + " --select 6 --base http://h/"}) {
        const auto refused = unittest::RunCorvane(bad);
        EXPECT_EQ(refused.status, 1) << bad;
        // Standard output stays empty on a refusal, so a script that captures it cannot take an
        // error text for a link.
        EXPECT_EQ(refused.out, "") << bad;
        EXPECT_NE(refused.err.find("corvane-run: "), std::string::npos) << bad;
    }
}
