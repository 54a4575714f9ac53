// corvane-run --expect, --expect-from and --grade, driven as a separate process. Every expected
// register, data word and cycle count is worked out here from what the programs mean.
#include <gtest/gtest.h>

#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RunCorvane.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using unittest::RunOutcome;
using unittest::ShellQuote;

namespace {

// data 0, 4 and 8 hold 5, 7 and 9; the exercise: their sum, 21, in $4 and at data 12.
const std::string Data = "Data:\n5, 0, 0, 0, 7, 0, 0, 0, 9\n";
// Six instructions with every load two or more before its use, so the forwarding layout
// delivers each value: 6 + 4 = 10 cycles there, 6 on the single-cycle one.
const std::string Right =
    "lw $1, 0($0)\nlw $2, 4($0)\nlw $3, 8($0)\nadd $4, $1, $2\nadd $4, $4, $3\nsw $4, 12($0)\n" + Data;
// The same with SUB for the second addition: 5 + 7 - 9 = 3, in $4 and at data 12.
const std::string WrongRegister =
    "lw $1, 0($0)\nlw $2, 4($0)\nlw $3, 8($0)\nadd $4, $1, $2\nsub $4, $4, $3\nsw $4, 12($0)\n" + Data;
// The right sum stored at data 16 instead: data 12 stays 0.
const std::string WrongData =
    "lw $1, 0($0)\nlw $2, 4($0)\nlw $3, 8($0)\nadd $4, $1, $2\nadd $4, $4, $3\nsw $4, 16($0)\n" + Data;
// Branches to itself for ever.
const std::string Endless = "addi $4, $0, 21\nbeq $0, $0, -1\nnop\n" + Data;
// "ad" is no instruction, and the third line lacks a register.
const std::string Broken = "lw $1, 0($0)\nad $4, $1, $2\nadd $4, $4\nsw $4, 12($0)\n" + Data;
// Right, with a NOP before each addition: 8 instructions, 8 + 4 = 12 cycles on forwarding.
const std::string Slow =
    "lw $1, 0($0)\nlw $2, 4($0)\nlw $3, 8($0)\nnop\nadd $4, $1, $2\nnop\nadd $4, $4, $3\nsw $4, 12($0)\n" + Data;

// The limit is exactly the 10 cycles that Right takes, so Right passes with nothing to spare, and
// Slow, at 12, has the right results and fails on its cycles alone. A change to either the
// programs or this limit shifts the verdicts of several tests below.
const std::string Expect = R"({"layout": "forwarding", "registers": {"4": 21}, "data": {"12": 21}, "max_cycles": 10})";

// GoogleTest builds a new fixture for each test, so each gets a temporary folder of its own. Files
// are written below that folder and the runner is started in it, which is why the tests can name
// files with short relative paths.
class CliGrade : public ::testing::Test {
protected:
    // args holds all arguments in one string, so the caller quotes whatever a shell would split or
    // expand.
    RunOutcome run(const std::string& args) { return unittest::RunCorvane(args, {.workingFolder = dir.path()}); }
    // The parent folders are made first, because names such as "class/deeper/still/b.def" lie
    // several levels down. For a plain name the parent is the temporary folder itself, which
    // exists already, and nothing is created.
    fs::path write(const fs::path& name, const std::string& text) {
        fs::create_directories((dir.path() / name).parent_path());
        return dir.Write(name, text);
    }
    unittest::TempFolder dir{"corvane-grade-test"};
};

}  // namespace

