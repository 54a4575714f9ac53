#include "cli/Run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "cli/Png.h"
#include "sim/DisplayOptions.h"
#include "sim/Drawing.h"
#include "sim/Simulator.h"

namespace {

constexpr const char* Usage =
    "usage: corvane-run [--layout simple|pipelined|forwarding] [--steps N] [--trace] [--wires] [--png FILE.png] FILE\n";

struct RunOptions {
    LayoutKind layout = LayoutKind::Simple;
    uint64_t steps = 0;
    bool trace = false;
    bool wires = false;
    std::string png;
    std::string file;
};

const char* layoutName(LayoutKind kind) {
    switch (kind) {
    case LayoutKind::Pipelined: return "pipelined";
    case LayoutKind::Forwarding: return "forwarding";
    case LayoutKind::Simple: break;
    }
    return "simple";
}

std::optional<LayoutKind> parseLayout(const std::string& text) {
    if (text == "simple") return LayoutKind::Simple;
    if (text == "pipelined") return LayoutKind::Pipelined;
    if (text == "forwarding") return LayoutKind::Forwarding;
    return std::nullopt;
}

std::optional<uint64_t> parseCount(const std::string& text) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + uint64_t(c - '0');
    }
    return n;
}

// Returns an error message, or an empty string when the options are good.
std::string parseOptions(int argc, char** argv, RunOptions& options) {
    bool haveFile = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        auto takeValue = [&](std::string& out) {
            if (inlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (arg == "--layout") {
            std::string v;
            if (!takeValue(v)) return "--layout needs a value";
            auto kind = parseLayout(v);
            if (!kind) return "unknown layout '" + v + "' (simple, pipelined or forwarding)";
            options.layout = *kind;
        } else if (arg == "--steps") {
            std::string v;
            if (!takeValue(v)) return "--steps needs a value";
            auto n = parseCount(v);
            if (!n) return "--steps needs a whole number from 0 to 999999999999, not '" + v + "'";
            options.steps = *n;
        } else if (arg == "--png") {
            if (!takeValue(options.png) || options.png.empty()) return "--png needs a FILE.png";
        } else if ((arg == "--trace" || arg == "--wires") && !inlineValue) {
            (arg == "--trace" ? options.trace : options.wires) = true;
        } else if (arg == "-" || arg.empty() || arg[0] != '-') {
            if (haveFile) return "only one FILE may be given";
            options.file = arg;
            haveFile = true;
        } else {
            return "unknown option '" + std::string(argv[i]) + "'";
        }
    }
    if (!haveFile) return "no FILE given";
    return "";
}

// Standard input goes to a temporary file so it is loaded exactly as a file is.
class StdinCopy {
public:
    ~StdinCopy() {
        if (!path.empty()) std::remove(path.c_str());
    }
    bool make() {
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/corvane-run-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) return false;
        path = pattern;
        std::ostringstream in;
        in << std::cin.rdbuf();
        const std::string text = in.str();
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n <= 0) {
                ::close(fd);
                return false;
            }
            done += size_t(n);
        }
        return ::close(fd) == 0;
    }
    std::string path;
};

bool readable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    return bool(in);
}

const char* mnemonicText(Mnemonic m) {
    static const char* const names[MnemonicCount] = {"",    "lw",  "sw",  "addi", "beq", "add",
                                                     "sub", "slt", "and", "or",   "nop"};
    const int k = int(m);
    return k >= 0 && k < MnemonicCount ? names[k] : "";
}

int32_t signed32(uint64_t v) { return int32_t(uint32_t(v)); }

