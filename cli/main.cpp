// corvane-run: the command-line runner over the core library.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "asm/Scanner.h"
#include "cli/Diagram.h"
#include "cli/Expect.h"
#include "cli/Explain.h"
#include "cli/Handout.h"
#include "cli/Link.h"
#include "cli/Listing.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/Questions.h"
#include "cli/Run.h"
#include "cli/Worksheet.h"

namespace {

// Joined afresh on each call. The neighbouring literals already form one string before any + runs,
// and wrapping GradingUsage() gives the first + a std::string operand, which a literal alone would
// not. The file size and general step limits are built from MaxSourceBytes and MaxSteps and so
// follow those constants. Other numbers, such as the 500 steps of a handout or the 12 of a
// diagram, are typed into the text and have to be edited by hand when the code they describe
// changes.
std::string UsageText() {
    return "Usage:\n"
           "  corvane-run --listing FILE\n"
           "      Assemble FILE (program text or a definition file; - reads standard input)\n"
           "      and print its lines, initial data and messages as one JSON object.\n"
           "      Exit status: 0 with the listing, assembly errors included in it.\n"
           "  corvane-run [--layout simple|pipelined|forwarding|hazard] [--steps N] [--trace]\n"
           "              [--wires] [--reference] [--png|--svg|--pdf PICTURE [--scale S] [--values]\n"
           "              [--select ADDRESS | --all]] FILE\n"
           "      Load FILE as a definition file, run the datapath for N clock steps and\n"
           "      print its state (--trace: after every step; --wires: every wire's colour,\n"
           "      boldness and value).\n"
           "      --reference runs the plain clock that defines the fast one, for comparison:\n"
           "      the same state, more slowly.\n"
           "      --png, --svg or --pdf PICTURE also writes the datapath as drawn after the steps,\n"
           "      1150 x 870 times S (default 1), with the colours and display options of\n"
           "      corvane.conf in the working folder (defaults without one). No display is needed.\n"
           "      --values writes each bold wire's value beside it.\n"
           "      PICTURE - (or /dev/stdout) writes the picture to standard output instead of the state.\n"
           "      With single-instruction highlighting on, the instruction at ADDRESS (default 0,\n"
           "      the address of one of the program's instructions) is coloured where it stands\n"
           "      after the steps; --all colours every instruction.\n"
           "      Exit status: 0 with the state; 2 when the program has assembly errors (the\n"
           "      messages go to standard error and no state is printed).\n"
           "  corvane-run --diagram [--layout simple|pipelined|forwarding|hazard] [--steps N]\n"
           "              [--json | --png|--svg|--pdf PICTURE] FILE\n"
           "      Load FILE as a definition file, run N clock steps (12 unless given) on the\n"
           "      layout (pipelined unless given) and print the cycle-by-cycle pipeline diagram\n"
           "      as fixed-width text, or as one JSON object with --json.\n"
           "      --png, --svg or --pdf PICTURE writes the diagram as the window draws it, for\n"
           "      slides (at most 500 steps).\n"
           "      Exit status: 0 with the diagram; 2 when the program has assembly errors.\n"
           "  corvane-run --handout PDF [--layout simple|pipelined|forwarding|hazard]\n"
           "              [--steps A-B] [--all] FILE\n"
           "      Write one PDF page per step from A to B (0-12 unless given; N for one page;\n"
           "      at most 500): the datapath as drawn after the step with its captions and hint,\n"
           "      the stage explanations and the pipeline diagram up to that cycle.\n"
           "      Exit status: 0 with the handout; 2 when the program has assembly errors.\n"
           "  corvane-run --worksheet PDF [--gift TEXT] [--layout simple|pipelined|forwarding|hazard]\n"
           "              [--steps A-B] [--seed S] [--count K] [--values] [--all] FILE\n"
           "  corvane-run --gift TEXT [the same options] FILE\n"
           "      Write a worksheet: the questions --questions --seed S (0 unless given) picks\n"
           "      for the steps A to B (1-12 unless given; N for one step; at most 500), one a\n"
           "      step that has something to ask, or K of them spread over the steps. The PDF\n"
           "      has the program, a page per question with the datapath after its step and\n"
           "      the asked value as a numbered box (--values: every other value shown), and\n"
           "      the answer key on its last page; TEXT holds the same questions in the GIFT\n"
           "      format for a course platform's quiz, numbers answered in decimal.\n"
           "      Exit status: 0 with the files; 2 when the program has assembly errors.\n"
           "  corvane-run --explain [--layout simple|pipelined|forwarding|hazard] [--steps N]\n"
           "              [--json] FILE\n"
           "      Load FILE as a definition file and say in one sentence per stage what each\n"
           "      stage does, before the first step and after each of N clock steps (12 unless\n"
           "      given) on the layout (pipelined unless given), with the numbers in the number\n"
           "      format of corvane.conf: as text, or one JSON line per step with --json.\n"
           "      Exit status: 0 with the sentences; 2 when the program has assembly errors.\n"
           "  corvane-run --questions [--layout simple|pipelined|forwarding|hazard] [--steps N]\n"
           "              [--seed S] [--json] FILE\n"
           "      Load FILE as a definition file and print, for each of N clock steps (12 unless\n"
           "      given), the practice questions about that step and their answers (--seed S: one\n"
           "      question per step, picked as the window picks it); with --json one JSON list per\n"
           "      step. Exit status: 0 with the questions; 2 when the program has assembly errors.\n" +
           std::string(GradingUsage()) + LinkUsage() +
           "  corvane-run --help\n"
           "      Show this text.\n"
           "\n"
           "The layouts: simple (single-cycle), pipelined, forwarding (pipelined with data\n"
           "forwarding) and hazard (pipelined with data forwarding and hazard detection:\n"
           "a load-use stall and the flush of a taken branch).\n"
           "FILE is a regular file or - for standard input, and may hold at most " +
           std::to_string(MaxSourceBytes) + " bytes.\nN is at most " + std::to_string(MaxSteps) +
           " (1000 for the text diagram). Every mode exits 1 with one line on\n"
           "standard error naming the reason for a bad command line, a FILE that cannot be read\n"
           "or is too large, a picture that cannot be drawn, or output that cannot be written\n"
           "(with the system's reason, such as a full disk).\n";
}

// Chooses one mode, hands it the untouched argc and argv to parse for itself, and returns its exit
// status. The order of the tests decides when a command line names several modes: with both
// --diagram and --worksheet, the worksheet scan comes first and wins. A new mode therefore needs
// its place chosen against the ones around it, and has to stand before the final return, which
// takes whatever is left.
int run(int argc, char** argv) {
    // The one Output of the run, lent by reference to the chosen mode. It lives in this function,
    // so it is gone by the time a handler in main prints its message.
    Output out(STDOUT_FILENO);
    // With no arguments argv[1] is a null pointer, from which no std::string may be built, so mode
    // stays empty. An empty mode matches neither test below, and a bare command line falls through
    // to the later ones.
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--help" || mode == "-h") {
        // && binds tighter than ?:, so 0 is returned only when both calls succeed. Flush is tried
        // only after Write has succeeded, and a failure of either one takes its exit status from
        // ReportOutputFailure.
        return out.Write(UsageText()) && out.Flush() ? 0 : ReportOutputFailure(out);
    }
    // Like --help, this counts only as the first argument, unlike the modes looked for further
    // down.
    if (mode == "--listing") {
        return RunListing(argc, argv, out);
    }
    // Asked before the scans below, so a command line that the grading side claims never reaches
    // them, even if it also holds one of their names.
    if (IsGradingCommandLine(argc, argv)) return RunGrading(argc, argv, out);
    // From here on a mode's name may stand anywhere: in "--steps 3 --diagram FILE" the first
    // argument is --steps, and the diagram scan finds its name at index 3. Scans start at 1
    // because argv[0] is the program's own name. The temporary std::string makes == compare
    // characters; two char pointers would compare addresses. Either --worksheet or --gift is
    // enough here, since the quiz can be written without a PDF.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--worksheet" || std::string(argv[i]) == "--gift")
            return RunWorksheet(argc, argv, out);
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--handout") return RunHandout(argc, argv, out);
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--link") return RunLink(argc, argv, out);
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--diagram") return RunDiagram(argc, argv, out);
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--explain") return RunExplain(argc, argv, out);
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--questions") return RunQuestions(argc, argv, out);
    // Every other command line belongs to the datapath runner (cli/Run.h).
    return RunDatapath(argc, argv, out);
}

}  // namespace

// Turns exceptions derived from std::exception into a line on standard error and exit status 1. An
// exception of another type is not caught here and would end the program through std::terminate.
int main(int argc, char** argv) {
    // Memory runs out only for a machine already short of it; say so rather than abort.
    try {
        // Returning from inside the try passes the mode's own status through, so the 1 at the end
        // is reached only after a handler has run.
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so this handler has to come first; after the
        // general one it would never be chosen.
        std::cerr << "corvane-run: out of memory\n";
    } catch (const std::exception& e) {
        std::cerr << "corvane-run: " << e.what() << "\n";
    }
    return 1;
}
