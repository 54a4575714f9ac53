/*
 * Draws a program's pipeline diagram as fixed-width text, compact JSON or a picture. RunDiagram
 * reads the options, loads the program and passes the simulator to one writer. The text and JSON
 * writers each run the program twice through forEachFinishedRow: the first pass finds what must
 * stand before the rows, ResetLayout puts the simulator back, and the second writes each row as it
 * finishes. The picture writer runs once and keeps every cycle, since it draws them all together.
 * The JSON helpers take any writer type, so DiagramJson gives the same keys for a diagram already
 * in memory.
 */
#include "cli/Diagram.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Input.h"
#include "cli/JsonWriter.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/Picture.h"
#include "picture/Handout.h"
#include "sim/PipelineDiagram.h"
#include "sim/Simulator.h"
#include "sim/StageCaptions.h"

namespace {

// A text diagram grows with rows times cycles; beyond this it is no longer a handout.
constexpr uint64_t MaxTextSteps = 1000;

// Filled by parseOptions. format and picturePath count only when picture is true.
struct DiagramOptions {
    LayoutKind layout = LayoutKind::Pipelined;
    uint64_t steps = 12;
    bool json = false;
    std::string file;
    bool picture = false;
    PictureFormat format = PictureFormat::Png;
    std::string picturePath;
};

// A picture's cells stay within a bitmap's largest side.
constexpr uint64_t MaxPictureSteps = 500;

// Returns an error message, or an empty string when the options are good.
std::string parseOptions(int argc, char** argv, DiagramOptions& options) {
    // The rule keeps a reference to options, so options must outlive the rules. The three picture
    // rules share options.picture, which is why a second one is refused even when it repeats the
    // first.
    auto pictureRule = [&options](const char* name, PictureFormat format) {
        return OptionRule{name, true, [&options, name, format](const std::string* v) -> std::string {
                              if (!v || v->empty()) return std::string(name) + " needs a PICTURE file name";
                              if (options.picture) return "only one of --png, --svg and --pdf may be given";
                              options.picture = true;
                              options.format = format;
                              options.picturePath = *v;
                              return "";
                          }};
    };
    const std::vector<OptionRule> rules{
        // The mode's own switch, wherever it stands.
        ModeRule("--diagram"),
        FlagRule("--json", options.json),
        LayoutRule(options.layout),
        StepsRule(options.steps),
        pictureRule("--png", PictureFormat::Png),
        pictureRule("--svg", PictureFormat::Svg),
        pictureRule("--pdf", PictureFormat::Pdf),
    };
    if (std::string problem = ReadCommandLine(argc, argv, rules, true, options.file); !problem.empty()) return problem;
    // The checks across options wait until the whole line is read, as the options may come in any
    // order.
    if (options.picture && options.json) return "--json goes with the text diagram, not with a picture";
    if (options.picture && options.steps > MaxPictureSteps)
        return "a diagram picture shows at most " + std::to_string(MaxPictureSteps) + " steps";
    // A picture gets past this check too, because its own limit of 500 steps is the lower one.
    if (!options.json && options.steps > MaxTextSteps)
        return "a text diagram shows at most " + std::to_string(MaxTextSteps) + " steps (--json shows up to " +
               std::to_string(MaxSteps) + ")";
    return "";
}

// Runs the steps and hands each row to take (with its index in diagram.rows()) once its
// cells can no longer change, the rows still running at the end last. The diagram keeps
// only the last few cycles, more than a row spans, so every row is taken before it is dropped.
// Returns the run's figures.
template <class Take>
RunFigures forEachFinishedRow(Simulator& sim, uint64_t steps, Take&& take) {
    constexpr uint64_t KeptCycles = 8;
    PipelineDiagram diagram(KeptCycles);
    diagram.Sync(sim);
    uint64_t taken = 0;  // rows handed over since the reset
    // Both taken and end count rows since the reset, but rows() starts at the oldest row still
    // kept, so droppedRows() is subtracted: with 10 rows taken and 7 dropped, the next one is at
    // index 3. A take that returns false stops the hand-over.
    auto takeUpTo = [&](uint64_t end) {
        for (; taken < end; ++taken)
            if (!take(diagram, size_t(taken - diagram.droppedRows()))) return false;
        return true;
    };
    for (uint64_t step = 0; step < steps; ++step) {
        sim.Step();
        diagram.Sync(sim);
        // Rows before the first one in the current cycle are finished. When take refuses a row the
        // run ends here, and the figures cover only the steps made so far.
        if (!takeUpTo(diagram.droppedRows() + diagram.RowsIn(diagram.cycle()).first)) return diagram.figures();
    }
    // The result is not needed, as there is nothing left to stop; a caller whose take can fail
    // keeps its own flag.
    takeUpTo(diagram.droppedRows() + diagram.rows().size());
    return diagram.figures();
}

// The figures come first in the JSON (its keys are in alphabetical order), so a first
// run counts them, and the cycle the run left the program; the simulator is then started again.
RunFigures countFigures(Simulator& sim, uint64_t steps, uint64_t& diverged) {
    const RunFigures figures = forEachFinishedRow(sim, steps, [](const PipelineDiagram&, size_t) { return true; });
    // Asked before the reset, while sim still stands at the end of the run.
    diverged = DivergedCycle(sim);
    sim.ResetLayout();
    return figures;
}

// Uses the same key and array shape as putHazards, so a reader finds the reason for a marked cell
// in one place whichever kind it is.
template <class Writer>
void putBranchMark(Writer& json) {
    json.Key("hazards");
    json.BeginArray();
    json.BeginObject();
    json.Key("reason");
    json.Text(BranchDiffersKey);
    json.EndObject();
    json.EndArray();
}

// The entry for a taken branch comes before those for registers. Register values are written as
// signed numbers, so a word of 0xFFFFFFFF appears as -1.
template <class Writer>
void putHazards(Writer& json, const StageHazards& hazards) {
    json.Key("hazards");
    json.BeginArray();
    if (hazards.afterTakenBranch) {
        json.BeginObject();
        json.Key("branch");
        json.Number(hazards.branch);
        json.Key("reason");
        json.Text(AfterTakenBranchKey);
        json.EndObject();
    }
    for (uint8_t i = 0; i < hazards.count; ++i) {
        const RegisterHazard& h = hazards.uses[i];
        json.BeginObject();
        json.Key("meant");
        json.Number(int32_t(h.meant));
        json.Key("reason");
        json.Text(HazardReasonKey(h.reason));
        json.Key("register");
        json.Number(int(h.reg));
        json.Key("used");
        json.Number(int32_t(h.used));
        json.EndObject();
    }
    json.EndArray();
}

// Keys in alphabetical order, as the diagram has always listed them. Row texts are the
// assembler's own ASCII, so escaping them as Latin-1 changes nothing.
template <class Writer>
void putRow(Writer& json, const PipelineDiagram& diagram, size_t r, const Simulator& sim) {
    const bool simple = diagram.layout() == LayoutKind::Simple;
    const DiagramRow& row = diagram.rows()[r];
    json.BeginObject();
    json.Key("address");
    json.Number(row.address);
    json.Key("cells");
    json.BeginArray();
    for (uint64_t c = row.firstCycle(); c <= diagram.cycle(); ++c) {
        const DiagramCell cell = diagram.CellAt(r, c);
        // From its first cycle on, a negative stage means that the row has left the datapath, so
        // no later cycle can hold a cell.
        if (cell.stage < 0) break;
        json.BeginObject();
        // The mark is tested on both sides of the cycle key because the keys must come out sorted:
        // bubble, cycle, flushed, hazards, stage.
        if (!simple && cell.mark == CellMark::Bubble) {
            json.Key("bubble");
            json.Bool(true);
        }
        json.Key("cycle");
        json.Number(c);
        if (simple) {
            json.Key("passes");
            json.Number(cell.passes);
        } else {
            if (cell.mark == CellMark::Flushed) {
                json.Key("flushed");
                json.Bool(true);
            }
            if (cell.mark == CellMark::Hazard) {
                // A mark in the branch stage has a reason of its own; in any other stage the
                // reasons are those stored with the row.
                if (cell.stage == BranchStage)
                    putBranchMark(json);
                else
                    putHazards(json, row.hazards);
            }
            json.Key("stage");
            json.Text(StageName(cell.stage));
        }
        json.EndObject();
    }
    json.EndArray();
    json.Key("colour");
    // Counted from 1: Stage1 itself gives "stage1", and the key two places after it "stage3".
    json.Text("stage" + std::to_string(int(row.colour) - int(ColourKey::Stage1) + 1));
    json.Key("text");
    json.Text(RowText(row, sim));
    json.EndObject();
}

// Leaves the root object and the rows array open for the rows that follow; putTail must close
// them. A diverged of 0 means that the run did not leave the program, and the key is then left
// out.
template <class Writer>
void putHead(Writer& json, const RunFigures& figures, uint64_t diverged, LayoutKind layout) {
    json.BeginObject();
    json.Key("completed");
    json.Number(figures.completed);
    json.Key("cycles");
    json.Number(figures.cycles);
    if (diverged != 0) {
        json.Key("diverged");
        json.Number(diverged);
    }
    json.Key("flushed");
    json.Number(figures.flushed);
    json.Key("layout");
    json.Text(LayoutName(layout));
    json.Key("rows");
    json.BeginArray();
}

// Closes what putHead opened. stalls sorts after rows, so it cannot stand with the other figures
// in the head.
template <class Writer>
void putTail(Writer& json, const RunFigures& figures) {
    json.EndArray();
    json.Key("stalls");
    json.Number(figures.stalls);
    json.EndObject();
}

// Each piece is built by a writer of its own straight in out's buffer: ask for room, fill it,
// commit what was used. The place taken from one writer and given to the next joins the pieces
// into one document, so it has to be updated after each row.
bool writeJson(Simulator& sim, uint64_t steps, Output& out) {
    // Room for the fixed parts of a row (at most five cells), as JsonWriter asks.
    constexpr size_t RowRoom = 1536;
    uint64_t diverged = 0;
    const RunFigures figures = countFigures(sim, steps, diverged);
    JsonWriter head(out.Room(RowRoom), JsonLayout::Compact);
    putHead(head, figures, diverged, sim.layout());
    out.Commit(head.end());
    JsonPlace place = head.place();
    bool written = out.FlushIfFull();
    forEachFinishedRow(sim, steps, [&](const PipelineDiagram& diagram, size_t r) {
        // The instruction text is the one part of a row without a fixed bound, so its room is
        // worked out from the length of the source line before the writer starts.
        const size_t textBytes = sim.LineAt(diagram.rows()[r].address).text.size();
        JsonWriter row(out.Room(RowRoom + JsonWriter::StringRoom(textBytes)), JsonLayout::Compact, place);
        putRow(row, diagram, r, sim);
        out.Commit(row.end());
        place = row.place();
        // Stores the result as well as returning it: the return stops the run at the first failed
        // write, and the variable tells the code after the loop.
        return written = out.FlushIfFull();
    });
    // The tail needs about 32 characters even with a 20-digit count, so 64 are enough.
    JsonWriter end(out.Room(64), JsonLayout::Compact, place);
    putTail(end, figures);
    out.Commit(end.end());
    return written && out.Write("\n");
}

// The first pass measures the widest instruction and takes the figures printed at the end. The
// second writes the rows and collects the hazard lines, which can only be printed once the table
// is complete.
bool writeText(Simulator& sim, uint64_t steps, Output& out) {
    const LayoutKind layout = sim.layout();
    size_t instructionWidth = 0;
    const RunFigures figures = forEachFinishedRow(sim, steps, [&](const PipelineDiagram& diagram, size_t r) {
        instructionWidth = std::max(instructionWidth, RowText(diagram.rows()[r], sim).size());
        return true;
    });
    std::vector<std::string> hazards;  // listed under the legend
    const DiagramTextColumns columns(instructionWidth, CycleAfterSteps(layout, steps));
    // The second pass has to repeat the first exactly, or the measured widths would not fit its
    // rows.
    sim.ResetLayout();

    std::string line = DiagramTextHeader(columns);
    char buffer[32];
    auto pad = [&line](size_t n) { line.append(n, ' '); };
    // Writes what has gathered in line and empties it for the next one, so each line is made by
    // appending and then calling this.
    auto endLine = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        line += "\n";
        const bool written = out.Write(line);
        line.clear();
        return written;
    };
    bool written = endLine();
    forEachFinishedRow(sim, steps, [&](const PipelineDiagram& diagram, size_t r) {
        const DiagramRow& row = diagram.rows()[r];
        std::snprintf(buffer, sizeof buffer, "%6llu  ", static_cast<unsigned long long>(row.address));
        line += buffer;
        const std::string text = RowText(row, sim);
        line += text;
        // The first pass saw this same text, so the column is at least as wide; a longer text
        // would make the unsigned subtraction wrap to a huge count.
        pad(columns.instruction - text.size() + 2);
        // Up to the row's last cell, so a line ends where its stages do.
        for (uint64_t c = 1; c <= diagram.cycle(); ++c) {
            const DiagramCell cell = diagram.CellAt(r, c);
            // For a row that starts in cycle 3, cycles 1 and 2 have no stage either but must still
            // fill their columns, so an empty cell ends the row only from its first cycle on.
            if (c >= row.firstCycle() && cell.stage < 0) break;
            const std::string shown = CellText(cell, layout);
            line += shown;
            // A text wider than its column gets no padding instead of a wrapped, enormous count.
            pad(columns.cell - std::min(shown.size(), columns.cell));
            if (cell.mark == CellMark::Hazard) hazards.push_back("  " + MarkedCellLine(row, cell, sim));
        }
        return written = endLine();
    });
    line += DiagramLegend(layout);
    // endLine stands first so that it runs even after an earlier failure; the other way round,
    // line would keep its text and run into the next one.
    written = endLine() && written;
    if (!hazards.empty()) {
        line += HazardLegend;
        written = endLine() && written;
    }
    for (const std::string& hazard : hazards) {
        line += hazard;
        written = endLine() && written;
    }
    // The second pass has brought sim to the end of the run again, which is where this has to be
    // asked.
    if (const uint64_t diverged = DivergedCycle(sim); diverged != 0) {
        line += DivergedSentence(diverged);
        written = endLine() && written;
    }
    line += RunFiguresText(figures);
    return endLine() && written;
}

}  // namespace

