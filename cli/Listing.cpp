#include "cli/Listing.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "asm/Program.h"
#include "asm/Scanner.h"
#include "cli/Input.h"
#include "cli/Output.h"

namespace {

// Program text is bytes; reading each as a Latin-1 character gives valid
// UTF-8 for the JSON library, which then escapes everything outside ASCII.
std::string Latin1ToUtf8(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            text += c;
        } else {
            text += char(0xC0 | (b >> 6));
            text += char(0x80 | (b & 0x3F));
        }
    }
    return text;
}

std::string WithoutLineBreak(const std::string& text) {
    return (!text.empty() && text.back() == '\n') ? text.substr(0, text.size() - 1) : text;
}

void PrintListingUsage(std::ostream& out) {
    out << "Usage: corvane-run --listing FILE   (FILE may be - for standard input)\n";
}

}  // namespace

std::string ListingJson(const Program& program) {
    using Json = nlohmann::ordered_json;
    Json lines = Json::array();
    for (const auto& [address, record] : program.Lines()) {
        Json line;
        line["address"] = address;
        line["word"] = program.WordAt(address);
        line["text"] = Latin1ToUtf8(WithoutLineBreak(record.text));
        line["error"] = record.error;
        lines.push_back(std::move(line));
    }
    Json data = Json::object();
    // Keys come unique and ascending, so they are appended without the ordered map's
    // search for an existing key, which would make a long data section quadratic.
    auto& items = static_cast<Json::object_t::Container&>(data.get_ref<Json::object_t&>());
    for (const auto& [index, value] : program.Data()) {
        const auto low = static_cast<uint32_t>(static_cast<uint64_t>(value));
        if (low != 0) {
            items.emplace_back(std::to_string(index), static_cast<int32_t>(low));
        }
    }
    Json errors = Json::array();
    for (int n = 0; n < program.ErrorCount(); ++n) {
        errors.push_back(program.ErrorMessage(n));
    }
    Json listing;
    listing["lines"] = std::move(lines);
    listing["data"] = std::move(data);
    listing["errors"] = std::move(errors);
    // The library leaves DEL raw; outside strings it cannot occur, so a plain
    // replacement keeps the output free of control characters.
    std::string text = listing.dump(-1, ' ', true);
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '\x7f') {
            escaped += "\\u007f";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

int RunListing(int argc, char** argv, Output& out) {
    if (argc != 3) {
        PrintListingUsage(std::cerr);
        return 1;
    }
    const std::string path = argv[2];
    if (path.size() > 1 && path[0] == '-') {
        PrintListingUsage(std::cerr);  // an option, not a file ("./-name" reaches such a file)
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
