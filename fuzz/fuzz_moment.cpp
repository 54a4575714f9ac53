// libFuzzer entry: any bytes as a link's moment and as a raw deflate stream. A damaged link is
// refused with a reason, never a crash; the inflater stays within its bound; what the deflater
// writes inflates back to the bytes it was given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/Deflate.h"
#include "sim/MomentLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const MomentRead read = ReadMoment(std::string("http://x/") + std::string(MomentMark) + std::string(input));
    if (!read.moment && read.problem.empty()) __builtin_trap();

    constexpr size_t Bound = 1 << 16;
    const auto inflated = RawInflate(input, Bound);
    if (inflated && inflated->size() > Bound) __builtin_trap();

    const auto again = RawInflate(RawDeflate(input), size);
    if (!again || *again != input) __builtin_trap();
    return 0;
}
