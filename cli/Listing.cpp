/*
 * Assembles one source text and prints the result as a single line of JSON. RunListing reads the
 * command line and the source, has a Program assemble it, and passes the Program to ListingJson,
 * which writes lines, data and messages in that order. Assembly errors leave the exit status at 0,
 * since they travel in the listing itself; complaints about options or input go to standard error.
 */
#include "cli/Listing.h"

#include <iostream>
#include <utility>
#include <vector>

#include "asm/Program.h"
#include "asm/Scanner.h"
#include "cli/Input.h"
#include "cli/JsonWriter.h"
#include "cli/Options.h"
#include "cli/Output.h"

namespace {

std::string_view WithoutLineBreak(std::string_view text) {
    // One trailing '\n' is dropped, so "nop\n" gives "nop", and an empty text stays empty. The
    // result views the caller's characters and is valid no longer than they are.
    return (!text.empty() && text.back() == '\n') ? text.substr(0, text.size() - 1) : text;
}

}  // namespace

std::string ListingJson(const Program& program) {
    JsonText json(JsonLayout::Compact);
    json.BeginObject();
    json.Key("lines");
    json.BeginArray();
    for (const auto& [address, record] : program.Lines()) {
        json.BeginObject();
        json.Key("address");
        json.Number(address);
        json.Key("word");
        json.Number(program.WordAt(address));
        json.Key("text");
        json.Text(WithoutLineBreak(record.text));
        json.Key("error");
        json.Bool(record.error);
        json.EndObject();
    }
    json.EndArray();
    json.Key("data");
    json.BeginObject();
    for (const auto& [index, value] : program.Data()) {
        // Just the low 32 bits decide: a value with none of them set is left out, and 0xFFFFFFFF
        // is printed as -1.
        const auto low = static_cast<uint32_t>(static_cast<uint64_t>(value));
        if (low != 0) {
            json.Key(index);
            json.Number(static_cast<int32_t>(low));
        }
    }
    json.EndObject();
    json.Key("errors");
    json.BeginArray();
    for (int n = 0; n < program.ErrorCount(); ++n) {
        json.Text(program.ErrorMessage(n));
    }
    json.EndArray();
    json.EndObject();
    return json.Take();
}

int RunListing(int argc, char** argv, Output& out) {
    // Only FILE beside the mode; a word starting with '-' is an option, not a file ("./-name"
    // reaches such a file), and "-" is standard input.
    bool modeSeen = false;
    const std::vector<OptionRule> rules = {{"--listing", false, [&modeSeen](const std::string*) {
                                                // exchange returns the old flag while setting it, so
                                                // the first --listing passes and a second one is
                                                // refused.
                                                return std::exchange(modeSeen, true) ? "--listing given twice" : "";
                                            }}};
    std::string path;
    if (const std::string problem = ReadCommandLine(argc, argv, rules, true, path); !problem.empty()) {
        std::cerr << "corvane-run: " << problem << '\n';
        return 1;
    }

    std::string text;
    std::string problem;
    if (!ReadSourceInput(path, text, problem)) {
        std::cerr << "corvane-run: " << problem << '\n';
        return 1;
    }
    // A file's bytes assemble exactly as loading it as a definition file would.
    Scanner scanner;
    Program program(scanner);
    program.Assemble(text);
    text = ListingJson(program);
    text += '\n';
    if (!out.Write(text) || !out.Flush()) {
        return ReportOutputFailure(out);
    }
    return 0;
}