// A program that meets the expectation gives status 0 and no output. One that runs but differs
// gives status 3 and one line for each difference on standard output, while standard error stays
// empty in both cases.
TEST_F(CliGrade, OneSubmissionAgainstExpectations) {
    struct Case {
        const char* what;
        std::string program;  // empty: no such file
        std::string expect;
        int status;
        // The whole of standard output, line by line, so an extra line fails a case as surely as a
        // missing one.
        std::vector<std::string> out;
    };
    // An expectation without "layout" is graded on the single-cycle layout, where Right takes 6
    // cycles for its 6 instructions. In the last case the keys stand in descending order but the
    // differences come out ascending, $1 before $3 and data 0 before data 4; data 8 does hold 9
    // and so gives no line. Endless sets $4 to 21 before it loops, so the step limit is its one
    // difference.
    const Case cases[] = {
        {"right", Right, Expect, 0, {}},
        {"wrong register (and so the word stored)",
         WrongRegister,
         Expect,
         3,
         {"$4 is 3, expected 21", "data[12] is 3, expected 21"}},
        {"wrong data word", WrongData, Expect, 3, {"data[12] is 0, expected 21"}},
        {"endless loop stopped by the limit",
         Endless,
         R"({"max_steps": 500, "registers": {"4": 21}})",
         3,
         {"did not finish within 500 steps"}},
        {"too many cycles",
         Right,
         R"({"layout": "forwarding", "max_cycles": 9})",
         3,
         {"took 10 cycles, at most 9 expected"}},
        {"cycles on the single-cycle layout are instructions",
         Right,
         R"({"max_cycles": 5, "registers": {"4": 21}})",
         3,
         {"took 6 cycles, at most 5 expected"}},
        {"just in time", Slow, R"({"layout": "forwarding", "max_cycles": 12, "data": {"12": 21}})", 0, {}},
        // The hazard layout holds the ADD one cycle behind its load: 3 instructions, 3 + 4 + 1
        // cycles, and $4 = 5 + 5.
        {"a load-use stall costs a cycle",
         "lw $1, 0($0)\nadd $4, $1, $1\nsw $4, 12($0)\n" + Data,
         R"({"layout": "hazard", "max_cycles": 7, "registers": {"4": 10}, "data": {"12": 10}})",
         3,
         {"took 8 cycles, at most 7 expected"}},
        // -3 and 4294967293 are the same 32-bit word; $0 stays 0.
        {"negative words either way",
         "addi $5, $0, -3\naddi $6, $0, -3\n" + Data,
         R"({"registers": {"5": -3, "$6": 4294967293, "0": 0}})",
         0,
         {}},
        {"every difference, registers before data",
         WrongRegister,
         R"({"registers": {"3": 8, "1": 6}, "data": {"8": 9, "4": 6, "0": 4}})",
         3,
         {"$1 is 5, expected 6", "$3 is 9, expected 8", "data[0] is 5, expected 4", "data[4] is 7, expected 6"}},
    };
    // The cases take turns with the same two file names, so each pair has to be written before its
    // run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("EXPECT.json", c.expect);
        write("p.def", c.program);
        const RunOutcome r = run("--expect EXPECT.json p.def");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(unittest::LinesOf(r.out), c.out);
        EXPECT_EQ(r.err, "");
    }
}

// These outcomes are not differences, so they go to standard error with statuses of their own: 2
// for a program that does not assemble, 1 for one that cannot be read. Graded alone, a program has
// all its assembly errors listed; Broken gives two, one for its second line and one for its third.
TEST_F(CliGrade, ProgramsThatCannotBeGradedAlone) {
    write("EXPECT.json", Expect);
    write("broken.def", Broken);
    const RunOutcome broken = run("--expect EXPECT.json broken.def");
    EXPECT_EQ(broken.status, 2);
    EXPECT_EQ(broken.out, "");
    EXPECT_EQ(unittest::LinesOf(broken.err),
              (std::vector<std::string>{"Instruction is required.", "',' is required."}));

    // No test step writes missing.def, so the message carries the system's text for a file that
    // does not exist.
    const RunOutcome missing = run("--expect EXPECT.json missing.def");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "corvane-run: cannot read 'missing.def': No such file or directory\n");
}

