/*
 * Checks the registers, data and cycles a program ends with against an expectation.
 * ReadGradeOptions turns the command line into options, and BuildExpectation merges the
 * expectation file, the command line's overrides and a solution's final state into one
 * Expectation. RunGrading then applies it to a single program or hands it to the folder grader.
 * Failures travel as message text, where an empty string means success, and RunGrading prints
 * them. BuildExpectation relies on ReadGradeOptions having made sure that exactly one of
 * expectation file and solution is given.
 */
#include "cli/Expect.h"

#include <iostream>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/Grade.h"
#include "cli/Input.h"
#include "cli/JsonReader.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "settings/ReadFile.h"
#include "sim/Simulator.h"

namespace {

// An expectation names at most 32 registers and 512 words; far more than that is a mistake.
constexpr FileLimit ExpectationFileLimit{size_t(64) << 10, "an expectation"};

// The range takes in both readings of a 32-bit word, signed from -2147483648 and unsigned up to
// 4294967295.
constexpr int64_t LowestWord = -2147483648LL;
constexpr int64_t HighestWord = 4294967295LL;

// Matches the name alone or followed by "=". Looking at the next character keeps --expect from
// matching --expect-from, and the size test before it keeps the index within arg.
bool isOption(std::string_view arg, std::string_view name) {
    return arg.substr(0, name.size()) == name && (arg.size() == name.size() || arg[name.size()] == '=');
}

std::string lineOf(const JsonValue& value) { return "line " + std::to_string(value.line) + ": "; }

// "2" or "$2" as a register number, "8" as a data word.
std::optional<uint64_t> indexName(std::string_view name, bool dollar, uint64_t count) {
    // At most one dollar sign is dropped, and only for registers; data words are named by the bare
    // number.
    if (dollar && !name.empty() && name[0] == '$') name.remove_prefix(1);
    const auto n = ParseCount(std::string(name));
    if (!n || *n >= count) return std::nullopt;
    return n;
}

// The registers or data object: each name one of count indices, each value a 32-bit word.
template <size_t N>
bool readWords(const JsonValue& object, const char* key, bool registers, std::array<std::optional<uint32_t>, N>& into,
               std::string& problem) {
    if (object.kind != JsonValue::Kind::Object) {
        problem = lineOf(object) + "\"" + key + "\" needs an object, not " + JsonKindName(object.kind);
        return false;
    }
    for (size_t i = 0; i < object.items.size(); ++i) {
        const std::string& name = object.names[i];
        const JsonValue& value = object.items[i];
        // N is both the number of slots and the bound on the index, so into[*index] below stays
        // inside the array.
        const auto index = indexName(name, registers, N);
        if (!index) {
            problem = lineOf(value) + "\"" + key + "\" names " +
                      (registers ? "registers 0 to 31" : "data words 0 to 511") + ", not '" + name + "'";
            return false;
        }
        std::string what = registers ? "$" : "data[";
        what += std::to_string(*index);
        if (!registers) what += ']';
        // Repeats are found by slot and not by name, because "2" and "$2" are different JSON names
        // for the same register. This needs the slots to be empty at the start.
        if (into[*index]) {
            problem = lineOf(value) + what + " is given twice";
            return false;
        }
        const auto word = JsonWholeNumber(value, LowestWord, HighestWord);
        if (!word) {
            problem = lineOf(value) + what + " needs a whole number from -2147483648 to 4294967295";
            return false;
        }
        // The conversion wraps modulo 2^32, so -1 and 4294967295 both store 0xFFFFFFFF and expect
        // the same word.
        into[*index] = uint32_t(*word);
    }
    return true;
}

// On failure into keeps its old value and problem says why. highest must fit a signed 64-bit
// number, as the range check works in int64_t.
bool readCount(const JsonValue& value, const char* key, uint64_t highest, uint64_t& into, std::string& problem) {
    const auto n = JsonWholeNumber(value, 0, int64_t(highest));
    if (!n) {
        problem = lineOf(value) + "\"" + key + "\" needs a whole number from 0 to " + std::to_string(highest);
        return false;
    }
    into = uint64_t(*n);
    return true;
}

// The rule writes through references, so its targets must outlive it. Empty values are refused,
// which lets later code read an empty path as an option that was not given.
OptionRule valueRule(const char* name, std::string& into, bool* given = nullptr) {
    return {name, true, [name, &into, given](const std::string* v) -> std::string {
                if (!v || v->empty()) return std::string(name) + " needs a value";
                into = *v;
                if (given) *given = true;
                return "";
            }};
}

// An optional target keeps "not given" apart from 0, so that a limit of 0 on the command line
// still overrides the file's.
OptionRule countRule(const char* name, uint64_t highest, std::optional<uint64_t>& into) {
    return {name, true, [name, highest, &into](const std::string* v) -> std::string {
                const auto n = v ? ParseCount(*v) : std::nullopt;
                if (!n || *n > highest)
                    return std::string(name) + " needs a whole number from 0 to " + std::to_string(highest) +
                           (v ? ", not '" + *v + "'" : "");
                into = *n;
                return "";
            }};
}

// --compare's list: register numbers ("2" or "$2"), "registers" for all of them, "data".
std::string readCompare(const std::string& list, uint32_t& registers, bool& data) {
    // Bit r of the mask stands for register r: "2,$3,data" sets bits 2 and 3, a mask of 12, and
    // data. Items add up, so naming a register twice or next to "registers" changes nothing.
    registers = 0;
    data = false;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item == "registers")
            registers = ~uint32_t(0);
        else if (item == "data")
            data = true;
        else if (const auto r = indexName(item, true, 32))
            registers |= uint32_t(1) << *r;
        else
            return "--compare takes register numbers, registers and data, separated by commas, not '" + item + "'";
        // No comma after this item means that it was the last one.
        if (comma == std::string::npos) return "";
        start = comma + 1;
    }
}

}  // namespace

