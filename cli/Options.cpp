/*
 * Turns argv into calls on a table of rules, so that modes share one parser and differ in the
 * rules they pass. ReadCommandLine splits each word, finds its rule and hands over the value; the
 * rule checks it, stores it through a captured reference and answers with a complaint or an empty
 * string. The first complaint ends the reading, and values stored before it stay stored.
 */
#include "cli/Options.h"

namespace {

std::optional<LayoutKind> ParseLayout(const std::string& text) {
    if (text == "simple") return LayoutKind::Simple;
    if (text == "pipelined") return LayoutKind::Pipelined;
    if (text == "forwarding") return LayoutKind::Forwarding;
    if (text == "hazard") return LayoutKind::Hazard;
    return std::nullopt;
}

}  // namespace

std::string ReadCommandLine(int argc, char** argv, const std::vector<OptionRule>& rules, bool dashIsFile,
                            std::string& file) {
    bool haveFile = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        // Splitting is for words that start with "--", at their first '=': "--steps=5" becomes
        // "--steps" and "5", while a file called "a=b" stays whole.
        const size_t eq = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            inlineValue = true;
        }
        const OptionRule* rule = nullptr;
        // A flag written with a value, such as --json=1, matches no rule here and ends as an
        // unknown option.
        for (const OptionRule& r : rules)
            if (arg == r.name && (r.takesValue || !inlineValue)) rule = &r;
        if (rule) {
            // The next word is taken as the value whatever it looks like, which lets "--png -"
            // work. "--steps=" hands over an empty value, not null.
            const bool given = inlineValue || (rule->takesValue && i + 1 < argc);
            if (given && !inlineValue) value = argv[++i];
            const std::string complaint = rule->take(given ? &value : nullptr);
            if (!complaint.empty()) return complaint;
        } else if ((dashIsFile && (arg == "-" || arg.empty())) || (!arg.empty() && arg[0] != '-')) {
            if (haveFile) return "only one FILE may be given";
            file = arg;
            haveFile = true;
        } else {
            return "unknown option '" + std::string(argv[i]) + "'";
        }
    }
    return haveFile ? "" : "no FILE given";
}

OptionRule FlagRule(const char* name, bool& into) {
    // The bool is captured by reference and must outlive the rule.
    return {name, false, [&into](const std::string*) {
                into = true;
                return std::string();
            }};
}

OptionRule ModeRule(const char* name) {
    return {name, false, [](const std::string*) { return std::string(); }};
}

OptionRule LayoutRule(LayoutKind& layout) {
    return {"--layout", true, [&layout](const std::string* v) -> std::string {
                if (!v) return "--layout needs a value";
                const auto kind = ParseLayout(*v);
                if (!kind) return "unknown layout '" + *v + "' (simple, pipelined, forwarding or hazard)";
                layout = *kind;
                return "";
            }};
}

OptionRule StepsRule(uint64_t& steps) {
    return {"--steps", true, [&steps](const std::string* v) -> std::string {
                if (!v) return "--steps needs a value";
                const auto n = ParseCount(*v);
                if (!n || *n > MaxSteps)
                    return "--steps needs a whole number from 0 to " + std::to_string(MaxSteps) + ", not '" + *v + "'";
                steps = *n;
                return "";
            }};
}

const char* LayoutName(LayoutKind kind) {
    switch (kind) {
    case LayoutKind::Pipelined: return "pipelined";
    case LayoutKind::Forwarding: return "forwarding";
    case LayoutKind::Hazard: return "hazard";
    case LayoutKind::Simple: break;
    }
    return "simple";
}

std::optional<uint64_t> ParseCount(const std::string& text) {
    // Twelve digits stay far below the limit of 64 bits, so the sum below cannot overflow.
    if (text.empty() || text.size() > 12) return std::nullopt;
    uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + uint64_t(c - '0');
    }
    return n;
}