// Every case ends with status 1, nothing on standard output and a single line on standard error.
// The program is Right throughout, so it can't be the source of an error.
TEST_F(CliGrade, BadExpectationsAndCommandLinesSayOneLine) {
    write("p.def", Right);
    struct Case {
        std::string expect;
        std::string args;
        std::string err;
    };
    const Case cases[] = {
        {"{\"registers\": {\"4\": 21}\n", "--expect E.json p.def",
         "corvane-run: 'E.json' line 2: ',' or '}' expected\n"},
        {"[1]", "--expect E.json p.def",
         "corvane-run: 'E.json' line 1: the expectation needs to be an object, not an array\n"},
        {R"({"registers": {"32": 1}})", "--expect E.json p.def",
         "corvane-run: 'E.json' line 1: \"registers\" names registers 0 to 31, not '32'\n"},
        {R"({"data": {"512": 1}})", "--expect E.json p.def",
         "corvane-run: 'E.json' line 1: \"data\" names data words 0 to 511, not '512'\n"},
        {R"({"registers": {"4": 2.5}})", "--expect E.json p.def",
         "corvane-run: 'E.json' line 1: $4 needs a whole number from -2147483648 to 4294967295\n"},
        {R"({"registers": {"4": 1, "$4": 2}})", "--expect E.json p.def",
         "corvane-run: 'E.json' line 1: $4 is given twice\n"},
        {R"({"layout": "fast"})", "--expect E.json p.def",
         "corvane-run: 'E.json' line 1: unknown layout 'fast' (simple, pipelined, forwarding or hazard)\n"},
        {R"({"register": {}})", "--expect E.json p.def",
         "corvane-run: 'E.json' line 1: unknown key 'register' (registers, data, max_cycles, layout or max_steps)\n"},
        {"{}", "--expect E.json --expect-from p.def p.def",
         "corvane-run: --expect and --expect-from exclude each other\n"},
        {"{}", "--grade . --expect E.json p.def", "corvane-run: --grade DIR grades a folder and takes no FILE\n"},
        {"{}", "--grade . --expect E.json --compare 4", "corvane-run: --compare goes with --expect-from\n"},
        {"{}", "--expect E.json --csv p.def", "corvane-run: --csv and --json go with --grade\n"},
        {"{}", "--expect-from p.def --compare 4,memory p.def",
         "corvane-run: --compare takes register numbers, registers and data, separated by commas, not 'memory'\n"},
        {"{}", "--expect nothing.json p.def", "corvane-run: cannot read 'nothing.json': No such file or directory\n"},
        {"{}", "--grade missing --expect E.json",
         "corvane-run: cannot read the folder 'missing': No such file or directory\n"},
        {"{}", "--grade p.def --expect E.json", "corvane-run: cannot read the folder 'p.def': Not a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args + " with " + c.expect);
        write("E.json", c.expect);
        const RunOutcome r = run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

// The final registers and data of a solution program stand in for a JSON expectation, so the
// layout and the limits come from options instead. Without --compare every register counts, even
// those the exercise never asked for.
TEST_F(CliGrade, ExpectFromASolution) {
    // Ends with 5, 7, 9 and 21 in $1 to $4 and with 21 at data 12.
    write("solution.def", Right);
    // $4 and data 12 as the solution has them (21), but through $5 and $6 instead of $2 and $3.
    write("student.def",
          "lw $1, 0($0)\nlw $5, 4($0)\nlw $6, 8($0)\nadd $4, $1, $5\nadd $4, $4, $6\nsw $4, 12($0)\n" + Data);
    // Differs from the solution in $4 and data 12, where it has 3.
    write("sub.def", WrongRegister);

    // The student agrees on $1, $4 and the data, but leaves $2 and $3 at 0 and has 7 and 9 in $5
    // and $6: four differences, though the sum is right.
    const RunOutcome all = run("--layout forwarding --expect-from solution.def student.def");
    EXPECT_EQ(all.status, 3);
    EXPECT_EQ(unittest::LinesOf(all.out), (std::vector<std::string>{"$2 is 0, expected 7", "$3 is 0, expected 9",
                                                                    "$5 is 7, expected 0", "$6 is 9, expected 0"}));
    // Single quotes keep the shell from expanding $4. A register may be given with or without its
    // dollar sign, and the list leaves out the registers the student chose differently.
    const RunOutcome some = run("--layout forwarding --expect-from solution.def --compare '1,$4,data' student.def");
    EXPECT_EQ(some.status, 0) << some.out;
    EXPECT_EQ(some.out, "");
    // Narrowing the comparison must not hide a wrong result: both places that hold the answer are
    // still reported.
    const RunOutcome wrong = run("--layout forwarding --expect-from solution.def --compare 4,data sub.def");
    EXPECT_EQ(wrong.status, 3);
    EXPECT_EQ(unittest::LinesOf(wrong.out),
              (std::vector<std::string>{"$4 is 3, expected 21", "data[12] is 3, expected 21"}));
    // The student's 6 instructions take 6 + 4 = 10 cycles, one over the limit. Comparing the data
    // alone keeps the register differences out, so the cycle line stands by itself.
    const RunOutcome cycles =
        run("--layout forwarding --max-cycles 9 --expect-from solution.def --compare data student.def");
    EXPECT_EQ(unittest::LinesOf(cycles.out), (std::vector<std::string>{"took 10 cycles, at most 9 expected"}));

    write("endless.def", Endless);
    write("broken.def", Broken);
    // The step limit holds for the solution too. A solution that does not finish yields nothing to
    // compare with, so this is an error with status 1 and not a difference with status 3.
    const RunOutcome endless = run("--max-steps 300 --expect-from endless.def student.def");
    EXPECT_EQ(endless.status, 1);
    EXPECT_EQ(endless.err, "corvane-run: the solution 'endless.def' did not finish within 300 steps\n");
    // Broken has two assembly errors, but the single line about a solution carries just the first.
    const RunOutcome broken = run("--expect-from broken.def student.def");
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, "corvane-run: the solution 'broken.def' has assembly errors: Instruction is required.\n");
}

namespace {

// One submission of each kind, under the names the rows carry.
struct Submission {
    // May contain a folder, which has to exist before the file is written, since std::ofstream
    // creates none.
    const char* name;
    std::string text;
};
// The positions matter: the orders in the folder test are indices into this list, and the three
// numbers after its last entry mean the special files that writeOneOfEach makes. A new entry here
// shifts those three and has to be added to each order. "notes.txt" gets no row in the table, so
// ten indices give nine graded files.
const std::vector<Submission> OneOfEach = {
    {"right.def", Right},
    {"wrong-register.def", WrongRegister},
    {"late/wrong-data.def", WrongData},
    {"endless.def", Endless},
    {"broken.def", Broken},
    {"slow.def", Slow},
    {"notes.txt", "not a program"},
};

// Writes OneOfEach, then "gone.def", a link to nothing, "huge.def", one byte more than a
// program may hold, and "pipe.def", a FIFO, with a link from "late/again" back to the folder,
// into folder in the order given (indices into that list of ten).
void writeOneOfEach(const fs::path& folder, const std::vector<size_t>& order) {
    // Made before the loop because both late/wrong-data.def and the link late/again need it,
    // whichever of them the order brings first.
    fs::create_directories(folder / "late");
    for (size_t i : order) {
        // Nothing ever writes nowhere.def; a symbolic link can be made without its target, and
        // opening it then fails as for a missing file.
        if (i == OneOfEach.size()) {
            fs::create_symlink(folder / "nowhere.def", folder / "gone.def");
            continue;
        }
        // 2^20 + 1 = 1048577 line breaks, one more than the 1048576 bytes named in the table's
        // message.
        if (i == OneOfEach.size() + 1) {
            std::ofstream(folder / "huge.def") << std::string((size_t(1) << 20) + 1, '\n');
            continue;
        }
        // ASSERT_EQ may stand here because the function returns void; when it fails it leaves this
        // function only, and the calling test goes on.
        if (i == OneOfEach.size() + 2) {
            // A pipe nobody writes to would keep a reader waiting for ever; a link back up
            // would walk in circles.
            ASSERT_EQ(::mkfifo((folder / "pipe.def").c_str(), 0600), 0);
            fs::create_directory_symlink(folder, folder / "late" / "again");
            continue;
        }
        // The temporary stream is destroyed at the end of the statement, which writes the file out
        // before the runner can look at it.
        std::ofstream(folder / OneOfEach[i].name) << OneOfEach[i].text;
    }
}

}  // namespace

// The order in which a folder lists its entries is unspecified and may follow the order of their
// creation, so the same ten entries are made in three orders and the tables have to agree to the
// byte.
TEST_F(CliGrade, AFolderOfOneOfEachGivesTheSameTableInEveryOrder) {
    // Cuts off the closing brace of Expect, appends a step limit and closes the object again.
    // Without its own limit the endless program would run to whatever the default allows.
    write("EXPECT.json", Expect.substr(0, Expect.size() - 1) + R"(, "max_steps": 100})");
    const std::vector<std::vector<size_t>> orders = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {3, 7, 9, 0, 5, 8, 2, 6, 1, 4}};
    std::string first;
    for (size_t n = 0; n < orders.size(); ++n) {
        // Each order gets a new folder, so nothing is left from the one before. The names differ
        // (class0, class1, class2), so the tables can be equal only if rows show paths relative to
        // the graded folder.
        const fs::path folder = dir.path() / ("class" + std::to_string(n));
        writeOneOfEach(folder, orders[n]);
        const RunOutcome r = run("--grade " + ShellQuote(folder.string()) + " --expect EXPECT.json");
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(r.err, "");
        // The first table becomes the reference for the others and is itself checked against the
        // literal rows after the loop.
        if (n == 0) first = r.out;
        EXPECT_EQ(r.out, first) << "order " << n;
    }
    // The endless loop on forwarding: ADDI fetched in cycle 1, then BEQ (decided in MEM) in
    // cycles 2, 6, 10, ..., each with its NOP one cycle later, the two fetches after that
    // flushed. A row fetched in cycle f leaves WB after step f + 3, so 100 steps complete the
    // ADDI and the BEQs and NOPs fetched up to cycle 97: 1 + 24 + 24 = 49; CPI 100 / 49.
    const std::vector<std::string> expected = {
        "file                 verdict          cycles  completed   CPI  first difference",
        "broken.def           assembly errors       -          -     -  Instruction is required.",
        "endless.def          step limit          100         49  2.04  did not finish within 100 steps",
        "gone.def             unreadable            -          -     -  cannot read 'gone.def': No such file or "
        "directory",
        "huge.def             unreadable            -          -     -  'huge.def' is larger than 1048576 bytes, the "
        "most "
        "a program source may hold",
        "late/wrong-data.def  wrong                10          6  1.67  data[12] is 0, expected 21",
        "pipe.def             unreadable            -          -     -  cannot read 'pipe.def': it is not a regular "
        "file",
        "right.def            pass                 10          6  1.67",
        "slow.def             wrong                12          8  1.50  took 12 cycles, at most 10 expected",
        "wrong-register.def   wrong                10          6  1.67  $4 is 3, expected 21",
        "1 of 9 files pass",
    };
    // Rows are sorted by their path below the folder, and the last column holds one difference per
    // file: wrong-register.def shows $4 alone, although data 12 is wrong as well. CPI is cycles
    // over completed instructions, as in 10 / 6 = 1.67 and 12 / 8 = 1.50.
    EXPECT_EQ(unittest::LinesOf(first), expected);
}

namespace {

// RFC 4180 fields: quoted ones may hold commas, doubled quotes and line breaks.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    // Starting with one empty row means rows.back() is valid from the first character on.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false, any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Two quotes in a row inside a quoted field stand for one, and the extra step of i
            // consumes the second. This has to be tested before the closing quote, or "wrong,
            // ""quoted"".def" would end its field after the first of each pair.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\n') {
            // A line break outside quotes ends both the field and its row. A '\r' gets no special
            // treatment and would stay in the field, so the comparison holds only for rows that
            // end in a bare '\n'.
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
        } else {
            field += c;
        }
    }
    // The line break after the last record has opened one more row, which is dropped here. The
    // text has to end in a line break, because a field is stored only when a comma or a break
    // follows it.
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

}  // namespace

