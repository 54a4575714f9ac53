// corvane-run: the command-line runner over the core library.
#include <iostream>
#include <string>

#include "cli/Diagram.h"
#include "cli/Listing.h"
#include "cli/Run.h"

namespace {

void PrintUsage(std::ostream& out)
{
    out << "Usage:\n"
           "  corvane-run --listing FILE\n"
           "      Assemble FILE (program text or a definition file; - reads standard input)\n"
           "      and print its lines, initial data and messages as one JSON object.\n"
           "  corvane-run [--layout simple|pipelined|forwarding] [--steps N] [--trace] [--wires]\n"
           "              [--png FILE.png] FILE\n"
           "      Load FILE as a definition file, run the datapath for N clock steps and\n"
           "      print its state (--trace: after every step; --wires: every wire's value).\n"
           "      --png FILE.png also writes the datapath as drawn after the steps (1150 x 870,\n"
           "      colours and display options from corvane.conf in the working folder). It needs\n"
           "      an X display for the drawing's fonts; without a screen use xvfb-run.\n"
           "  corvane-run --diagram [--layout simple|pipelined|forwarding] [--steps N] [--json] FILE\n"
           "      Load FILE as a definition file, run N clock steps (12 unless given) on the\n"
           "      layout (pipelined unless given) and print the cycle-by-cycle pipeline diagram\n"
           "      as fixed-width text, or as one JSON object with --json.\n"
           "  corvane-run --help\n"
           "      Show this text.\n";
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--help" || mode == "-h") {
        PrintUsage(std::cout);
        return 0;
    }
    if (mode == "--listing") {
        return RunListing(argc, argv);
    }
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--diagram") return RunDiagram(argc, argv);
    // Every other command line belongs to the datapath runner (cli/Run.h).
    return RunDatapath(argc, argv);
}