// 11 is the length of the heading "instruction". A last cycle of 99999 still fits the
// six-character cell with its blank; 100000 makes it seven.
DiagramTextColumns::DiagramTextColumns(size_t widestText, uint64_t lastCycle)
    : instruction(std::max<size_t>(11, widestText)),
      cell(std::max<size_t>(6, std::to_string(lastCycle).size() + 1)),
      cycles(lastCycle) {}

// The heading's first eight characters match the six-digit address and two blanks that begin each
// row in writeText, so the two must change together.
std::string DiagramTextHeader(const DiagramTextColumns& columns) {
    std::string line = "  addr  instruction";
    // The heading word already fills 11 characters of the column: a width of 14 adds 3 more and
    // the gap of 2. The constructor's minimum keeps the subtraction from wrapping.
    line.append(columns.instruction - 11 + 2, ' ');
    char buffer[32];
    for (uint64_t c = 1; c <= columns.cycles; ++c) {
        std::snprintf(buffer, sizeof buffer, "%-*llu", int(columns.cell), static_cast<unsigned long long>(c));
        line += buffer;
    }
    return line;
}

// The figures are already known here, so no run is needed. The rows are those the diagram still
// holds, and sim serves only to give their texts.
std::string DiagramJson(const PipelineDiagram& diagram, const Simulator& sim) {
    JsonText json(JsonLayout::Compact);
    putHead(json, diagram.figures(), diagram.diverged(), diagram.layout());
    for (size_t r = 0; r < diagram.rows().size(); ++r) putRow(json, diagram, r, sim);
    putTail(json, diagram.figures());
    return json.Take();
}

