// The cycle-by-cycle pipeline diagram: one row per fetched instruction, one
// column per cycle since the last reset, each cell the stage the row's
// instruction was in. Follows a Simulator step by step; knows nothing of drawing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/Types.h"
#include "sim/Hazards.h"
#include "sim/Simulator.h"
#include "view/Colour.h"

class Simulator;

enum class CellMark : uint8_t {
    None,     // the instruction was in the stage
    Flushed,  // a taken branch discarded it in this cycle
    Bubble,   // what is left of it after the flush, or a bubble a stall inserted
    Hazard,   // marked against the program: in EX DiagramRow::hazards, in MEM DiagramRow::branch
    Stall,    // held in the stage it was in the cycle before (the stage repeated)
};

struct DiagramRow {
    uint64_t address = 0;
    Mnemonic kind = Mnemonic::None;
    uint64_t fetchCycle = 0;  // the cycle of its IF (single-cycle: its one cycle)
    ColourKey colour = ColourKey::Stage1;
    uint64_t flushCycle = 0;               // 0: never flushed
    StageHazards hazards;                  // its marks in EX
    BranchMark branch = BranchMark::None;  // its mark in MEM
    // The hazard layout: cycles a stall held it in IF and in ID (0 or 1 each), and the
    // bubbles a stall inserts, which stand where their instruction would have been in EX
    // (fetchCycle is counted as if they had been fetched two cycles before).
    uint8_t heldInIf = 0;
    uint8_t heldInId = 0;
    bool bubble = false;

    uint64_t firstCycle() const { return bubble ? fetchCycle + 2 : fetchCycle; }
    uint64_t lastCycle() const { return fetchCycle + 4 + heldInIf + heldInId; }
    // Its stage in a cycle, -1 outside its cycles.
    int stageAt(uint64_t cycle) const;
    // Whether it was held in its stage during the cycle before (its cell repeats the stage).
    bool heldAt(uint64_t cycle) const;
};

// The figures of a run since the last reset. A cycle is one column of the diagram.
struct RunFigures {
    uint64_t cycles = 0;
    uint64_t completed = 0;  // instructions through WB (single-cycle: through their seventh pass)
    uint64_t stalls = 0;     // cycles a stall held IF and ID (the hazard layout)
    uint64_t flushed = 0;    // instructions a taken branch discarded
};

// "Cycles: 13   Completed: 6   CPI: 2.17   Stalls: 0   Flushed: 2", CPI "—" before the first completion.
std::string RunFiguresText(const RunFigures& figures);
// The same into buffer (always terminated), for whoever must not allocate; returns the length.
size_t FormatRunFigures(const RunFigures& figures, char* buffer, size_t size);

struct DiagramCell {
    int stage = -1;  // 0..4 IF..WB on the pipelined layouts, 0 on the single-cycle one; -1 empty
    CellMark mark = CellMark::None;
    int passes = 0;  // single-cycle: passes of this instruction done so far (1..7)
};

class PipelineDiagram : public ClockObserver {
public:
    // Keeps every cycle since the reset (a handout of a whole run).
    static constexpr uint64_t EveryCycle = 0;
    // What the window keeps: memory stays flat however long the run.
    static constexpr uint64_t WindowCycles = 2000;

    // keptCycles: how many of the latest cycles are kept; rows that end before them
    // are dropped. EveryCycle keeps them all.
    explicit PipelineDiagram(uint64_t keptCycles = EveryCycle);

    // Catches up with the simulator: one more step is added to the diagram,
    // anything else (a reset, a layout change, a load, a missed step) starts it
    // again from what is in flight now. Set as the simulator's observer, the
    // diagram sees every step and so keeps the whole history.
    void Sync(const Simulator& sim);
    void ClockMoved(const Simulator& sim) override { Sync(sim); }