TEST_F(CliGrade, CsvAndJsonShapes) {
    write("EXPECT.json", Expect);
    write("class/right.def", Right);
    // The comma and the quotes force quoting in the CSV output and escapes in the JSON.
    write("class/wrong, \"quoted\".def", WrongRegister);
    write("class/broken.def", Broken);

    const RunOutcome csv = run("--grade class --expect EXPECT.json --csv");
    EXPECT_EQ(csv.status, 3);
    const auto rows = csvRows(csv.out);
    // A program that never ran has empty cells for its figures here and null in the JSON below; a
    // pass has an empty difference.
    const std::vector<std::vector<std::string>> expected = {
        {"file", "verdict", "cycles", "completed", "cpi", "difference"},
        {"broken.def", "assembly errors", "", "", "", "Instruction is required."},
        {"right.def", "pass", "10", "6", "1.67", ""},
        {"wrong, \"quoted\".def", "wrong", "10", "6", "1.67", "$4 is 3, expected 21"},
    };
    EXPECT_EQ(rows, expected) << csv.out;

    const RunOutcome json = run("--grade class --expect EXPECT.json --json");
    EXPECT_EQ(json.status, 3);
    // The document is a single line, ended by the only line break in the output.
    ASSERT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 1) << json.out;
    // ordered_json keeps the keys as they were written; plain nlohmann::json would sort them, and
    // the checks of key order below would say nothing about the output.
    const auto j = nlohmann::ordered_json::parse(json.out);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"layout", "files", "passed", "total"}));
    EXPECT_EQ(j["layout"], "forwarding");
    EXPECT_EQ(j["passed"], 1);
    EXPECT_EQ(j["total"], 3);
    // Asserted, not merely expected, because j is const and indexing a const array past its end is
    // undefined.
    ASSERT_EQ(j["files"].size(), 3u);
    const auto& broken = j["files"][0];
    keys.clear();
    for (auto it = broken.begin(); it != broken.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"file", "verdict", "cycles", "completed", "cpi", "difference"}));
    EXPECT_EQ(broken, nlohmann::ordered_json::parse(R"({"file": "broken.def", "verdict": "assembly errors",
        "cycles": null, "completed": null, "cpi": null, "difference": "Instruction is required."})"));
    EXPECT_EQ(j["files"][1], nlohmann::ordered_json::parse(R"({"file": "right.def", "verdict": "pass",
        "cycles": 10, "completed": 6, "cpi": 1.67, "difference": null})"));
    EXPECT_EQ(j["files"][2]["file"], "wrong, \"quoted\".def");
    EXPECT_EQ(j["files"][2]["difference"], "$4 is 3, expected 21");
    // 10 cycles for 6 instructions, written with two decimals.
    EXPECT_NE(json.out.find("\"cpi\": 1.67,"), std::string::npos);
}