bool WriteDiagram(Simulator& sim, uint64_t steps, bool json, Output& out) {
    return json ? writeJson(sim, steps, out) : writeText(sim, steps, out);
}

namespace {
// The diagram as the window draws it, in the colours of corvane.conf in the working folder.
int writePicture(Simulator& sim, const DiagramOptions& options, Output& out) {
    TakePictureView(sim, false, 0);
    // Drawing needs all the rows at once, so memory grows with the steps here; MaxPictureSteps,
    // checked in parseOptions, bounds it.
    PipelineDiagram diagram(PipelineDiagram::EveryCycle);
    diagram.Sync(sim);
    for (uint64_t step = 0; step < options.steps; ++step) {
        sim.Step();
        diagram.Sync(sim);
    }
    std::string bytes, error;
    // The picture is made in memory first, so a failed drawing leaves the target file untouched.
    if (!RenderDiagramPicture(diagram, sim, options.format, 1, bytes, error)) {
        std::cerr << "corvane-run: cannot draw the picture: " << error << "\n";
        return 1;
    }
    return WritePictureFile(options.picturePath, bytes, out);
}
}  // namespace

int RunDiagram(int argc, char** argv, Output& out) {
    DiagramOptions options;
    const std::string problem = parseOptions(argc, argv, options);
    if (!problem.empty()) {
        std::cerr << "corvane-run: " << problem << "\n";
        return 1;
    }
    Simulator sim;
    if (const int status = LoadProgramToRun(sim, options.file, options.layout); status != 0) return status;
    if (options.picture) return writePicture(sim, options, out);
    // Output may still be buffered when WriteDiagram returns true, so the flush has to succeed too
    // before the run counts as good.
    if (!WriteDiagram(sim, options.steps, options.json, out) || !out.Flush()) return ReportOutputFailure(out);
    return 0;
}
