// Where the core's diagnostic lines go ("File Error", "Invalid Input: ComponentID: 7"). The owner of
// a simulator chooses: the window prints them on standard output, the runner on standard error, a
// web page wherever it likes. Nothing in the core prints by itself.
#pragma once

#include <functional>
#include <string_view>

// Called with one line, without its line break. An empty sink drops the lines.
using DiagnosticSink = std::function<void(std::string_view line)>;
