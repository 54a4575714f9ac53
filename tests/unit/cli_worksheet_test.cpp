// corvane-run --worksheet and --gift, driven as a separate process: the PDF's pages and its
// answer key against --questions --json for the same program, layout, steps and seed; the
// GIFT file read by the format's rules; the answers of a small program against a sequential
// run of it; bad command lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "RunCorvane.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string source(const std::string& relative) {
    return unittest::ShellQuote(std::string(CORVANE_SOURCE_DIR) + "/" + relative);
}

std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

int pageCount(const std::filesystem::path& pdf) {
    for (const std::string& line :
         unittest::LinesOf(shell("pdfinfo " + unittest::ShellQuote(pdf.string()) + " 2>/dev/null")))
        if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
    return -1;
}

std::string pageText(const std::filesystem::path& pdf, int page) {
    const std::string n = std::to_string(page);
    return shell("pdftotext -f " + n + " -l " + n + " " + unittest::ShellQuote(pdf.string()) + " - 2>/dev/null");
}

// A number as the runner writes it in a number format's base (2, 10 or 16; a 0x prefix
// means 16), a minus sign allowed, to its low 32 bits.
std::optional<uint32_t> numberIn(const std::string& text, int base) {
    if (text.empty()) return std::nullopt;
    const bool negative = text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    if (digits.rfind("0x", 0) == 0) {
        base = 16;
        digits = digits.substr(2);
    }
    if (digits.empty() || digits.find_first_not_of(base == 16  ? "0123456789abcdefABCDEF"
                                                   : base == 2 ? "01"
                                                               : "0123456789") != std::string::npos)
        return std::nullopt;
    const uint64_t n = std::stoull(digits, nullptr, base);
    return uint32_t(negative ? 0 - n : n);
}

struct Asked {
    uint64_t step;
    nlohmann::json question;
};

// What --questions --json --seed picks for the steps first..last: one per step that asks something.
std::vector<Asked> seededQuestions(const std::string& args, uint64_t first, uint64_t last, uint64_t seed,
                                   const std::filesystem::path& folder) {
    const auto run = unittest::RunCorvane(
        "--questions --json --seed " + std::to_string(seed) + " --steps " + std::to_string(last) + " " + args,
        {.workingFolder = folder});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<Asked> asked;
    for (const std::string& line : unittest::LinesOf(run.out)) {
        const auto list = nlohmann::json::parse(line);
        if (list.empty()) continue;
        EXPECT_EQ(list.size(), 1u);
        const uint64_t step = list[0]["step"];
        if (step >= first && step <= last) asked.push_back({step, list[0]});
    }
    return asked;
}

// A GIFT question as the format reads it: the title, the text and what is in the braces, unescaped.
struct GiftQuestion {
    std::string title, text;
    std::optional<std::string> numeric;                 // {#N}
    std::vector<std::pair<bool, std::string>> options;  // {=right ~wrong}: (right, text)
};