// Status 0 needs every file in the folder to pass, those in nested folders included. The first
// column is as wide as the longest path, here the 18 characters of deeper/still/b.def, plus two
// spaces.
TEST_F(CliGrade, AFolderWhereEveryFilePasses) {
    write("EXPECT.json", Expect);
    write("class/a.def", Right);
    write("class/deeper/still/b.def", Right);
    const RunOutcome r = run("--grade class --expect EXPECT.json");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(unittest::LinesOf(r.out),
              (std::vector<std::string>{"file                verdict  cycles  completed   CPI  first difference",
                                        "a.def               pass         10          6  1.67",
                                        "deeper/still/b.def  pass         10          6  1.67", "2 of 2 files pass"}));
}

namespace {

// The processes whose parent is pid.
std::vector<pid_t> childrenOf(pid_t pid) {
    // Stays empty when the process has no children, and also when /proc cannot be opened, since
    // the iterator then reports through error instead of throwing.
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // Skips entries of /proc that are not processes and processes that ended after they were
        // listed.
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...", where the name may hold anything.
        const size_t close = line.rfind(')');
        // The last parenthesis is the one that closes the name: in "42 (a) b) S 7" the first would
        // leave "b) S 7" to parse, the last leaves "S 7".
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        // A finished child keeps its entry, in state Z, until its parent waits for it. Counting
        // those would hide the moment when a single child is still at work.
        if (rest >> state >> parent && parent == pid && state != 'Z')
            children.push_back(pid_t(std::stol(entry.path().filename().string())));
    }
    return children;
}

}  // namespace