void appendWires(std::string& out, const Simulator& sim) {
    const auto& registry = sim.components();
    const bool singleCycle = sim.layout() == LayoutKind::Simple;
    auto indexOf = [&](const Component* c) {
        for (size_t i = 0; i < registry.size(); ++i)
            if (registry[i].get() == c) return i;
        return registry.size();
    };
    out += ", \"wires\": [";
    bool first = true;
    for (size_t c = 0; c < registry.size(); ++c) {
        const Component& owner = *registry[c];
        for (int p = 0; p < owner.portCount(); ++p) {
            const Link* port = owner.port(p);
            if (!port || !port->isOutput) continue;
            for (const InputLink* target : static_cast<const OutputLink*>(port)->targets) {
                const WireColourChoice choice = wireColourKey(port, owner, sim.stageKinds(), singleCycle);
                const bool inactive = choice.key == ColourKey::InactiveLink;
                char fade[32];
                std::snprintf(fade, sizeof fade, "%.1f", inactive ? 1.0 : double(choice.fade));
                out += first ? "" : ", ";
                first = false;
                out += "{\"from\": [" + std::to_string(c) + ", " + std::to_string(p) + "], \"to\": [" +
                       std::to_string(indexOf(target->owner)) + ", " + std::to_string(target->index) +
                       "], \"colour\": \"" +
                       (inactive ? std::string("inactive")
                                 : "stage" + std::to_string(int(choice.key) - int(ColourKey::Stage1) + 1)) +
                       "\", \"fade\": " + fade + ", \"bold\": " +
                       (isBoldWire(*port, owner, *target->owner, singleCycle) ? "true" : "false") + "}";
            }
        }
    }
    out += "]";
}

std::string stateJson(const Simulator& sim, uint64_t steps, bool wires) {
    std::string out = "{\"layout\": \"";
    out += layoutName(sim.layout());
    out += "\", \"steps\": " + std::to_string(steps);
    out += ", \"pc\": " + std::to_string(sim.pc()->port(1)->value());
    out += ", \"stages\": [";
    for (int s = 0; s < 5; ++s) out += std::string(s ? ", " : "") + "\"" + mnemonicText(sim.stageKinds()[s]) + "\"";
    out += "], \"registers\": [";
    const Memory* registers = sim.MemoryAt(1);
    for (uint64_t r = 0; r < 32; ++r) out += (r ? ", " : "") + std::to_string(signed32(registers->Read(r)));
    out += "], \"data\": {";
    bool first = true;
    for (const auto& [address, value] : sim.MemoryAt(2)->NonZeroEntries()) {
        if (uint32_t(value) == 0) continue;
        out += (first ? "\"" : ", \"") + std::to_string(address) + "\": " + std::to_string(signed32(value));
        first = false;
    }
    out += "}";
    if (wires) appendWires(out, sim);
    out += "}\n";
    return out;
}

}  // namespace

int RunDatapath(int argc, char** argv) {
    RunOptions options;
    const std::string problem = parseOptions(argc, argv, options);
    if (!problem.empty()) {
        std::cerr << "corvane-run: " << problem << "\n" << Usage;
        return 1;
    }

    StdinCopy stdinCopy;
    std::string path = options.file;
    if (path == "-") {
        if (!stdinCopy.make()) {
            std::cerr << "corvane-run: cannot copy standard input to a temporary file\n";
            return 1;
        }
        path = stdinCopy.path;
    } else if (!readable(path)) {
        std::cerr << "corvane-run: cannot read '" << path << "'\n";
        return 1;
    }

    // Wires are reported as a plain pipelined drawing shows them.
    DisplayOptions::highlightSingleInstruction = false;
    DisplayOptions::boldDataLines = false;

    Simulator sim;
    sim.LoadDefinition(path);
    sim.AssembleProgram("");
    sim.SetLayout(options.layout);
    for (uint64_t i = 0; i < 512; ++i) sim.MemoryAt(2)->Write(i, uint32_t(sim.InitialData(i)));

    if (!sim.assembled()) {
        const int count = sim.program().ErrorCount();
        for (int n = 0; n < count; ++n) std::cerr << sim.ErrorMessage(n) << "\n";
        return 2;
    }

    std::string out;
    if (options.trace) std::cout << stateJson(sim, 0, options.wires);
    for (uint64_t step = 1; step <= options.steps; ++step) {
        sim.Step();
        if (options.trace) std::cout << stateJson(sim, step, options.wires);
    }
    if (!options.trace) std::cout << stateJson(sim, options.steps, options.wires);
    std::cout.flush();
    if (!options.png.empty() && WriteDatapathPng(sim, options.png) != 0) return 1;
    return std::cout ? 0 : 1;
}