    LayoutKind layout() const { return layoutKind; }
    uint64_t cycle() const { return current; }  // 1 at reset
    // The oldest cycle kept (1 until cycles are dropped).
    uint64_t firstCycle() const { return firstKept; }
    // Rows with a cell in a kept cycle, in fetch order.
    std::span<const DiagramRow> rows() const { return std::span(rowList).subspan(front); }
    // Rows dropped since the reset: rows()[i] is the (droppedRows() + i)-th row fetched.
    uint64_t droppedRows() const { return dropped + front; }
    // Empty before firstCycle().
    DiagramCell CellAt(size_t row, uint64_t cycle) const;
    // Rows whose cells may be non-empty in the cycle: [first, last).
    std::pair<size_t, size_t> RowsIn(uint64_t cycle) const;
    // Counted since the reset, dropped rows included.
    RunFigures figures() const;
    // The cycle from which the run no longer follows the program, 0 while it does (sim/Hazards.h).
    uint64_t diverged() const { return divergedAt; }

private:
    void Restart(const Simulator& sim);
    void Advance(const Simulator& sim);
    void AddRow(const Simulator& sim, uint64_t address, uint64_t fetchCycle, int slot);
    // The hazard layout's stall of the last step: IF and ID held, a bubble into EX.
    void NoteStall(const Simulator& sim);
    void DropOldRows();

    uint64_t kept;
    LayoutKind layoutKind = LayoutKind::Simple;
    uint64_t seenResets = ~uint64_t(0);
    uint64_t seenSteps = 0;
    uint64_t current = 1;
    uint64_t firstKept = 1;
    int currentPass = 1;
    // Rows before `front` are dropped but still stored; they are erased in one go
    // once there are as many as are kept, so a step costs the same on average.
    std::vector<DiagramRow> rowList;
    size_t front = 0;
    uint64_t dropped = 0;  // rows erased from rowList since the reset
    static constexpr size_t NoRow = ~size_t(0);
    size_t slotRow[5] = {NoRow, NoRow, NoRow, NoRow, NoRow};  // ring slot -> index in rowList
    uint64_t completed = 0;
    uint64_t flushed = 0;
    uint64_t stalls = 0;
    uint64_t divergedAt = 0;
    void NoteStages(const Simulator& sim);
};

// A line for the window when cycles were dropped, e.g. "Cycles before 1,234 are
// not kept (the last 2,000 are shown)."; empty when every cycle is kept.
std::string DroppedCyclesNote(const PipelineDiagram& diagram);

// Stage name of a cell, "IF".."WB".
const char* StageName(int stage);
// A cell as the text diagram shows it: "IF", "ID*" (flushed), "(EX)" (bubble), "EX!"
// (a wrong register value used), "3/7" (single-cycle passes), or empty. A stall's cell
// repeats the stage's name.
std::string CellText(const DiagramCell& cell, LayoutKind layout);

// The diagram as fixed-width plain text: a header of cycle numbers, then one
// line per row (address, canonical text, cells), then a legend, the wrong values
// used and the run's figures. The kept cycles only.
std::string DiagramText(const PipelineDiagram& diagram, const Simulator& sim);

// Canonical text of a row's instruction, without the line break.
std::string RowText(const DiagramRow& row, const Simulator& sim);

// The line under the cells that explains their marks.
const char* DiagramLegend(LayoutKind layout);

// The legend line for "X!" cells.
inline constexpr const char* HazardLegend = "X!: departs from the program as the single-cycle layout runs it:";
// A marked row as the text diagram lists it under the legend, e.g.
// "  cycle 4: ADD $2, $1, $1 uses $1 = 8, but the program meant 7 (load-use hazard)"; its EX mark.
std::string HazardLine(const DiagramRow& row, const Simulator& sim);
// Its MEM mark: "  cycle 8: BEQ $1, $2, 3 branches the other way than in the program (its operands were wrong)".
std::string BranchLine(const DiagramRow& row, const Simulator& sim);
// The lines of the marked cells of the kept cycles, row by row, without the indent: what the
// text diagram lists under HazardLegend.
std::vector<std::string> MarkedLines(const PipelineDiagram& diagram, const Simulator& sim);
// The line for a marked cell, without the indent; empty for a cell without a mark.
std::string MarkedCellLine(const DiagramRow& row, const DiagramCell& cell, const Simulator& sim);
