// A link to a moment of a run: the program, its non-zero data words, the layout, the
// selected instruction row and the step count, compressed into the link's fragment, so a
// teacher's link opens the page exactly there without any server. The page's Copy link
// and `corvane-run --link` make the same link for the same moment.
//
// The fragment is "#moment=" and the base64url (no padding) of one version byte (1), the
// raw deflate of the moment's text and the CRC-32 of that text (4 bytes, big-endian). The
// text is lines "layout K" (0 single-cycle to 3 hazard detection), "steps N", "row ADDRESS", "data INDEX VALUE" for
// each non-zero word, then "program" and the program's bytes to the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Types.h"

class Simulator;

struct Moment {
    std::string program;                             // the program's text, any bytes
    std::vector<std::pair<uint16_t, int32_t>> data;  // the non-zero initial data words by index
    LayoutKind layout = LayoutKind::Simple;
    uint64_t steps = 0;
    uint64_t row = 0;  // the selected instruction row's address
};

// The longest link accepted or made, in characters, and the most steps a link may ask for.
inline constexpr size_t LongestMomentLink = 65536;
inline constexpr uint64_t MostMomentSteps = 100000;
inline constexpr std::string_view MomentMark = "#moment=";

// The simulator's program as assembled (its lines' text), its initial data, layout and
// steps since the reset, with the selected row.
Moment MomentOf(const Simulator& sim, uint64_t selectedAddress);

// base (without a fragment) and the moment's fragment; none when the link would be longer
// than LongestMomentLink.
std::optional<std::string> MomentLink(const Moment& moment, std::string_view base);

struct MomentRead {
    std::optional<Moment> moment;
    std::string problem;  // why there is none, in a sentence: "This link is damaged ..."
};
// The moment in a link or its fragment (everything from "#moment=" on is read).
MomentRead ReadMoment(std::string_view link);

// What the page says when a link cannot be made.
inline constexpr const char* MomentTooLong =
    "This program is too long to put in a link (a link holds at most 65536 characters).";