// The test starts the runner, waits until just one of its child processes is left, kills that one
// and then reads the table. The runner has to survive, report the crash in that file's row and
// keep the results of the others.
TEST_F(CliGrade, ACrashStaysWithItsFile) {
    // An endless loop with room for 100 million steps keeps its process busy for seconds,
    // long after the two right files are done; then it is killed the way a crash would end it.
    write("EXPECT.json", R"({"max_steps": 100000000, "registers": {"4": 21}})");
    write("class/a.def", Right);
    write("class/endless.def", Endless);
    write("class/z.def", Right);
    const std::string out = (dir.path() / "table").string();
    // Forked by hand, since the test has to act while the runner is still at work and needs its
    // pid to find its children.
    const pid_t runner = ::fork();
    ASSERT_GE(runner, 0);
    // The child leaves through _exit on failure, so it neither flushes buffers copied from the
    // test process nor runs its exit handlers. The codes 126 and 127 can't be mistaken for the 3
    // expected below.
    if (runner == 0) {
        if (::chdir(dir.path().c_str()) != 0 || !std::freopen(out.c_str(), "w", stdout)) ::_exit(126);
        // Under the address sanitizer the signal must end the process as it would a plain build.
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + ":handle_segv=0").c_str(), 1);
        ::execl(CORVANE_RUN_PATH, "corvane-run", "--grade", "class", "--expect", "EXPECT.json",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The pid that was the only child in the previous round, or 0 if there was no such pid.
    pid_t last = 0;
    int steady = 0;
    // Waits at most 200 rounds of 50 ms, ten seconds of sleep. The first sight of a lone child
    // only sets last; four more rounds with the same pid bring steady to 4.
    for (int round = 0; round < 200 && steady < 4; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::vector<pid_t> children = childrenOf(runner);
        // Compares with last before the next line replaces it. Another pid, no child or several
        // children start the count again.
        steady = children.size() == 1 && children[0] == last ? steady + 1 : 0;
        last = children.size() == 1 ? children[0] : 0;
    }
    // Has to stop the test before the kill: last may be 0 here, and kill with pid 0 signals the
    // caller's whole process group.
    ASSERT_EQ(steady, 4) << "the endless file's process never stood alone";
    ASSERT_EQ(::kill(last, SIGSEGV), 0);
    int status = 0;
    // Once the runner has ended, the table file is complete and its status can be read.
    ASSERT_EQ(::waitpid(runner, &status, 0), runner);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    std::ifstream table(out);
    std::stringstream text;
    text << table.rdbuf();
    // This expectation names no layout, so the right files show 6 cycles for 6 instructions, CPI
    // 1.00, and not the 10 cycles of forwarding.
    EXPECT_EQ(unittest::LinesOf(text.str()),
              (std::vector<std::string>{
                  "file         verdict  cycles  completed   CPI  first difference",
                  "a.def        pass          6          6  1.00",
                  "endless.def  crashed       -          -     -  stopped by signal 11 (Segmentation fault)",
                  "z.def        pass          6          6  1.00",
                  "2 of 3 files pass",
              }));
}

