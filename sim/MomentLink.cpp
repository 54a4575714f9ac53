/*
 * Packs a moment of a run into URL text and reads it back, checking each part before use. MomentOf
 * gathers the parts from a simulator, MomentLink writes them as text lines, deflates, adds a
 * checksum and encodes, and ReadMoment undoes those steps in reverse. Writer and reader share the
 * version byte, the alphabet, the size limits and the rule that data indexes rise, so a change on
 * one side needs its match on the other.
 */
#include "sim/MomentLink.h"

#include <algorithm>
#include <charconv>

#include "asm/Scanner.h"
#include "asm/Sizes.h"
#include "sim/Deflate.h"
#include "sim/Simulator.h"

namespace {

// ReadMoment refuses a payload whose first byte differs, so a new value here turns away links made
// before.
constexpr char Version = 1;
// The instruction list's rows, any of which may be the selected one.
constexpr uint64_t ListedInstructionRows = 512;
constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr const char* Damaged = "This link is damaged, so the page opens empty: ";

// Three bytes become four characters, and a short last group gives two or three with its missing
// bits as zeros: the single byte 1 becomes "AQ". The uint8_t casts stop a negative char from
// filling the higher bits with ones.
std::string Base64Url(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t chunk = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) chunk |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) chunk |= uint8_t(bytes[i + 2]);
        const size_t chars = std::min<size_t>(4, bytes.size() - i + 1);
        for (size_t k = 0; k < chars; ++k) out.push_back(Alphabet[(chunk >> (18 - 6 * k)) & 63]);
    }
    return out;
}

std::optional<std::string> FromBase64Url(std::string_view text) {
    // One character over a multiple of four carries six bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const size_t v = Alphabet.find(c);
        if (v == std::string_view::npos) return std::nullopt;
        // Old bits may run off the top of acc, since fewer than eight unread ones are pending at a
        // time.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((acc >> bits) & 0xFF));
        }
    }
    // The bits left over must be the zeros Base64Url pads with.
    if ((acc & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

// Takes the whole text or fails: "12x" is refused, though into has then already become 12. A
// number outside the type's range fails too and leaves into as it was.
template <class Number>
bool ReadNumber(std::string_view text, Number& into) {
    if (text.empty() || (text[0] == '+')) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), into);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

Moment MomentOf(const Simulator& sim, uint64_t selectedAddress) {
    Moment moment;
    for (const auto& [address, line] : sim.program().Lines()) moment.program += line.text;
    for (uint64_t i = 0; i < DataWords; ++i)
        if (const int32_t word = int32_t(uint32_t(sim.InitialData(i))); word != 0)
            moment.data.emplace_back(uint16_t(i), word);
    moment.layout = sim.layout();
    moment.steps = sim.stepsSinceReset();
    moment.row = selectedAddress;
    return moment;
}

std::optional<std::string> MomentLink(const Moment& moment, std::string_view base) {
    std::string text = "layout " + std::to_string(int(moment.layout)) + "\nsteps " + std::to_string(moment.steps) +
                       "\nrow " + std::to_string(moment.row) + "\n";
    for (const auto& [index, word] : moment.data)
        text += "data " + std::to_string(index) + " " + std::to_string(word) + "\n";
    // The program goes last and unescaped, so its own lines may look like keys without being read
    // as such.
    text += "program\n";
    text += moment.program;
    // ReadMoment inflates to this same limit, so a longer text would make a link that cannot be
    // opened.
    if (text.size() > MaxSourceBytes + 64 * DataWords) return std::nullopt;
    std::string payload(1, Version);
    payload += RawDeflate(text);
    const uint32_t crc = Crc32(text);
    for (int shift = 24; shift >= 0; shift -= 8) payload.push_back(char((crc >> shift) & 0xFF));
    // The encoded length is known before encoding, rounded up: 7 bytes give 30 / 3 = 10
    // characters.
    const size_t base64 = (payload.size() * 4 + 2) / 3;
    if (base.size() + MomentMark.size() + base64 > LongestMomentLink) return std::nullopt;
    std::string link(base);
    link += MomentMark;
    link += Base64Url(payload);
    return link;
}

MomentRead ReadMoment(std::string_view link) {
    MomentRead read;
    const size_t at = link.find(MomentMark);
    if (at == std::string_view::npos) {
        read.problem = std::string(Damaged) + "it holds no moment of a program.";
        return read;
    }
    if (link.size() > LongestMomentLink) {
        read.problem = "This link is too long (more than 65536 characters), so the page opens empty.";
        return read;
    }
    const std::optional<std::string> payload = FromBase64Url(link.substr(at + MomentMark.size()));
    // Six bytes are the least: the version, one byte of deflate and four of checksum.
    if (!payload || payload->size() < 6 || (*payload)[0] != Version) {
        read.problem = std::string(Damaged) + "its characters are not those of a Corvane link.";
        return read;
    }
    // In a 20-byte payload the body is bytes 1 to 15 and the checksum bytes 16 to 19.
    const std::string_view body(payload->data() + 1, payload->size() - 5);
    const std::optional<std::string> text = RawInflate(body, MaxSourceBytes + 64 * DataWords);
    uint32_t crc = 0;
    for (size_t k = payload->size() - 4; k < payload->size(); ++k) crc = crc << 8 | uint8_t((*payload)[k]);
    if (!text || Crc32(*text) != crc) {
        read.problem = std::string(Damaged) + "part of it is missing or changed.";
        return read;
    }
    Moment moment;
    std::string_view rest = *text;
    bool program = false, layout = false, steps = false, row = false;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        const std::string_view value = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        int kind = 0;
        bool good = true;
        if (line == "program") {
            moment.program = std::string(rest);
            program = true;
            break;
        } else if (key == "layout") {
            // A repeated key fails here, as for steps and row. The cast below may store a bad
            // value, but the return after the checks discards the moment.
            good = !layout && ReadNumber(value, kind) && kind >= 0 && kind < LayoutCount;
            moment.layout = LayoutKind(kind);
            layout = true;
        } else if (key == "steps") {
            good = !steps && ReadNumber(value, moment.steps) && moment.steps <= MostMomentSteps;
            steps = true;
        } else if (key == "row") {
            good =
                !row && ReadNumber(value, moment.row) && moment.row % 4 == 0 && moment.row < 4 * ListedInstructionRows;
            row = true;
        } else if (key == "data") {
            // "data 3 -5" splits at the second space into index 3 and word -5. Zero words and
            // repeated or falling indexes are refused.
            const size_t gap = value.find(' ');
            uint16_t index = 0;
            int32_t word = 0;
            good = gap != std::string_view::npos && ReadNumber(value.substr(0, gap), index) && index < DataWords &&
                   ReadNumber(value.substr(gap + 1), word) && word != 0 &&
                   (moment.data.empty() || moment.data.back().first < index);
            moment.data.emplace_back(index, word);
        } else {
            good = false;
        }
        if (!good) {
            read.problem = std::string(Damaged) + "it asks for something Corvane cannot show.";
            return read;
        }
    }
    // Data lines may be absent, since zero words are left out. The other keys are required, in any
    // order as long as program is last.
    if (!program || !layout || !steps || !row) {
        read.problem = std::string(Damaged) + "part of it is missing.";
        return read;
    }
    read.moment = std::move(moment);
    return read;
}
