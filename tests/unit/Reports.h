// The diagnostic lines a component or simulator reports, one "line\n" each, as the window prints them.
#pragma once

#include <string>
#include <string_view>

#include "model/Diagnostics.h"

namespace unittest {

struct Reports {
    Reports() = default;
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;

    std::string text;
    const DiagnosticSink sink = [this](std::string_view line) {
        text.append(line);
        text += '\n';
    };
};

}  // namespace unittest