// Looks only for the option names and checks nothing else: --expect without a value already
// counts, and ReadGradeOptions then reports what is wrong.
bool IsGradingCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (isOption(argv[i], "--expect") || isOption(argv[i], "--expect-from") || isOption(argv[i], "--grade"))
            return true;
    return false;
}

// Returns an error message, or an empty string when the options are good. The rules check each
// option by itself; the tests after them check which options go together.
std::string ReadGradeOptions(int argc, char** argv, GradeOptions& options) {
    // Made once out here because the --layout rule below wraps it to note that a layout was given.
    // BuildExpectation needs that to tell a chosen layout from the default value.
    const OptionRule layout = LayoutRule(options.layoutValue);
    std::string folder;
    const std::vector<OptionRule> rules{
        valueRule("--expect", options.expectPath),
        valueRule("--expect-from", options.solutionPath),
        valueRule("--compare", options.compare, &options.compareGiven),
        {"--layout", true,
         [&](const std::string* v) {
             std::string complaint = layout.take(v);
             // Set only when the value was accepted, so a refused layout does not count as given.
             options.layoutGiven |= complaint.empty();
             return complaint;
         }},
        countRule("--max-steps", MaxSteps, options.maxSteps),
        countRule("--max-cycles", MaxSteps, options.maxCycles),
        valueRule("--grade", folder),
        FlagRule("--csv", options.csv),
        FlagRule("--json", options.json),
    };
    // Whether a FILE is required depends on --grade, which may stand anywhere, so it is looked for
    // before the rules read the line.
    bool grading = false;
    for (int i = 1; i < argc; ++i) grading |= isOption(argv[i], "--grade");
    if (grading) {
        // A folder instead of FILE: read with a stand-in FILE, so that a FILE given is one too many.
        std::vector<char*> args(argv, argv + argc);
        // args holds a pointer into this string, so it must live until the reading is done.
        std::string standIn = "FOLDER";
        args.push_back(standIn.data());
        // A failure has two possible causes, and reading the real line again tells them apart.
        // With "--grade DIR x.def" the real line is good by itself, so the extra FILE was the
        // trouble; otherwise the second reading gives the message to show.
        if (!ReadCommandLine(argc + 1, args.data(), rules, false, options.file).empty()) {
            const std::string problem = ReadCommandLine(argc, argv, rules, false, options.file);
            return problem.empty() ? "--grade DIR grades a folder and takes no FILE" : problem;
        }
        // Removes the "FOLDER" that the reading above stored as the file name.
        options.file.clear();
        options.folder = folder;
    } else if (std::string problem = ReadCommandLine(argc, argv, rules, true, options.file); !problem.empty()) {
        return problem;
    }
    // The two are equal here when both are missing or both are given; just one of them passes.
    if (options.expectPath.empty() == options.solutionPath.empty())
        return options.expectPath.empty() ? "--expect EXPECT.json or --expect-from SOLUTION.def is needed"
                                          : "--expect and --expect-from exclude each other";
    if (options.compareGiven && options.solutionPath.empty()) return "--compare goes with --expect-from";
    if (options.csv && options.json) return "--csv and --json exclude each other";
    if ((options.csv || options.json) && !options.folder) return "--csv and --json go with --grade";
    return "";
}