TEST_F(CliGrade, AProgressLineOnATerminalOnly) {
    // One endless loop of thirty million steps takes over a second here, however many cores
    // there are, long enough for the line (shown after half a second).
    write("EXPECT.json", R"({"max_steps": 30000000, "registers": {"4": 21}})");
    write("class/a.def", Right);
    write("class/endless.def", Endless);
    write("class/z.def", Right);
    const std::string out = (dir.path() / "table").string();
    int terminal = -1;
    // forkpty makes the new terminal the child's standard input, output and error. The child then
    // sends standard output to a file, so what is read from the terminal here is what the runner
    // writes to standard error.
    const pid_t runner = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(runner, 0);
    if (runner == 0) {
        if (::chdir(dir.path().c_str()) != 0 || !std::freopen(out.c_str(), "w", stdout)) ::_exit(126);
        // Under the address sanitizer the signal must end the process as it would a plain build.
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + ":handle_segv=0").c_str(), 1);
        ::execl(CORVANE_RUN_PATH, "corvane-run", "--grade", "class", "--expect", "EXPECT.json",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string shown;
    char buffer[256];
    // Reads until the runner's side of the terminal is closed, when Linux makes read fail. This
    // has to come before waitpid: a runner blocked on a full terminal buffer would never end.
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) shown.append(buffer, size_t(n));
    ::close(terminal);
    int status = 0;
    ASSERT_EQ(::waitpid(runner, &status, 0), runner);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    // The carriage return takes the cursor back to the start, so that each update overwrites the
    // one before.
    EXPECT_NE(shown.find("\rgraded "), std::string::npos) << shown;
    // Both right files are done while the endless one still runs, so this count has to appear.
    EXPECT_NE(shown.find("graded 2 of 3 files"), std::string::npos) << shown;
    // The line is wiped at the end, and the table went to standard output alone.
    const size_t lastLine = shown.rfind("\rgraded ");
    ASSERT_NE(lastLine, std::string::npos);
    // Everything from the first carriage return after the last count may be only returns and
    // spaces, which blank the line out.
    const std::string wiped = shown.substr(shown.find('\r', lastLine + 1));
    EXPECT_EQ(wiped.find_first_not_of("\r "), std::string::npos) << wiped;
    std::ifstream table(out);
    std::stringstream text;
    text << table.rdbuf();
    EXPECT_EQ(unittest::LinesOf(text.str()).back(), "2 of 3 files pass");

    // Without a terminal nothing goes to standard error.
    const RunOutcome plain = run("--grade class --expect EXPECT.json");
    // The same folder with the same long loop, so the missing progress line is due to the missing
    // terminal and not to a quick finish.
    EXPECT_EQ(plain.status, 3);
    EXPECT_EQ(plain.err, "");
}

