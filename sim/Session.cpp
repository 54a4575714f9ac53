// What every front end does with a simulator besides stepping it: load a program, restart, step back.
#include <string>
#include <utility>

#include "settings/ReadFile.h"
#include "sim/Simulator.h"

static_assert(ProgramFileLimit.bytes == MaxSourceBytes);

void Simulator::SetDiagnostics(DiagnosticSink sink) {
    // The components keep pointing at the member, so a new sink reaches them too.
    diagnostics = std::move(sink);
}

Simulator::Load Simulator::LoadProgramText(std::string text) {
    auto newScanner = std::make_unique<Scanner>();
    auto newProgram = std::make_unique<Program>(*newScanner);
    newProgram->TakeSource(std::move(text));
    // The old program refers to the old scanner, so it goes first.
    programStore = std::move(newProgram);
    scanner = std::move(newScanner);
    return StartProgram(programStore->Assemble(""));
}

Simulator::Load Simulator::StartProgram(bool assembledWithoutErrors) {
    parsed = assembledWithoutErrors;
    // The marks belonged to the instructions of the program that was there.
    marks.Clear();
    ResetLayout();
    return parsed ? Load::Ready : Load::Errors;
}

Simulator::Load Simulator::LoadProgramFile(const std::string& path, std::string* reason) {
    // Read whole before anything is replaced: a file that cannot be read, or fails
    // part way through, leaves the program as it was.
    std::string text, problem;
    if (ReadRegularFile(path, ProgramFileLimit, text, problem) != FileRead::Done) {
        if (diagnostics) diagnostics("File Error");
        if (reason) *reason = std::move(problem);
        return Load::Unreadable;
    }
    return LoadProgramText(std::move(text));
}

bool Simulator::StepBack() {
    if (stepCount == 0) return false;
    const uint64_t steps = stepCount - 1;
    ResetLayout();
    for (uint64_t i = 0; i < steps; ++i) Step();
    return true;
}