// expected should come in freshly made: slots already filled would be reported as given twice. On
// false it may be partly filled and must not be used. Most messages start with the line number,
// and the caller puts the file's name in front.
bool ParseExpectation(const std::string& text, Expectation& expected, std::string& problem) {
    JsonValue root;
    if (!ReadJson(text, root, problem)) return false;
    if (root.kind != JsonValue::Kind::Object) {
        problem = lineOf(root) + "the expectation needs to be an object, not " + JsonKindName(root.kind);
        return false;
    }
    // The position in this list is the case number in the switch below, with max_steps taking the
    // default branch, so a key added or moved here must be matched there.
    static constexpr const char* Keys[] = {"registers", "data", "max_cycles", "layout", "max_steps"};
    bool seen[std::size(Keys)] = {};
    for (size_t i = 0; i < root.items.size(); ++i) {
        const std::string& name = root.names[i];
        const JsonValue& value = root.items[i];
        size_t key = 0;
        while (key < std::size(Keys) && name != Keys[key]) ++key;
        // The search ran through the whole list without a match.
        if (key == std::size(Keys)) {
            problem = lineOf(value) + "unknown key '" + name + "' (registers, data, max_cycles, layout or max_steps)";
            return false;
        }
        if (seen[key]) {
            problem = lineOf(value) + "\"" + name + "\" is given twice";
            return false;
        }
        seen[key] = true;
        bool good = true;
        uint64_t count = 0;
        switch (key) {
        case 0: good = readWords(value, Keys[key], true, expected.registers, problem); break;
        case 1: good = readWords(value, Keys[key], false, expected.data, problem); break;
        case 2:
            good = readCount(value, Keys[key], MaxSteps, count, problem);
            expected.maxCycles = count;
            break;
        case 3:
            if (value.kind != JsonValue::Kind::String) {
                problem = lineOf(value) + "\"layout\" needs a string, not " + JsonKindName(value.kind);
                return false;
            }
            // The command line's own rule reads the value, so both places accept the same names
            // and complain in the same words.
            if (std::string complaint = LayoutRule(expected.layout).take(&value.text); !complaint.empty()) {
                problem = lineOf(value) + complaint;
                return false;
            }
            break;
        default:
            good = readCount(value, Keys[key], MaxSteps, count, problem);
            expected.maxSteps = count;
            break;
        }
        if (!good) return false;
    }
    return true;
}

// The order decides which source wins: defaults first, then the file, then the command line. The
// solution runs last because it uses the layout and step limit that come out of them.
bool BuildExpectation(const GradeOptions& options, Expectation& expected, std::string& problem) {
    expected = Expectation();
    if (!options.expectPath.empty()) {
        std::string text, reason;
        if (ReadRegularFile(options.expectPath, ExpectationFileLimit, text, reason) != FileRead::Done) {
            problem = "cannot read '" + options.expectPath + "': " + reason;
            return false;
        }
        if (!ParseExpectation(text, expected, problem)) {
            problem = "'" + options.expectPath + "' " + problem;
            return false;
        }
    }
    if (options.layoutGiven) expected.layout = options.layoutValue;
    if (options.maxSteps) expected.maxSteps = *options.maxSteps;
    if (options.maxCycles) expected.maxCycles = *options.maxCycles;
    if (options.solutionPath.empty()) return true;

    // Without --compare, all 32 registers and the data are taken from the solution.
    uint32_t registers = ~uint32_t(0);
    bool data = true;
    if (options.compareGiven) {
        // The list is checked before the solution is read and run, so a mistake in it shows at
        // once.
        if (problem = readCompare(options.compare, registers, data); !problem.empty()) return false;
    }
    std::string text;
    if (!ReadSourceInput(options.solutionPath, text, problem)) return false;
    ViewState view;
    Simulator sim(view);
    // The solution gets only the layout and step limit, with no values to match, so a pass means
    // that it assembled and finished. The cycle limit is left out: it binds the programs being
    // graded, not the solution.
    Expectation finish;
    finish.layout = expected.layout;
    finish.maxSteps = expected.maxSteps;
    const Grade solution = GradeProgram(sim, std::move(text), finish);
    const std::string name = "the solution " + InputName(options.solutionPath);
    // Both failure branches read the first problem, so a verdict other than Pass has to come with
    // at least one.
    if (solution.verdict == Verdict::AssemblyErrors) {
        problem = name + " has assembly errors: " + solution.problems.front();
        return false;
    }
    if (solution.verdict != Verdict::Pass) {
        problem = name + " " + solution.problems.front();
        return false;
    }
    // Reads the end state that GradeProgram left in sim, so nothing may reset or step sim in
    // between.
    ExpectFinalState(sim, registers, data, expected);
    return true;
}