// Reads GIFT by its rules: questions apart by blank lines; "::title::" first; the special
// characters ~ = # { } : only escaped with a backslash outside their roles; one answer in
// braces, a number after '#' or options each after '=' (right) or '~' (wrong). Fails the
// test at what breaks a rule.
std::vector<GiftQuestion> readGift(const std::string& file) {
    std::vector<GiftQuestion> questions;
    std::vector<std::string> blocks{""};
    for (const std::string& line : unittest::LinesOf(file)) {
        if (line.empty()) {
            if (!blocks.back().empty()) blocks.emplace_back();
            continue;
        }
        blocks.back() += (blocks.back().empty() ? "" : "\n") + line;
    }
    if (blocks.back().empty()) blocks.pop_back();
    const std::string special = "~=#{}:";
    for (const std::string& block : blocks) {
        SCOPED_TRACE(block);
        GiftQuestion q;
        // The title: "::" up to the next unescaped "::".
        if (block.rfind("::", 0) != 0) {
            ADD_FAILURE() << "no title";
            continue;
        }
        size_t at = 2;
        for (; at + 1 < block.size() && !(block[at] == ':' && block[at + 1] == ':'); ++at) {
            if (block[at] == '\\')
                q.title += block[++at];
            else
                q.title += block[at];
        }
        at += 2;
        // Text, then one brace pair.
        enum class Part { Text, Answer, After } part = Part::Text;
        std::string answer;
        for (; at < block.size(); ++at) {
            const char c = block[at];
            if (c == '\\') {
                if (at + 1 >= block.size()) {
                    ADD_FAILURE() << "a backslash at the end";
                    break;
                }
                const char next = block[++at];
                EXPECT_NE((special + "\\").find(next), std::string::npos) << "a needless escape: \\" << next;
                (part == Part::Answer ? answer : q.text) += std::string("\\") + next;
                continue;
            }
            if (part == Part::Text && c == '{') {
                part = Part::Answer;
            } else if (part == Part::Answer && c == '}') {
                part = Part::After;
            } else if (special.find(c) != std::string::npos && part != Part::Answer) {
                ADD_FAILURE() << "an unescaped '" << c << "' outside the answer";
            } else if (part == Part::Answer && c == '{') {
                ADD_FAILURE() << "a brace inside the answer";
            } else if (part == Part::After && c != ' ') {
                ADD_FAILURE() << "text after the answer";
            } else {
                (part == Part::Answer ? answer : q.text) += c;
            }
        }
        EXPECT_EQ(part, Part::After) << "the braces do not close";
        const auto unescape = [](const std::string& s) {
            std::string out;
            for (size_t i = 0; i < s.size(); ++i) out += s[i] == '\\' && i + 1 < s.size() ? s[++i] : s[i];
            return out;
        };
        q.text = unescape(q.text);
        while (!q.text.empty() && q.text.front() == ' ') q.text.erase(0, 1);
        while (!q.text.empty() && q.text.back() == ' ') q.text.pop_back();
        if (!answer.empty() && answer[0] == '#') {
            q.numeric = answer.substr(1);
        } else {
            // Options start at an unescaped '=' or '~'.
            for (size_t i = 0; i < answer.size(); ++i) {
                const char c = answer[i];
                if (q.options.empty() && c != '=' && c != '~') {
                    ADD_FAILURE() << "text before the first option";
                    break;
                }
                if (c == '\\') {
                    q.options.back().second += answer[++i];
                } else if (c == '=' || c == '~') {
                    q.options.emplace_back(c == '=', "");
                } else if (c == '#' || c == ':') {
                    ADD_FAILURE() << "an unescaped '" << c << "' in an option";
                } else {
                    q.options.back().second += c;
                }
            }
            for (auto& [right, text] : q.options)
                while (!text.empty() && text.back() == ' ') text.pop_back();
        }
        questions.push_back(q);
    }
    return questions;
}

struct SheetCase {
    const char* example;
    const char* layout;
    uint64_t first, last, seed;
    uint64_t count;  // 0: none given
    const char* format;
};

// A stall and a flush, forwarding from both sources, the single-cycle passes, a program whose
// last steps ask nothing; decimal and hex numbers.
const SheetCase sheetCases[] = {
    {"hazards", "hazard", 1, 12, 3, 0, "decimal"},
    {"load-use", "forwarding", 2, 9, 7, 4, "hexadecimal"},
    {"branch-flush", "simple", 1, 6, 1, 1, "decimal"},
    {"every-instruction", "pipelined", 3, 14, 11, 5, "binary"},
    {"data-hazard", "forwarding", 1, 40, 5, 0, "hexadecimal"},
};

std::string conf(const char* format) {
    const std::string f = format;
    return std::string("binaryformat: ") + (f == "binary" ? "1" : "0") +
           ";\ndecimalformat: " + (f == "decimal" ? "1" : "0") +
           ";\nhexadecimalformat: " + (f == "hexadecimal" ? "1" : "0") + ";\n";
}

}  // namespace

