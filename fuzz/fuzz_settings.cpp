// Any bytes as a settings file: the store must come out whole and its written
// text must read back to itself.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "settings/Settings.h"

namespace {
constexpr const char* NoFile = "/tmp/corvane-fuzz-no-such-dir/corvane.conf";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Settings store(NoFile);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    store.Read(in);
    const std::string text = store.Text();
    if (std::count(text.begin(), text.end(), '\n') != setting::Last || text.back() != '\n') std::abort();

    Settings again(NoFile);
    std::istringstream written(text);
    again.Read(written);
    if (again.Text() != text) std::abort();
    return 0;
}
