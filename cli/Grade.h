// corvane-run --grade DIR: every .def file under a folder graded against one expectation,
// each in a child process of its own (a crash, an endless loop or unreadable bytes stay
// with their file), on all cores, the rows sorted by file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/Expectation.h"

class Output;

struct GradedFile {
    std::string name;  // the path below the folder, with '/' between folders
    Verdict verdict = Verdict::Pass;
    FinishedRun run;
    std::string problem;  // the first of the grade's problems; empty for a pass
};

// The .def files under folder (folders that cannot be read are rows of their own, unreadable),
// sorted by name. False with the reason when folder itself cannot be read.
bool ListSubmissions(const std::string& folder, std::vector<GradedFile>& rows, std::string& reason);

// Grades the listed rows in place, with at most jobs child processes at a time;
// progress(done) is called as files finish.
void GradeSubmissions(const std::string& folder, std::vector<GradedFile>& rows, const Expectation& expected,
                      unsigned jobs, const std::function<void(size_t done)>& progress);

// How many processors this process may run on.
unsigned UsableCores();

enum class GradeFormat { Table, Csv, Json };

// The rows as the format writes them.
std::string GradeReport(const std::vector<GradedFile>& rows, const Expectation& expected, GradeFormat format);

// The mode: 0 when every file passes, 3 when any does not, 1 when the folder cannot be read
// or the report cannot be written.
int RunGradeFolder(const std::string& folder, const Expectation& expected, GradeFormat format, Output& out);
