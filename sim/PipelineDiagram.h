// The cycle-by-cycle pipeline diagram: one row per fetched instruction, one
// column per cycle since the last reset, each cell the stage the row's
// instruction was in. Follows a Simulator step by step; knows nothing of drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Types.h"
#include "view/Colour.h"

class Simulator;

enum class CellMark : uint8_t {
    None,     // the instruction was in the stage
    Flushed,  // the IF/ID reset discarded it in this cycle
    Bubble,   // what is left of it after the flush
};

struct DiagramRow {
    uint64_t address = 0;
    Mnemonic kind = Mnemonic::None;
    uint64_t fetchCycle = 0;  // the cycle of its IF (single-cycle: its one cycle)
    ColourKey colour = ColourKey::Stage1;
    uint64_t flushCycle = 0;  // 0: never flushed
};

struct DiagramCell {
    int stage = -1;  // 0..4 IF..WB on the pipelined layouts, 0 on the single-cycle one; -1 empty
    CellMark mark = CellMark::None;
    int passes = 0;  // single-cycle: passes of this instruction done so far (1..7)
};

class PipelineDiagram {
public:
    PipelineDiagram();

    // Catches up with the simulator: one more step is added to the diagram,
    // anything else (a reset, a layout change, a load, a missed step) starts it
    // again from what is in flight now.
    void Sync(const Simulator& sim);

    LayoutKind layout() const { return layoutKind; }
    uint64_t cycle() const { return current; }  // 1 at reset
    const std::vector<DiagramRow>& rows() const { return rowList; }
    DiagramCell CellAt(size_t row, uint64_t cycle) const;
    // Rows whose cells may be non-empty in the cycle: [first, last).
    std::pair<size_t, size_t> RowsIn(uint64_t cycle) const;

private:
    void Restart(const Simulator& sim);
    void Advance(const Simulator& sim);
    void AddRow(const Simulator& sim, uint64_t address, uint64_t fetchCycle, int slot);

    LayoutKind layoutKind = LayoutKind::Simple;
    uint64_t seenResets = ~uint64_t(0);
    uint64_t seenSteps = 0;
    uint64_t current = 1;
    int currentPass = 1;
    std::vector<DiagramRow> rowList;
    static constexpr size_t NoRow = ~size_t(0);
    size_t slotRow[5] = {NoRow, NoRow, NoRow, NoRow, NoRow};  // ring slot -> row
};

// Stage name of a cell, "IF".."WB".
const char* StageName(int stage);

// The diagram as fixed-width plain text: a header of cycle numbers, then one
// line per row (address, canonical text, cells), then a legend.
std::string DiagramText(const PipelineDiagram& diagram, const Simulator& sim);

// Canonical text of a row's instruction, without the line break.
std::string RowText(const DiagramRow& row, const Simulator& sim);