int RunGrading(int argc, char** argv, Output& out) {
    GradeOptions options;
    Expectation expected;
    std::string problem = ReadGradeOptions(argc, argv, options);
    // The returned bool can be ignored because each failing path of BuildExpectation also fills
    // problem, which is tested next. A new failing path must do the same, or grading would go on
    // with an incomplete expectation.
    if (problem.empty()) BuildExpectation(options, expected, problem);
    if (!problem.empty()) {
        std::cerr << "corvane-run: " << problem << "\n";
        return 1;
    }
    // The expectation is built once, before the folder is read, so every file in it is held to the
    // same one.
    if (options.folder)
        return RunGradeFolder(*options.folder, expected,
                              options.csv    ? GradeFormat::Csv
                              : options.json ? GradeFormat::Json
                                             : GradeFormat::Table,
                              out);

    ViewState view;
    Simulator sim(view);
    // A program that cannot be loaded ends the run with the loader's own exit status, before any
    // grading.
    if (const int status = LoadProgramToRun(sim, options.file, expected.layout); status != 0) return status;
    const Grade grade = GradeLoaded(sim, expected);
    for (const std::string& line : grade.problems) {
        // A failed write only ends the listing; the flush below decides whether the output failed,
        // and that status then replaces the verdict's.
        if (!out.Write(line) || !out.Write("\n")) break;
    }
    if (!out.Flush()) return ReportOutputFailure(out);
    // Every verdict but Pass gives 3, so a program that hit the step limit exits like one with
    // wrong values.
    return grade.verdict == Verdict::Pass ? 0 : 3;
}

// The JSON keys, the default of 100000 steps and the exit statuses are plain text here, so a
// change to any of them in the code has to be repeated by hand.
const char* GradingUsage() {
    return "  corvane-run --expect EXPECT.json | --expect-from SOLUTION.def [--compare LIST]\n"
           "              [--layout L] [--max-steps N] [--max-cycles N] FILE\n"
           "      Run FILE until its last instruction has left the datapath (or N steps, 100000\n"
           "      unless given) and compare the registers, data and cycles it ends with with\n"
           "      EXPECT.json ({\"registers\": {\"2\": 10}, \"data\": {\"8\": 5}, \"max_cycles\": 12,\n"
           "      \"layout\": \"forwarding\", \"max_steps\": 100000}, every key optional) or with what\n"
           "      SOLUTION.def ends with (LIST: register numbers, registers and data, such as\n"
           "      2,3,data). The command line's --layout, --max-steps and --max-cycles win.\n"
           "      Exit status: 0 when everything is as expected; 3 with one line per difference\n"
           "      (\"$2 is 7, expected 10\") or for a program that did not finish; 2 for assembly\n"
           "      errors; 1 for a bad command line, expectation or solution.\n"
           "  corvane-run --grade DIR (--expect EXPECT.json | --expect-from SOLUTION.def) [--compare LIST]\n"
           "              [--layout L] [--max-steps N] [--max-cycles N] [--csv | --json]\n"
           "      Grade every .def file under DIR in parallel, each in a process of its own: one\n"
           "      row per file (file, verdict: pass, wrong, assembly errors, step limit or\n"
           "      unreadable; cycles, instructions completed, CPI, the first difference), as a\n"
           "      table, CSV or JSON, sorted by file. A progress line goes to a terminal's\n"
           "      standard error. Exit status: 0 when every file passes; 3 when any does not;\n"
           "      1 when DIR cannot be read.\n";
}