// The pages (the program, one a question, the key), each question on its own page, the key on the
// last page alone and equal to what --questions --json --seed answers, and the GIFT file's questions
// the same, read by the format's rules.
TEST(CliWorksheet, PagesKeyAndQuizAnswerAsTheQuestionsDo) {
    for (const SheetCase& c : sheetCases) {
        SCOPED_TRACE(std::string(c.example) + " " + c.layout + " " + c.format);
        const unittest::TempFolder folder("corvane-worksheet");
        folder.Write("corvane.conf", conf(c.format));
        const std::string args =
            std::string("--layout ") + c.layout + " " + source(std::string("examples/") + c.example + ".def");
        const std::vector<Asked> picks = seededQuestions(args, c.first, c.last, c.seed, folder.path());
        ASSERT_FALSE(picks.empty());
        const auto run =
            unittest::RunCorvane("--worksheet sheet.pdf --gift quiz.txt --steps " + std::to_string(c.first) + "-" +
                                     std::to_string(c.last) + " --seed " + std::to_string(c.seed) +
                                     (c.count ? " --count " + std::to_string(c.count) : "") + " " + args,
                                 {.workingFolder = folder.path()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");

        // The asked ones: all picks without a count; with one, that many spread over them, the
        // first pick and (for two or more) the last among them, no two gaps more than one apart.
        const std::string pdf = (folder.path() / "sheet.pdf").string();
        const std::vector<std::string> key = [&] {
            std::vector<std::string> lines;
            const int pages = pageCount(pdf);
            const std::string last = pageText(pdf, pages);
            EXPECT_NE(last.find("Answer key"), std::string::npos);
            for (const std::string& line : unittest::LinesOf(last))
                if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) lines.push_back(line);
            return lines;
        }();
        const size_t asked = c.count ? c.count : picks.size();
        ASSERT_EQ(key.size(), asked);
        EXPECT_EQ(pageCount(pdf), int(asked) + 2);
        std::vector<size_t> chosen;
        for (size_t k = 0; k < key.size(); ++k) {
            SCOPED_TRACE(key[k]);
            // "N. step S: answer"
            const std::string prefix = std::to_string(k + 1) + ". step ";
            ASSERT_EQ(key[k].rfind(prefix, 0), 0u);
            const size_t colon = key[k].find(": ");
            ASSERT_NE(colon, std::string::npos);
            const uint64_t step = std::stoull(key[k].substr(prefix.size(), colon - prefix.size()));
            size_t i = 0;
            while (i < picks.size() && picks[i].step != step) ++i;
            ASSERT_LT(i, picks.size()) << "a step --questions asks nothing of";
            EXPECT_EQ(key[k].substr(colon + 2), picks[i].question["answer"]);
            // The question's page: after the program's, its question and no other's.
            const std::string page = squeezed(pageText(pdf, int(k) + 2));
            EXPECT_NE(page.find(std::to_string(k + 1) + ". " + std::string(picks[i].question["ask"])),
                      std::string::npos)
                << page;
            EXPECT_EQ(page.find("Answer key"), std::string::npos);
            chosen.push_back(i);
        }
        EXPECT_EQ(chosen.front(), 0u);
        if (chosen.size() > 1) {
            EXPECT_EQ(chosen.back(), picks.size() - 1);
        }
        for (size_t k = 2; k < chosen.size(); ++k) {
            const long a = long(chosen[k - 1] - chosen[k - 2]), b = long(chosen[k] - chosen[k - 1]);
            EXPECT_GT(b, 0);
            EXPECT_LE(std::abs(a - b), 1);
        }
        // The program's page lists its instructions.
        EXPECT_NE(pageText(pdf, 1).find("The program"), std::string::npos);

        const std::vector<GiftQuestion> quiz = readGift(folder.Read("quiz.txt"));
        ASSERT_EQ(quiz.size(), asked);
        for (size_t k = 0; k < quiz.size(); ++k) {
            const nlohmann::json& q = picks[chosen[k]].question;
            SCOPED_TRACE(q.dump());
            EXPECT_EQ(quiz[k].title, "Q" + std::to_string(k + 1));
            EXPECT_NE(quiz[k].text.find(std::string(q["ask"])), std::string::npos) << quiz[k].text;
            EXPECT_EQ(quiz[k].text.rfind("Step " + std::to_string(picks[chosen[k]].step) + ": ", 0), 0u);
            if (q.contains("choices")) {
                EXPECT_FALSE(quiz[k].numeric);
                ASSERT_EQ(quiz[k].options.size(), q["choices"].size());
                int right = 0;
                for (size_t o = 0; o < quiz[k].options.size(); ++o) {
                    EXPECT_EQ(quiz[k].options[o].second, q["choices"][o]);
                    right += quiz[k].options[o].first ? 1 : 0;
                    if (quiz[k].options[o].first) {
                        EXPECT_EQ(quiz[k].options[o].second, q["answer"]);
                    }
                }
                EXPECT_EQ(right, 1);
                continue;
            }
            ASSERT_TRUE(quiz[k].numeric);
            // GIFT's numbers are decimal; the question says so when the runner shows another format.
            const std::string& n = *quiz[k].numeric;
            ASSERT_EQ(n.find_first_not_of("-0123456789"), std::string::npos) << n;
            const bool registerNumber = q["kind"] == "write-register";
            const std::string format = c.format;
            const int base = registerNumber || format == "decimal" ? 10 : format == "binary" ? 2 : 16;
            const auto expected = numberIn(q["answer"], base);
            ASSERT_TRUE(expected);
            EXPECT_EQ(*numberIn(n, 10), *expected);
            const bool says = quiz[k].text.find("Give the answer in decimal.") != std::string::npos;
            EXPECT_EQ(says, std::string(c.format) != "decimal" && !registerNumber);
        }
    }
}

// The worksheet's numbers for a small straight-line program on the single-cycle layout, step k
// running its k-th instruction, against a sequential run of the program.
TEST(CliWorksheet, AnswersMatchASequentialRun) {
    const unittest::TempFolder folder("corvane-worksheet");
    std::string program =
        "addi $1, $0, 5\naddi $2, $0, -7\nadd $3, $1, $2\nsub $4, $3, $1\nslt $5, $2, $1\nand $6, $3, $1\n"
        "or $7, $2, $1\nsw $3, 8($1)\nlw $8, 8($1)\naddi $9, $8, 100\nData:\n";
    for (int i = 0; i < 512; ++i) program += "0\n";
    folder.Write("small.def", program);
    // The sequential run: each instruction's ALU result and the value it writes back, by its text.
    std::map<std::string, int32_t> alu, written;
    {
        int32_t r[10]{};
        std::map<int32_t, int32_t> memory;
        const auto both = [&](const char* text, int32_t v) { alu[text] = written[text] = v; };
        both("ADDI $1, $0, 5", r[1] = 5);
        both("ADDI $2, $0, -7", r[2] = -7);
        both("ADD $3, $1, $2", r[3] = r[1] + r[2]);
        both("SUB $4, $3, $1", r[4] = r[3] - r[1]);
        both("SLT $5, $2, $1", r[5] = r[2] < r[1]);
        both("AND $6, $3, $1", r[6] = r[3] & r[1]);
        both("OR $7, $2, $1", r[7] = r[2] | r[1]);
        alu["SW $3, 8($1)"] = r[1] + 8, memory[r[1] + 8] = r[3];
        alu["LW $8, 8($1)"] = r[1] + 8, written["LW $8, 8($1)"] = r[8] = memory[r[1] + 8];
        both("ADDI $9, $8, 100", r[9] = r[8] + 100);
    }
    int checked = 0;
    for (uint64_t seed = 0; seed < 12; ++seed) {
        const auto run =
            unittest::RunCorvane("--gift - --layout simple --steps 1-40 --seed " + std::to_string(seed) + " small.def",
                                 {.workingFolder = folder.path()});
        ASSERT_EQ(run.status, 0) << run.err;
        for (const GiftQuestion& q : readGift(run.out)) {
            if (!q.numeric) continue;
            const size_t open = q.text.find('`'), close = q.text.find('`', open + 1);
            ASSERT_NE(close, std::string::npos) << q.text;
            const std::string instruction = q.text.substr(open + 1, close - open - 1);
            const int32_t n = std::stoi(*q.numeric);
            if (q.text.find("will the ALU compute") != std::string::npos) {
                ASSERT_TRUE(alu.count(instruction)) << q.text;
                EXPECT_EQ(n, alu[instruction]) << q.text;
                ++checked;
            } else if (q.text.find("will write-back write into") != std::string::npos) {
                ASSERT_TRUE(written.count(instruction)) << q.text;
                EXPECT_EQ(n, written[instruction]) << q.text;
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 5);
}

TEST(CliWorksheet, EscapesGiftsSpecialCharacters) {
    const unittest::TempFolder folder("corvane-worksheet");
    const auto run =
        unittest::RunCorvane("--gift - --layout hazard --steps 1-12 --seed 3 " + source("examples/hazards.def"));
    ASSERT_EQ(run.status, 0) << run.err;
    // Every question's "Step N:" colon, escaped; nothing else in the text needs it here.
    for (const std::string& line : unittest::LinesOf(run.out))
        if (!line.empty()) {
            EXPECT_NE(line.find(" Step "), std::string::npos) << line;
        }
    for (const GiftQuestion& q : readGift(run.out)) EXPECT_EQ(q.text.find("Step "), 0u);
    EXPECT_NE(run.out.find("\\:"), std::string::npos);
}

// The marks against the program name the values a question asks ("uses $1 = 8, but the program
// meant 7"): the handout's page of the step shows them, the worksheet's does not.
TEST(CliWorksheet, LeavesOutTheMarksThatWouldAnswer) {
    const unittest::TempFolder folder("corvane-worksheet");
    const std::string args = "--layout forwarding --steps 3 " + source("examples/load-use.def");
    ASSERT_EQ(unittest::RunCorvane("--handout handout.pdf " + args, {.workingFolder = folder.path()}).status, 0);
    const std::string handout = squeezed(pageText(folder.path() / "handout.pdf", 1));
    ASSERT_NE(handout.find("but the program meant"), std::string::npos) << handout;
    const auto run = unittest::RunCorvane("--worksheet sheet.pdf " + args, {.workingFolder = folder.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    const fs::path sheet = folder.path() / "sheet.pdf";
    ASSERT_EQ(pageCount(sheet), 3);
    const std::string page = squeezed(pageText(sheet, 2));
    EXPECT_NE(page.find("Step 3"), std::string::npos) << page;
    EXPECT_EQ(page.find("the program meant"), std::string::npos) << page;
}

// Bad command lines and programs: exit 1 (or 2 for assembly errors) with one reason, no file written.
TEST(CliWorksheet, RefusesWhatItCannotMake) {
    const unittest::TempFolder folder("corvane-worksheet");
    folder.Write("bad.def", "add $1, $2\nData:\n");
    folder.Write("nops.def", "nop\nnop\nData:\n");
    const std::string hazards = source("examples/hazards.def");
    struct Bad {
        std::string args;
        int status;
        const char* says;
    };
    const Bad cases[] = {
        {"--worksheet s.pdf --steps 0-3 " + hazards, 1, "--steps needs A-B or N"},
        {"--worksheet s.pdf --steps 5-2 " + hazards, 1, "--steps needs A-B or N"},
        {"--worksheet s.pdf --steps 1-501 " + hazards, 1, "at most 500 steps"},
        {"--worksheet s.pdf --count 0 " + hazards, 1, "--count needs a whole number"},
        {"--worksheet s.pdf --steps 1-4 --count 5 " + hazards, 1, "one a step, not 5"},
        {"--worksheet s.pdf --seed x " + hazards, 1, "--seed needs a whole number"},
        {"--worksheet " + hazards, 1, "no FILE given"},
        {"--worksheet - --gift - " + hazards, 1, "only one of --worksheet and --gift"},
        {"--worksheet s.pdf bad.def", 2, ""},
        {"--worksheet s.pdf --steps 1-3 nops.def", 1, "nothing to ask"},
        {"--gift s.pdf --bogus " + hazards, 1, "unknown option '--bogus'"},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.args);
        const auto run = unittest::RunCorvane(b.args, {.workingFolder = folder.path()});
        EXPECT_EQ(run.status, b.status);
        EXPECT_NE(run.err.find(b.says), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "s.pdf"));
    }
}