// Holds the README to the program's real output: a change to the example files, their expectation
// or the table's format needs the README's table changed with it.
TEST_F(CliGrade, TheExampleClassGradesAsTheReadmeShows) {
    const std::string source = CORVANE_SOURCE_DIR;
    const RunOutcome r = run("--grade " + ShellQuote(source + "/examples/grading/submissions") + " --expect " +
                             ShellQuote(source + "/examples/grading/EXPECT.json"));
    EXPECT_EQ(r.status, 3);
    std::ifstream readme(source + "/README.md");
    std::stringstream text;
    text << readme.rdbuf();
    const std::string shown = text.str();
    // Finds the command by its first words; the rest of that line is skipped, whatever options it
    // shows.
    const size_t command = shown.find("    $ corvane-run --grade examples/grading/submissions");
    ASSERT_NE(command, std::string::npos);
    std::vector<std::string> table;
    std::istringstream lines(shown.substr(shown.find('\n', command) + 1));
    // The table is the run of lines indented by four spaces after the command; rfind with position
    // 0 tests for that prefix, and the first line without it ends the table. The indent is removed
    // before comparing.
    for (std::string line; std::getline(lines, line) && line.rfind("    ", 0) == 0;) table.push_back(line.substr(4));
    EXPECT_EQ(unittest::LinesOf(r.out), table);
}
