// corvane-run's command lines in run, diagram and listing mode: what each mode accepts
// and the one line it says about what it refuses, with no usage text after it.
#include <gtest/gtest.h>

#include <string>

#include "RunCorvane.h"
#include "TempFolder.h"

namespace {

// One command line and its expected outcome. The tables below are plain lists of these, so a new
// case needs only a new row in the table of its mode.
struct Line {
    // Relative names such as p.def are looked up in the test's folder, which Check makes the
    // working folder.
    const char* args;
    // 0 for an accepted line, 1 for a refused one; Check chooses what to compare by it.
    int status;
    const char* complaint;  // the message after "corvane-run: "; empty for a good line
};

// Run mode: --layout, --steps, --trace, --wires and the picture options.
constexpr Line RunLines[] = {
    {"--steps=2 --layout=forwarding --trace --wires p.def", 0, ""},
    {"--layout pipelined --steps 3 p.def", 0, ""},
    {"--layout hazard p.def", 0, ""},
    {"p.def --steps 1", 0, ""},  // options after FILE too
    {"--svg a.svg --scale 1.5 --select 4 p.def", 0, ""},
    {"--pdf=a.pdf --all p.def", 0, ""},
    {"", 1, "no FILE given"},
    {"--layout", 1, "--layout needs a value"},
    {"--layout=diagonal p.def", 1, "unknown layout 'diagonal' (simple, pipelined, forwarding or hazard)"},
    {"--steps", 1, "--steps needs a value"},
    {"--steps=x p.def", 1, "--steps needs a whole number from 0 to 100000000, not 'x'"},
    {"--steps= p.def", 1, "--steps needs a whole number from 0 to 100000000, not ''"},
    {"--steps 1234567890123 p.def", 1, "--steps needs a whole number from 0 to 100000000, not '1234567890123'"},
    {"--steps 999999999999 p.def", 1, "--steps needs a whole number from 0 to 100000000, not '999999999999'"},
    {"--steps 100000001 p.def", 1, "--steps needs a whole number from 0 to 100000000, not '100000001'"},
    {"--png", 1, "--png needs a FILE.png"},
    {"--svg= p.def", 1, "--svg needs a FILE.svg"},
    {"--png a.png --pdf b.pdf p.def", 1, "only one of --png, --svg and --pdf may be given"},
    {"--scale", 1, "--scale needs a value"},
    {"--png a.png --scale 9 p.def", 1, "--scale needs a number from 0.1 to 8, not '9'"},
    {"--select", 1, "--select needs an ADDRESS"},
    {"--png a.png --select x p.def", 1, "--select needs a whole number, not 'x'"},
    {"--png a.png --select 4 --all p.def", 1, "--select and --all exclude each other"},
    {"--all p.def", 1, "--scale, --select and --all go with --png, --svg or --pdf"},
    {"--trace=yes p.def", 1, "unknown option '--trace=yes'"},
    {"--json p.def", 1, "unknown option '--json'"},
    {"--diagram=1 p.def", 1, "unknown option '--diagram=1'"},
    {"-x p.def", 1, "unknown option '-x'"},
    {"-- p.def", 1, "unknown option '--'"},
    {"p.def p.def", 1, "only one FILE may be given"},
    {"- p.def", 1, "only one FILE may be given"},
    {"--bogus", 1, "unknown option '--bogus'"},
    {"p.def --help", 1, "unknown option '--help'"},
    {"missing.def", 1, "cannot read 'missing.def': No such file or directory"},
};

// Diagram mode: --diagram anywhere, --layout, --steps and --json.
constexpr Line DiagramLines[] = {
    {"--diagram --steps=2 --layout=simple p.def", 0, ""},
    {"--diagram --layout=hazard p.def", 0, ""},
    {"p.def --json --diagram --diagram", 0, ""},
    {"--diagram", 1, "no FILE given"},
    {"--diagram --layout", 1, "--layout needs a value"},
    {"--diagram --layout=round p.def", 1, "unknown layout 'round' (simple, pipelined, forwarding or hazard)"},
    {"--diagram --steps", 1, "--steps needs a value"},
    {"--diagram --steps=-3 p.def", 1, "--steps needs a whole number from 0 to 100000000, not '-3'"},
    {"--diagram --json --steps 100000001 p.def", 1,
     "--steps needs a whole number from 0 to 100000000, not '100000001'"},
    {"--diagram --steps 1001 p.def", 1, "a text diagram shows at most 1000 steps (--json shows up to 100000000)"},
    {"--diagram --json=1 p.def", 1, "unknown option '--json=1'"},
    {"--diagram --trace p.def", 1, "unknown option '--trace'"},
    {"--diagram --png - p.def", 0, ""},
    {"--diagram --scale 2 --png a.png p.def", 1, "unknown option '--scale'"},
    {"--diagram --json --svg a.svg p.def", 1, "--json goes with the text diagram, not with a picture"},
    {"--diagram --svg a.svg --pdf a.pdf p.def", 1, "only one of --png, --svg and --pdf may be given"},
    {"--diagram --steps 501 --pdf a.pdf p.def", 1, "a diagram picture shows at most 500 steps"},
    {"--diagram - p.def", 1, "only one FILE may be given"},
    {"--diagram -- p.def", 1, "unknown option '--'"},
    {"--diagram p.def p.def", 1, "only one FILE may be given"},
};

// Listing mode: FILE alone beside the mode.
constexpr Line ListingLines[] = {
    {"--listing p.def", 0, ""},
    {"--listing=p.def", 1, "unknown option '--listing=p.def'"},
    {"--listing", 1, "no FILE given"},
    {"--listing p.def p.def", 1, "only one FILE may be given"},
    {"--listing - p.def", 1, "only one FILE may be given"},
    {"--listing --bogus", 1, "unknown option '--bogus'"},
    {"--listing --steps 1 p.def", 1, "unknown option '--steps'"},
    {"--listing --listing p.def", 1, "--listing given twice"},
    {"--listing p.def --listing", 1, "--listing given twice"},
    {"--listing missing.def", 1, "cannot read 'missing.def': No such file or directory"},
};

// Runs one row and checks status, output and complaint. The checks are EXPECTs, so one bad row
// does not stop the rows after it, and the trace names the command line that failed.
void Check(const Line& line, const std::filesystem::path& folder) {
    SCOPED_TRACE(std::string("corvane-run ") + line.args);
    const unittest::RunOutcome r = unittest::RunCorvane(line.args, {.workingFolder = folder});
    EXPECT_EQ(r.status, line.status) << r.err;
    if (line.status == 0) {
        // An accepted line has to print something, and what it prints is not compared here. This
        // holds for the rows that write a.svg or a.pdf as well.
        EXPECT_NE(r.out, "");
        return;
    }
    // A refused line must leave standard output empty, so nothing may be printed before the whole
    // command line has been accepted.
    EXPECT_EQ(r.out, "");
    // Compares all of standard error, not a part of it, so a usage text or a second message after
    // the complaint fails the row. For "--layout" it must be exactly "corvane-run: --layout needs
    // a value" and a newline.
    EXPECT_EQ(r.err, std::string("corvane-run: ") + line.complaint + "\n");
}

TEST(CliOptions, EachModeAcceptsItsOwnOptionsAndNamesWhatItRefuses) {
    // All rows share this folder, and accepted rows leave their pictures in it. A new row must
    // therefore not write over p.def or create missing.def, which two rows need to be absent.
    unittest::TempFolder dir("corvane-options-test");
    // A program good in all three modes, so a refusal comes from the command line and not from the
    // program.
    dir.Write("p.def", "addi $1, $0, 5\nadd $2, $1, $1\nData:\n3,\n");
    // "--steps" as the last word has no value at all, while "--steps=" has an empty one and is
    // refused as a number. 100000001 is the first count past the limit. A missing value is
    // reported before a missing FILE, as the row with "--layout" alone shows.
    for (const Line& line : RunLines) Check(line, dir.path());
    // Limits depend on the output: 1001 steps are too many for a text diagram and 501 for a
    // picture, though both are valid counts. A "-" after --png is that option's value, but alone
    // it counts as a FILE, so "- p.def" gives two.
    for (const Line& line : DiagramLines) Check(line, dir.path());
    // Repeating --listing is refused, whereas a repeated --diagram is accepted above. The mode
    // takes no value either, so "--listing=p.def" is an unknown option.
    for (const Line& line : ListingLines) Check(line, dir.path());
}

}  // namespace
