/*
 * Compresses bytes into a raw deflate stream, expands such a stream again and computes a CRC-32,
 * all in memory. The compressor writes a single fixed-code block: it finds earlier repeats through
 * hash chains and sends literals and matches through a bit packer. The expander walks the blocks
 * with a bit reader, gets a literal/length table and a distance table for each compressed block,
 * and runs one shared decoding loop over them. Reader errors stick in a flag, so callers may do
 * several reads before they test it. Repeats are copied out of the output built so far, across
 * block borders too.
 */
#include "sim/Deflate.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Entry i belongs to symbol 257 + i and gives its shortest length; LengthExtra[i] says how many
// bits are added to it. Length 258 has an entry of its own, so a search from the top picks it
// instead of 227 plus 31.
constexpr std::array<uint16_t, 29> LengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> LengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> DistanceBase{1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> DistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr size_t Window = 32768;
constexpr size_t LongestMatch = 258;

class BitWriter {
public:
    // count bits of value, lowest first, as deflate packs its fields.
    void Put(uint32_t value, int count) {
        // Fewer than 8 bits wait here between calls, so the fields of at most 13 bits written in
        // this code fit the 32-bit accumulator. value must have no bits at or above count, or they
        // would spill into the next field.
        acc |= value << filled;
        filled += count;
        while (filled >= 8) {
            out.push_back(char(acc & 0xFF));
            acc >>= 8;
            filled -= 8;
        }
    }
    // A Huffman code goes highest bit first.
    void PutCode(uint32_t code, int length) {
        uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Put(reversed, length);
    }
    std::string Finish() {
        // The last partial byte is padded with zero bits. The buffer is moved out, so the writer
        // is finished after this call.
        if (filled > 0) out.push_back(char(acc & 0xFF));
        return std::move(out);
    }

private:
    std::string out;
    uint32_t acc = 0;
    int filled = 0;
};

// The fixed literal/length codes of block type 1.
void PutSymbol(BitWriter& w, int symbol) {
    // Symbol 65 becomes 0x30 + 65 = 0x71 in 8 bits; symbol 269 becomes 12 in 7 bits.
    if (symbol < 144)
        w.PutCode(uint32_t(0x30 + symbol), 8);
    else if (symbol < 256)
        w.PutCode(uint32_t(0x190 + symbol - 144), 9);
    else if (symbol < 280)
        w.PutCode(uint32_t(symbol - 256), 7);
    else
        w.PutCode(uint32_t(0xC0 + symbol - 280), 8);
}

// Needs length 3 to 258 and distance 1 to 32768; anything smaller would run the searches below the
// first entry. Length 20 finds base 19 at index 12, so symbol 269 and the value 1 in 2 extra bits;
// distance 100 finds base 97 at index 13, so code 13 and the value 3 in 5 bits.
void PutMatch(BitWriter& w, size_t length, size_t distance) {
    size_t i = LengthBase.size() - 1;
    while (LengthBase[i] > length) --i;
    PutSymbol(w, int(257 + i));
    w.Put(uint32_t(length - LengthBase[i]), LengthExtra[i]);
    size_t d = DistanceBase.size() - 1;
    while (DistanceBase[d] > distance) --d;
    w.PutCode(uint32_t(d), 5);
    w.Put(uint32_t(distance - DistanceBase[d]), DistanceExtra[d]);
}

class BitReader {
public:
    explicit BitReader(std::string_view in) : in(in) {}
    uint32_t Bits(int count) {
        // Bytes are loaded only when needed, so fewer than 8 bits are left over after a read. That
        // is why ToByte can drop them without losing a whole byte. A count of 0 reads nothing and
        // gives 0.
        while (filled < count) {
            if (pos >= in.size()) {
                bad = true;
                return 0;
            }
            acc |= uint32_t(uint8_t(in[pos++])) << filled;
            filled += 8;
        }
        const uint32_t value = acc & ((1u << count) - 1);
        acc >>= count;
        filled -= count;
        return value;
    }
    // A stored block starts at the next whole byte.
    void ToByte() { acc = 0, filled = 0; }
    // Bypasses the bit accumulator, so ToByte must come first.
    bool Byte(uint8_t& b) {
        if (pos >= in.size()) return bad = true, false;
        b = uint8_t(in[pos++]);
        return true;
    }
    bool AtEnd() const { return pos == in.size(); }
    bool bad = false;

private:
    std::string_view in;
    size_t pos = 0;
    uint32_t acc = 0;
    int filled = 0;
};

// A canonical Huffman code by the number of codes of each length and the symbols in order.
struct Huffman {
    std::array<uint16_t, 16> count{};
    std::array<uint16_t, 288> symbol{};
};

// 0 for a complete code, above 0 for an incomplete one, below 0 for too many codes.
int Build(Huffman& h, const uint8_t* lengths, int n) {
    h.count.fill(0);
    for (int s = 0; s < n; ++s) ++h.count[lengths[s]];
    // No codes at all counts as complete; Decode then finds no match for any input and returns -1.
    if (h.count[0] == n) return 0;
    int left = 1;
    for (int length = 1; length < 16; ++length) {
        // left is the number of codes still free at this length. Lengths 1, 2, 2 give 1, then 0:
        // complete.
        left = left * 2 - h.count[length];
        if (left < 0) return left;
    }
    std::array<uint16_t, 16> offsets{};
    for (int length = 1; length < 15; ++length) offsets[length + 1] = uint16_t(offsets[length] + h.count[length]);
    // Going through the symbols in ascending order keeps those of equal length sorted, which the
    // canonical numbering relies on.
    for (int s = 0; s < n; ++s)
        if (lengths[s] != 0) h.symbol[offsets[lengths[s]]++] = uint16_t(s);
    return left;
}

// first is the lowest code of the current length and index the place of its symbol in the table.
// With lengths 1, 2, 2 the bits 1, 1 miss at length 1, where first becomes 2 and index 1; at
// length 2 the code 3 gives symbol[1 + 3 - 2], the third symbol. Returns -1 when the input ends or
// no code matches.
int Decode(BitReader& r, const Huffman& h) {
    int code = 0, first = 0, index = 0;
    for (int length = 1; length < 16; ++length) {
        code |= int(r.Bits(1));
        if (r.bad) return -1;
        const int count = h.count[length];
        if (code - count < first) return h.symbol[size_t(index + code - first)];
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return -1;
}

bool Codes(BitReader& r, std::string& out, const Huffman& lengths, const Huffman& distances, size_t most) {
    for (;;) {
        int symbol = Decode(r, lengths);
        if (symbol < 0) return false;
        if (symbol < 256) {
            if (out.size() >= most) return false;
            out.push_back(char(symbol));
            continue;
        }
        if (symbol == 256) return true;
        symbol -= 257;
        // The fixed table also holds symbols 286 and 287, which have no length entry.
        if (symbol >= int(LengthBase.size())) return false;
        const size_t length = LengthBase[size_t(symbol)] + r.Bits(LengthExtra[size_t(symbol)]);
        const int d = Decode(r, distances);
        if (d < 0 || d >= int(DistanceBase.size())) return false;
        const size_t distance = DistanceBase[size_t(d)] + r.Bits(DistanceExtra[size_t(d)]);
        if (r.bad || distance > out.size() || out.size() + length > most) return false;
        // Byte by byte, because a match may overlap its own output: distance 1 and length 5 repeat
        // the last byte five times.
        for (size_t k = 0; k < length; ++k) out.push_back(out[out.size() - distance]);
    }
}

bool Stored(BitReader& r, std::string& out, size_t most) {
    r.ToByte();
    uint8_t b[4];
    for (uint8_t& x : b)
        if (!r.Byte(x)) return false;
    const unsigned length = b[0] | unsigned(b[1]) << 8;
    // The length is followed by its complement: 5 must come with 0xFFFA.
    if ((b[2] | unsigned(b[3]) << 8) != (~length & 0xFFFFu) || out.size() + length > most) return false;
    for (unsigned i = 0; i < length; ++i) {
        uint8_t x;
        if (!r.Byte(x)) return false;
        out.push_back(char(x));
    }
    return true;
}

bool Fixed(BitReader& r, std::string& out, size_t most) {
    static const auto codes = [] {
        std::array<uint8_t, 288 + 30> lengths{};
        for (size_t s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        for (size_t s = 288; s < lengths.size(); ++s) lengths[s] = 5;
        std::pair<Huffman, Huffman> both;
        Build(both.first, lengths.data(), 288);
        // Thirty codes of 5 bits leave two unused, so the result is above 0 and ignored here;
        // Decode returns -1 for those two.
        Build(both.second, lengths.data() + 288, 30);
        return both;
    }();
    return Codes(r, out, codes.first, codes.second, most);
}

bool Dynamic(BitReader& r, std::string& out, size_t most) {
    const int lengthCount = int(r.Bits(5)) + 257, distanceCount = int(r.Bits(5)) + 1, codeCount = int(r.Bits(4)) + 4;
    if (r.bad || lengthCount > 286 || distanceCount > 30) return false;
    static constexpr uint8_t Order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    std::array<uint8_t, 316> lengths{};
    for (int i = 0; i < codeCount; ++i) lengths[Order[i]] = uint8_t(r.Bits(3));
    Huffman lengthCodes, distanceCodes;
    if (r.bad || Build(lengthCodes, lengths.data(), 19) != 0) return false;
    int index = 0;
    // Literal/length and distance lengths form one sequence, so a run may cross from one into the
    // other. At least 258 entries are written, which replaces the code lengths put at the start of
    // the array above.
    while (index < lengthCount + distanceCount) {
        int symbol = Decode(r, lengthCodes);
        if (symbol < 0) return false;
        if (symbol < 16) {
            lengths[size_t(index++)] = uint8_t(symbol);
            continue;
        }
        uint8_t repeated = 0;
        int times = 0;
        if (symbol == 16) {
            if (index == 0) return false;
            repeated = lengths[size_t(index - 1)];
            times = 3 + int(r.Bits(2));
        } else if (symbol == 17) {
            times = 3 + int(r.Bits(3));
        } else {
            times = 11 + int(r.Bits(7));
        }
        if (r.bad || index + times > lengthCount + distanceCount) return false;
        while (times-- > 0) lengths[size_t(index++)] = repeated;
    }
    // Without a code for symbol 256 the block could never end.
    if (lengths[256] == 0) return false;
    const int a = Build(lengthCodes, lengths.data(), lengthCount);
    // An incomplete code is accepted only when it consists of a single code.
    if (a < 0 || (a > 0 && lengthCount - lengthCodes.count[0] != 1)) return false;
    const int b = Build(distanceCodes, lengths.data() + lengthCount, distanceCount);
    if (b < 0 || (b > 0 && distanceCount - distanceCodes.count[0] != 1)) return false;
    return Codes(r, out, lengthCodes, distanceCodes, most);
}

}  // namespace

std::string RawDeflate(std::string_view bytes) {
    BitWriter w;
    w.Put(1, 1);  // the last block
    w.Put(1, 2);  // fixed codes
    const size_t n = bytes.size();
    // head holds the newest position for each hash and previous links it to the older ones; -1
    // ends a chain.
    std::vector<int32_t> head(1 << 15, -1), previous(n, -1);
    auto hash = [&](size_t p) {
        return (uint32_t(uint8_t(bytes[p])) << 10 ^ uint32_t(uint8_t(bytes[p + 1])) << 5 ^ uint8_t(bytes[p + 2])) &
               0x7FFFu;
    };
    auto insert = [&](size_t p) {
        // The hash needs three bytes, so the last two positions are never entered.
        if (p + 2 >= n) return;
        const uint32_t h = hash(p);
        previous[p] = head[h];
        head[h] = int32_t(p);
    };
    size_t i = 0;
    while (i < n) {
        size_t bestLength = 0, bestDistance = 0;
        if (i + 2 < n) {
            const size_t most = std::min(LongestMatch, n - i);
            int chain = 64;
            // Goes from the nearest candidate to farther ones, at most 64 of them. Different bytes
            // can share a hash, so each candidate is compared in full.
            for (int32_t c = head[hash(i)]; c >= 0 && i - size_t(c) <= Window && chain-- > 0; c = previous[size_t(c)]) {
                size_t length = 0;
                while (length < most && bytes[size_t(c) + length] == bytes[i + length]) ++length;
                // Strictly longer, so among equal lengths the nearest match wins, which never
                // needs more distance bits.
                if (length > bestLength) {
                    bestLength = length, bestDistance = i - size_t(c);
                    if (length == most) break;
                }
            }
        }
        if (bestLength >= 3) {
            PutMatch(w, bestLength, bestDistance);
            // Positions inside the match are entered too, so later matches can start there.
            for (size_t k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            PutSymbol(w, uint8_t(bytes[i]));
            insert(i);
            ++i;
        }
    }
    PutSymbol(w, 256);
    return w.Finish();
}

std::optional<std::string> RawInflate(std::string_view stream, size_t mostBytes) {
    BitReader r(stream);
    std::string out;
    for (bool last = false; !last;) {
        last = r.Bits(1) != 0;
        const uint32_t type = r.Bits(2);
        if (r.bad) return std::nullopt;
        const bool done = type == 0   ? Stored(r, out, mostBytes)
                          : type == 1 ? Fixed(r, out, mostBytes)
                          : type == 2 ? Dynamic(r, out, mostBytes)
                                      : false;
        if (!done || r.bad) return std::nullopt;
    }
    // Whole bytes after the last block make the stream invalid; leftover bits in its final byte
    // are ignored.
    if (!r.AtEnd()) return std::nullopt;
    return out;
}

uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= uint8_t(c);
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch. Empty input gives 0.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
