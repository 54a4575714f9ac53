// Runs corvane-run as its own process and keeps what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace unittest {

struct RunOutcome {
    int status = -1;  // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

struct RunSetup {
    std::optional<std::string> input{};     // standard input; /dev/null when absent
    std::string environment{};              // shell words placed before the program, e.g. "env -u DISPLAY"
    std::filesystem::path workingFolder{};  // the test process's own when empty
    std::string output{};                   // where standard output goes (e.g. /dev/full); captured when empty
};

inline std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// What the runner printed, line by line.
inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// args go through the shell as they are, so the caller quotes what needs it.
inline RunOutcome RunCorvane(const std::string& args, const RunSetup& setup = {}) {
    // Captures live apart from the test's own folder so they never show up among its files.
    const TempFolder capture("corvane-capture");
    const std::filesystem::path out = capture.path() / "stdout", err = capture.path() / "stderr";
    std::string command;
    if (!setup.workingFolder.empty()) command += "cd " + ShellQuote(setup.workingFolder.string()) + " && ";
    if (!setup.environment.empty()) command += setup.environment + " ";
    command += ShellQuote(CORVANE_RUN_PATH) + " " + args;
    command += " < " + (setup.input ? ShellQuote(capture.Write("stdin", *setup.input).string()) : "/dev/null");
    command +=
        " > " + ShellQuote(setup.output.empty() ? out.string() : setup.output) + " 2> " + ShellQuote(err.string());
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, capture.Read(out), capture.Read(err)};
}

}  // namespace unittest
