/*
 * Grades a folder of programs by running each in a forked child and reporting the verdicts as a
 * table, CSV or JSON. The folder is first walked into a sorted list of rows, and each child is
 * tied to its row by index, so the list must not be reordered or resized while children run. A
 * child sends one Packet and the problem's text through a pipe; the parent polls the pipes,
 * collects the bytes and fills in the row once the pipe closes. A child that ends without a whole
 * packet leaves a crashed row. The reports then only read the finished rows.
 */
#include "cli/Grade.h"

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "cli/Input.h"
#include "cli/JsonWriter.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "settings/ReadFile.h"
#include "sim/Simulator.h"

namespace fs = std::filesystem;

namespace {

// Every row's problem is one line; a longer one is cut here.
constexpr size_t ProblemBytes = 1000;

// The match is exact: "a.DEF" does not count, nor does a file named just ".def", which has no
// extension to std::filesystem.
bool isSubmission(const fs::path& name) { return name.extension() == ".def"; }

// The grade of one file, as a child process works it out: the file read, assembled and run.
GradedFile gradeFile(const std::string& folder, const GradedFile& row, const Expectation& expected) {
    GradedFile graded{row.name, Verdict::Pass, {}, {}};
    std::string text, problem;
    std::string reason;
    // Named as the table names them, below the folder; never waited for (a FIFO, a device).
    switch (ReadRegularFile(folder + "/" + row.name, ProgramFileLimit, text, reason)) {
    case FileRead::Done: break;
    case FileRead::TooLarge:
        problem = "'" + row.name + "' is larger than " + std::to_string(MaxSourceBytes) +
                  " bytes, the most a program source may hold";
        break;
    default: problem = "cannot read '" + row.name + "': " + reason;
    }
    if (!problem.empty()) {
        graded.verdict = Verdict::Unreadable;
        graded.problem = problem;
        return graded;
    }
    ViewState view;
    // The view and simulator are new for each file, so no state carries over, even when several
    // files are graded in the parent itself.
    Simulator sim(view);
    const Grade grade = GradeProgram(sim, std::move(text), expected);
    graded.verdict = grade.verdict;
    graded.run = grade.run;
    if (!grade.problems.empty()) graded.problem = grade.problems.front().substr(0, ProblemBytes);
    return graded;
}

// What a child sends back through its pipe: the figures, then the problem's bytes.
struct Packet {
    // The struct crosses the pipe as raw memory, padding included. That works because both ends
    // are the same program, split by fork, and so agree on its layout.
    uint8_t verdict;
    uint8_t finished;
    uint64_t steps, cycles, completed;
    uint32_t problemBytes;
};

// A pipe may take only part of the bytes, so the rest is offered again until none is left. An
// interrupted write is retried; any other failure gives false.
bool writeAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

// Exit status 0 means the whole packet was written; an exception or a failed write leaves it at 1.
// finishChild relies on this before it looks at the bytes.
[[noreturn]] void childGrades(int fd, const std::string& folder, const GradedFile& row, const Expectation& expected) {
    int status = 1;
    try {
        const GradedFile graded = gradeFile(folder, row, expected);
        // The values stand in the order of Packet's fields.
        const Packet packet{uint8_t(graded.verdict), graded.run.finished,  graded.run.steps,
                            graded.run.cycles,       graded.run.completed, uint32_t(graded.problem.size())};
        std::string bytes(reinterpret_cast<const char*>(&packet), sizeof packet);
        bytes += graded.problem;
        if (writeAll(fd, bytes.data(), bytes.size())) status = 0;
    } catch (...) {
    }
    // Nothing of the parent's (its buffers, its exit handlers) is the child's to finish.
    ::_exit(status);
}

// A child's bytes read back into its row; false when they are not a whole packet.
bool readPacket(const std::string& bytes, GradedFile& row) {
    // The row is changed only after every check has passed. The verdict's range is tested before
    // the cast to the enum, and the length must match exactly: a 40-byte problem needs sizeof
    // packet + 40 bytes, no fewer and no more.
    Packet packet{};
    if (bytes.size() < sizeof packet) return false;
    std::memcpy(&packet, bytes.data(), sizeof packet);
    if (packet.verdict >= VerdictCount || bytes.size() != sizeof packet + packet.problemBytes) return false;
    row.verdict = Verdict(packet.verdict);
    row.run = {packet.finished != 0, packet.steps, packet.cycles, packet.completed};
    row.problem = bytes.substr(sizeof packet);
    return true;
}

// The status is waitpid's, not a plain exit code, so it is taken apart with the W macros. Status 0
// can appear in this text too, when a child exits normally but its packet is not whole.
std::string endedText(int status) {
    if (WIFSIGNALED(status)) {
        const char* name = strsignal(WTERMSIG(status));
        return "stopped by signal " + std::to_string(WTERMSIG(status)) + (name ? " (" + std::string(name) + ")" : "");
    }
    return "ended without a verdict (exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
}

// A running child as the parent sees it: fd is the read end of its pipe, row its index in the
// list, and bytes what has arrived so far. finishChild closes fd and reaps pid.
struct Child {
    pid_t pid;
    int fd;
    size_t row;
    std::string bytes;
};

// Starts one child and leaves the parent with the read end only. The parent must close its copy of
// the write end: while any copy is open, reading the pipe never reaches end of file and the child
// would never count as finished. On false nothing is left open and child is unchanged.
bool startChild(const std::string& folder, std::vector<GradedFile>& rows, size_t row, const Expectation& expected,
                const std::vector<Child>& running, Child& child) {
    int ends[2];
    if (::pipe(ends) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    if (pid == 0) {
        ::close(ends[0]);
        // Fork copied the read ends of the other children's pipes as well; this child has no use
        // for them. childGrades does not return, so the child never reaches the parent's code
        // below.
        for (const Child& other : running) ::close(other.fd);
        childGrades(ends[1], folder, rows[row], expected);
    }
    ::close(ends[1]);
    child = {pid, ends[0], row, {}};
    return true;
}

void finishChild(Child& child, std::vector<GradedFile>& rows) {
    ::close(child.fd);
    int status = 0;
    // waitpid is repeated when a signal interrupts it, as status is only filled in by a call that
    // succeeds.
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    GradedFile& row = rows[child.row];
    // Both are needed, a clean exit and a whole packet. Otherwise the row becomes Crashed, its
    // figures are cleared and the way the child ended becomes the problem.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && readPacket(child.bytes, row)) return;
    row.verdict = Verdict::Crashed;
    row.run = {};
    row.problem = endedText(status);
}

// Latin-1 bytes a table line can show: controls would break the line.
std::string shown(std::string_view text) {
    // Each control byte is replaced by one '?' and not dropped, so the text keeps its length.
    // Bytes from 0x80 up stay as they are.
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

// Tells whether the row has figures to show. A run stopped by the step limit has them; for the
// other verdicts the table prints "-", CSV an empty field and JSON null.
bool ran(const GradedFile& row) {
    return row.verdict == Verdict::Pass || row.verdict == Verdict::Wrong || row.verdict == Verdict::StepLimit;
}

std::string cpiText(const GradedFile& row) {
    char cpi[32];
    FormatCpi(row.run, cpi, sizeof cpi);
    return cpi;
}

// Quotes a field only if it holds a comma, a quote or a line break, and doubles the quotes inside:
// a,"b" becomes "a,""b""".
std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The cells are all built before any line is written, since a column's width depends on its
// longest cell, headings included.
std::string tableReport(const std::vector<GradedFile>& rows) {
    struct Cells {
        std::string file, verdict, cycles, completed, cpi;
        // Points into rows, or at the heading, to save copying the text; rows must stay unchanged
        // while the cells are in use.
        const std::string* problem;
    };
    std::vector<Cells> cells;
    cells.reserve(rows.size() + 1);
    static const std::string heading = "first difference";
    cells.push_back({"file", "verdict", "cycles", "completed", "CPI", &heading});
    size_t passed = 0;
    for (const GradedFile& row : rows) {
        passed += row.verdict == Verdict::Pass;
        const bool figures = ran(row);
        cells.push_back({shown(row.name), VerdictName(row.verdict), figures ? std::to_string(row.run.cycles) : "-",
                         figures ? std::to_string(row.run.completed) : "-", figures ? cpiText(row) : "-",
                         &row.problem});
    }
    size_t width[5] = {};
    for (const Cells& c : cells) {
        width[0] = std::max(width[0], c.file.size());
        width[1] = std::max(width[1], c.verdict.size());
        width[2] = std::max(width[2], c.cycles.size());
        width[3] = std::max(width[3], c.completed.size());
        width[4] = std::max(width[4], c.cpi.size());
    }
    // The subtraction cannot wrap below zero, because w is the largest size found in that column.
    const auto left = [](const std::string& text, size_t w) { return text + std::string(w - text.size(), ' '); };
    const auto right = [](const std::string& text, size_t w) { return std::string(w - text.size(), ' ') + text; };
    std::string text;
    for (const Cells& c : cells) {
        std::string line = left(c.file, width[0]) + "  " + left(c.verdict, width[1]) + "  " +
                           right(c.cycles, width[2]) + "  " + right(c.completed, width[3]) + "  " +
                           right(c.cpi, width[4]);
        // The problem is the last column, so it needs no width and may be of any length.
        if (!c.problem->empty()) line += "  " + shown(*c.problem);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    // The total counts rows, so a subfolder that could not be read counts as a file that did not
    // pass.
    text += std::to_string(passed) + " of " + std::to_string(rows.size()) + " files pass\n";
    return text;
}

// Every row has six fields: without figures, ",," stands for three empty ones. The CPI is also
// left empty when no instruction completed.
std::string csvReport(const std::vector<GradedFile>& rows) {
    std::string text = "file,verdict,cycles,completed,cpi,difference\n";
    for (const GradedFile& row : rows) {
        const bool figures = ran(row);
        text += csvField(row.name) + "," + VerdictName(row.verdict) + "," +
                (figures ? std::to_string(row.run.cycles) + "," + std::to_string(row.run.completed) + "," +
                               (row.run.completed ? cpiText(row) : "")
                         : ",,") +
                "," + csvField(row.problem) + "\n";
    }
    return text;
}

std::string jsonReport(const std::vector<GradedFile>& rows, const Expectation& expected) {
    JsonText json(JsonLayout::Spaced);
    size_t passed = 0;
    json.BeginObject();
    json.Key("layout");
    json.Text(LayoutName(expected.layout));
    json.Key("files");
    json.BeginArray();
    for (const GradedFile& row : rows) {
        passed += row.verdict == Verdict::Pass;
        const bool figures = ran(row);
        json.BeginObject();
        json.Key("file");
        json.Text(row.name);
        json.Key("verdict");
        json.Text(VerdictName(row.verdict));
        json.Key("cycles");
        figures ? json.Number(row.run.cycles) : json.Null();
        json.Key("completed");
        figures ? json.Number(row.run.completed) : json.Null();
        json.Key("cpi");
        // The count is tested before the division, so a run that completed nothing gives null.
        // With 150 cycles and 100 completed, Fixed2 gets 1.5.
        figures&& row.run.completed ? json.Fixed2(double(row.run.cycles) / double(row.run.completed)) : json.Null();
        json.Key("difference");
        row.problem.empty() ? json.Null() : json.Text(row.problem);
        json.EndObject();
    }
    json.EndArray();
    json.Key("passed");
    json.Number(passed);
    json.Key("total");
    json.Number(rows.size());
    json.EndObject();
    return json.Take() + "\n";
}

// "graded 120 of 300 files" on a terminal's standard error, for batches that take a while.
class ProgressLine {
public:
    explicit ProgressLine(size_t total) : total(total), shown(::isatty(STDERR_FILENO) == 1) {}
    // Blanks the line with a carriage return, as many spaces as the longest line drawn, and
    // another return: 23 characters take 25 bytes. If nothing was drawn, nothing is written.
    ~ProgressLine() {
        if (written == 0) return;
        std::string blank(written + 2, ' ');
        blank.front() = blank.back() = '\r';
        say(blank);
    }
    void Update(size_t done) {
        if (!shown) return;
        const auto now = std::chrono::steady_clock::now();
        // Nothing is shown in the first half second, so short batches stay quiet; after that the
        // line is redrawn at most ten times a second.
        if (now - start < std::chrono::milliseconds(500) || now - last < std::chrono::milliseconds(100)) return;
        last = now;
        const std::string line = "graded " + std::to_string(done) + " of " + std::to_string(total) + " files";
        std::string text = "\r";
        text += line;
        // Spaces cover what a longer earlier line would leave standing at the end.
        text.append(written > line.size() ? written - line.size() : 0, ' ');
        say(text);
        written = std::max(written, line.size());
    }

private:
    // Written straight to the descriptor, with the result dropped on purpose: a failed progress
    // line must not affect the grading. The "!" quiets the compiler's unused-result warning, which
    // a cast to void alone may not.
    static void say(const std::string& text) { (void)!::write(STDERR_FILENO, text.data(), text.size()); }
    size_t total;
    bool shown;
    size_t written = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now(), last{};
};

}  // namespace

// The affinity mask comes first, as it can allow fewer processors than are online. If it cannot be
// read, the online count is used, and 1 if that fails as well.
unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return unsigned(CPU_COUNT(&set));
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? unsigned(online) : 1;
}

bool ListSubmissions(const std::string& folder, std::vector<GradedFile>& rows, std::string& reason) {
    rows.clear();
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        // is_directory can say no without an error, when the path exists but is something else;
        // the reason is then supplied here.
        reason = error ? error.message() : std::strerror(ENOTDIR);
        return false;
    }
    // Folders below are walked by hand, never through a link, so a loop of links cannot trap
    // the walk and a folder that cannot be read becomes a row instead of an end.
    std::vector<std::string> pending{""};
    bool top = true;
    while (!pending.empty()) {
        const std::string below = std::move(pending.back());
        pending.pop_back();
        const fs::path path = below.empty() ? fs::path(folder) : fs::path(folder) / below;
        fs::directory_iterator it(path, error), end;
        // Opening the folder and moving to the next entry report through the same error, checked
        // after the loop. Rows found before a failure further down are kept.
        for (; !error && it != end; it.increment(error)) {
            const std::string name = (below.empty() ? "" : below + "/") + it->path().filename().string();
            std::error_code kindError;
            // symlink_status looks at the link itself, so a linked folder is not entered. The
            // folder test comes first: a real folder named "x.def" is walked, not graded.
            if (it->symlink_status(kindError).type() == fs::file_type::directory)
                pending.push_back(name);
            else if (isSubmission(it->path()))
                rows.push_back({name, Verdict::Crashed, {}, "not graded"});
        }
        if (error) {
            // Only the first round reads folder itself, and only its failure ends the listing.
            if (top) {
                reason = error.message();
                return false;
            }
            // The verdict Unreadable makes GradeSubmissions pass over this row, which has no
            // program to run.
            rows.push_back({below + "/", Verdict::Unreadable, {}, "cannot read the folder: " + error.message()});
            error.clear();
        }
        top = false;
    }
    std::sort(rows.begin(), rows.end(), [](const GradedFile& a, const GradedFile& b) { return a.name < b.name; });
    return true;
}

// Each round tops up the running children, waits for bytes on their pipes and reads what has come.
// next is the first row not yet started and done counts the finished ones; they differ by the
// children still running.
void GradeSubmissions(const std::string& folder, std::vector<GradedFile>& rows, const Expectation& expected,
                      unsigned jobs, const std::function<void(size_t done)>& progress) {
    std::vector<Child> running;
    running.reserve(jobs);
    std::vector<pollfd> waiting;
    size_t next = 0, done = 0;
    char buffer[4096];
    while (next < rows.size() || !running.empty()) {
        // A jobs of 0 is treated as 1, as otherwise no child would start and the loop would not
        // end.
        while (next < rows.size() && running.size() < std::max(jobs, 1u)) {
            // A row at next has not been graded yet, so Unreadable here can only come from the
            // listing.
            if (rows[next].verdict == Verdict::Unreadable) {
                ++next;
                ++done;
                continue;
            }
            Child child{};
            if (!startChild(folder, rows, next, expected, running, child)) {
                // No process to spare: the file is graded here, which is safe, only not apart.
                if (running.empty()) {
                    rows[next] = gradeFile(folder, rows[next], expected);
                    ++next;
                    ++done;
                    progress(done);
                }
                // While other children run, next stays put and the same row is tried again in the
                // next round, when one of them may have ended.
                break;
            }
            running.push_back(std::move(child));
            ++next;
        }
        // Nothing to wait for: the rows left were unreadable or one was just graded here. The
        // outer condition decides whether more remain.
        if (running.empty()) continue;
        waiting.clear();
        // waiting[i] belongs to running[i]; the reading loop below depends on that match.
        for (const Child& child : running) waiting.push_back({child.fd, POLLIN, 0});
        // The 100 ms limit lets progress be called even when no child has anything to say.
        if (::poll(waiting.data(), waiting.size(), 100) < 0 && errno != EINTR) break;
        // Going backwards keeps the two lists matched while children are erased. With three
        // running, erasing number 1 moves number 2 into its place, but 2 was already handled and 0
        // is next.
        for (size_t i = running.size(); i-- > 0;) {
            // Any event counts, not just POLLIN: a child that ended without writing may show only
            // a hang-up, and the read then returns 0.
            if (waiting[i].revents == 0) continue;
            // One read per child and round; poll has reported the pipe, so this does not block.
            // Longer output is picked up in later rounds.
            const ssize_t n = ::read(running[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                running[i].bytes.append(buffer, size_t(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // Reached at end of file or on a read error, with all the bytes that will be used
            // already in the child's buffer.
            finishChild(running[i], rows);
            running.erase(running.begin() + std::ptrdiff_t(i));
            ++done;
        }
        progress(done);
    }
}

std::string GradeReport(const std::vector<GradedFile>& rows, const Expectation& expected, GradeFormat format) {
    switch (format) {
    case GradeFormat::Csv: return csvReport(rows);
    case GradeFormat::Json: return jsonReport(rows, expected);
    case GradeFormat::Table: break;
    }
    return tableReport(rows);
}

int RunGradeFolder(const std::string& folder, const Expectation& expected, GradeFormat format, Output& out) {
    std::vector<GradedFile> rows;
    std::string reason;
    if (!ListSubmissions(folder, rows, reason)) {
        std::cerr << "corvane-run: cannot read the folder '" << folder << "': " << reason << "\n";
        return 1;
    }
    {
        // The block ends the progress line's life before the report is written, so its destructor
        // clears the terminal line first.
        ProgressLine progress(rows.size());
        GradeSubmissions(folder, rows, expected, UsableCores(), [&progress](size_t done) { progress.Update(done); });
    }
    if (!out.Write(GradeReport(rows, expected, format)) || !out.Flush()) return ReportOutputFailure(out);
    // A folder without submissions counts as passing: all_of is true for no rows, and the result
    // is 0.
    const bool allPass =
        std::all_of(rows.begin(), rows.end(), [](const GradedFile& row) { return row.verdict == Verdict::Pass; });
    return allPass ? 0 : 3;
}
