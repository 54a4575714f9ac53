/*
 * Builds the diagram as rows of a few numbers each and works out a cell from them on request. Sync
 * is the entry: it adds one step through Advance or rebuilds from the simulator through Restart,
 * and both then note what stands in the stages and drop old rows. slotRow ties the simulator's
 * five ring slots to indexes in rowList, so code that inserts or erases rows must shift those
 * indexes too. The text functions further down read the rows and cells without changing them.
 */
#include "sim/PipelineDiagram.h"

#include <algorithm>
#include <cstdio>

#include "model/PC.h"
#include "sim/Simulator.h"
#include "sim/StageCaptions.h"

namespace {
constexpr uint64_t EmptySlot = ~uint64_t(0);
constexpr const char* StageNames[5] = {"IF", "ID", "EX", "MEM", "WB"};
}  // namespace

const char* StageName(int stage) { return stage >= 0 && stage < 5 ? StageNames[stage] : ""; }

// Takes the held cycles out of the distance from the fetch. With fetchCycle 3 and heldInId 1,
// cycles 4 and 5 both give ID (t is 1 and 2, within 1 + 1), and cycle 6 gives 3 - 1 = 2, EX. A
// bubble has no stage before EX because firstCycle cuts it off.
int DiagramRow::stageAt(uint64_t cycle) const {
    if (cycle < firstCycle() || cycle > lastCycle()) return -1;
    uint64_t t = cycle - fetchCycle;
    if (t <= heldInIf) return 0;
    t -= heldInIf;
    if (t <= 1u + heldInId) return 1;
    return int(t - heldInId);
}

bool DiagramRow::heldAt(uint64_t cycle) const {
    const int stage = stageAt(cycle);
    return stage >= 0 && stage <= 1 && cycle > fetchCycle && stageAt(cycle - 1) == stage;
}

namespace {
// How many cycles after its fetch a row can still have a cell.
uint64_t rowSpan(LayoutKind layout) {
    if (layout == LayoutKind::Simple) return 0;
    return layout == LayoutKind::Hazard ? 6 : 4;  // held at most once in IF and once in ID
}
// A row's last cycle with a cell.
uint64_t endOf(const DiagramRow& row, LayoutKind layout) {
    // lastCycle counts five stages, but a single-cycle row has one column, that of its fetch.
    return layout == LayoutKind::Simple ? row.fetchCycle : row.lastCycle();
}
}  // namespace

PipelineDiagram::PipelineDiagram(uint64_t keptCycles) : kept(keptCycles) {
    // Bounded: at most a row per kept cycle, the in-flight ones and as many dropped
    // rows again before they are erased, so the vector never grows after this.
    rowList.reserve(kept == EveryCycle ? 256 : size_t(2 * kept + 8));
}

// Calling it twice for one step changes nothing, which keeps the counts from rising twice. A gap
// of two or more steps cannot be filled in and leads to Restart. seenResets starts at the largest
// value, so the first call restarts as well.
void PipelineDiagram::Sync(const Simulator& sim) {
    if (sim.resetCount() == seenResets && sim.layout() == layoutKind) {
        if (sim.stepsSinceReset() == seenSteps) return;
        if (sim.stepsSinceReset() == seenSteps + 1) {
            Advance(sim);
            return;
        }
    }
    Restart(sim);
}

// slot is -1 on the single-cycle layout, which uses no ring slot here. An address without an
// instruction makes no row, and its slot is set to NoRow so that later marks do not land on the
// row that used the slot before.
void PipelineDiagram::AddRow(const Simulator& sim, uint64_t address, uint64_t fetchCycle, int slot) {
    if (address == EmptySlot || sim.program().KindAt(address) == Mnemonic::None) {
        if (slot >= 0) slotRow[slot] = NoRow;
        return;
    }
    DiagramRow row;
    row.address = address;
    row.kind = sim.program().KindAt(address);
    row.fetchCycle = fetchCycle;
    row.colour = slot >= 0 ? ColourKey(int(ColourKey::Stage1) + slot) : ColourKey::Stage1;
    rowList.push_back(row);
    if (slot >= 0) slotRow[slot] = rowList.size() - 1;
}

// With 2000 cycles kept, cycle 2001 moves firstKept to 2. Rows that ended earlier are at first
// just passed over by front; erasing waits until front reaches kept, because each erase moves the
// remaining rows.
void PipelineDiagram::DropOldRows() {
    if (kept == EveryCycle || current <= kept) return;
    firstKept = current - kept + 1;
    while (front < rowList.size() && endOf(rowList[front], layoutKind) < firstKept) ++front;
    if (front < kept) return;
    rowList.erase(rowList.begin(), rowList.begin() + std::ptrdiff_t(front));
    // After 2000 rows are erased, index 2003 becomes 3, and a slot whose row is gone gets NoRow.
    for (size_t& r : slotRow) r = r == NoRow || r < front ? NoRow : r - front;
    dropped += front;
    front = 0;
}

// Starts over with zero counts and what the simulator holds now. layoutKind must be set first, as
// NoteStages and DropOldRows depend on it.
void PipelineDiagram::Restart(const Simulator& sim) {
    layoutKind = sim.layout();
    seenResets = sim.resetCount();
    seenSteps = sim.stepsSinceReset();
    current = CurrentCycle(sim);
    firstKept = 1;
    rowList.clear();
    front = 0;
    dropped = 0;
    completed = flushed = stalls = 0;
    divergedAt = 0;
    std::fill(std::begin(slotRow), std::end(slotRow), NoRow);
    if (layoutKind == LayoutKind::Simple) {
        currentPass = int(seenSteps % PassesPerInstruction) + 1;
        AddRow(sim, sim.pc()->port(PC::Output)->value(), current, -1);
        NoteStages(sim);
        DropOldRows();
        return;
    }
    // What is in flight now, oldest first; earlier history is not known.
    for (int s = 4; s >= 0; --s) {
        // A stage deeper than the run is long is skipped: in cycle 3 just stages 2, 1 and 0 are
        // looked at, with fetches in cycles 1, 2 and 3.
        if (current <= uint64_t(s)) continue;
        const int slot = sim.slotOfStage(s);
        AddRow(sim, sim.slotAddresses()[size_t(slot)], current - uint64_t(s), slot);
        if (slotRow[slot] == NoRow) continue;
        const Simulator::Flush flush = sim.slotFlushes()[size_t(slot)];
        if (flush == Simulator::Flush::ThisStep) rowList[slotRow[slot]].flushCycle = current;
        // Earlier does not say which cycle, and any past one makes the present cell a bubble.
        if (flush == Simulator::Flush::Earlier) rowList[slotRow[slot]].flushCycle = current - 1;
        if (flush != Simulator::Flush::None) ++flushed;
    }
    NoteStages(sim);
    DropOldRows();
}

void PipelineDiagram::Advance(const Simulator& sim) {
    seenSteps = sim.stepsSinceReset();
    if (layoutKind == LayoutKind::Simple) {
        currentPass = int(seenSteps % PassesPerInstruction) + 1;
        if (currentPass == 1) {
            current = CurrentCycle(sim);
            AddRow(sim, sim.pc()->port(PC::Output)->value(), current, -1);
            DropOldRows();
        }
        NoteStages(sim);
        return;
    }
    ++current;
    if (sim.stalledInLastStep()) {
        NoteStall(sim);
    } else {
        const int fetched = sim.ringIndex();
        AddRow(sim, sim.slotAddresses()[size_t(fetched)], current, fetched);
    }
    // Flushes are written before NoteStages, which then passes over the discarded rows. The tests
    // on bubble and flushCycle keep stall bubbles out of the count and count no row twice.
    for (int slot = 0; slot < 5; ++slot) {
        if (sim.slotFlushes()[size_t(slot)] != Simulator::Flush::ThisStep || slotRow[slot] == NoRow) continue;
        DiagramRow& row = rowList[slotRow[slot]];
        if (row.bubble) continue;
        if (row.flushCycle == 0) {
            row.flushCycle = current;
            ++flushed;
        }
    }
    NoteStages(sim);
    DropOldRows();
}

// Runs after current has moved on. A row that was in IF or ID a cycle ago gets its held count set
// to 1, so stageAt gives the same stage again and the later stages come a cycle later.
void PipelineDiagram::NoteStall(const Simulator& sim) {
    ++stalls;
    const size_t inIf = slotRow[sim.slotOfStage(0)];
    const size_t inId = slotRow[sim.slotOfStage(1)];
    if (inIf != NoRow && rowList[inIf].stageAt(current - 1) == 0) rowList[inIf].heldInIf = 1;
    if (inId != NoRow && rowList[inId].stageAt(current - 1) == 1) rowList[inId].heldInId = 1;
    // The bubble takes the place the held instruction would have had in EX, so it goes before
    // that instruction's row; fetch order is kept.
    const int slot = sim.slotOfStage(2);
    DiagramRow bubble;
    bubble.bubble = true;
    bubble.kind = Mnemonic::NOP;
    // A stall in cycle 6 gives 4, so the bubble's cells run from EX in cycle 6 to WB in cycle 8.
    bubble.fetchCycle = current - 2;
    bubble.colour = ColourKey(int(ColourKey::Stage1) + slot);
    size_t at = rowList.size();
    if (inId != NoRow) {
        at = inId;
        bubble.address = rowList[inId].address;
    }
    rowList.insert(rowList.begin() + std::ptrdiff_t(at), bubble);
    // Indexes at or after the insertion move up one, the held row's included. The bubble's own
    // slot is set afterwards, or it would be moved too.
    for (size_t& r : slotRow)
        if (r != NoRow && r >= at) ++r;
    slotRow[slot] = at;
}

// Must run just once for each step, because it adds to the completed count whenever it finds a row
// in WB or, on the single-cycle layout, in its last pass.
void PipelineDiagram::NoteStages(const Simulator& sim) {
    if (layoutKind == LayoutKind::Simple) {
        // The instruction of this cycle completes with its last pass.
        if (currentPass == PassesPerInstruction && !rowList.empty() && rowList.back().fetchCycle == current)
            ++completed;
        return;
    }
    // A slot's row counts only if its own cycles put it in that stage now and it is neither
    // flushed nor a bubble.
    auto rowIn = [&](int stage) -> DiagramRow* {
        const size_t r = slotRow[sim.slotOfStage(stage)];
        if (r == NoRow || rowList[r].stageAt(current) != stage || rowList[r].flushCycle != 0 || rowList[r].bubble)
            return nullptr;
        return &rowList[r];
    };
    // The marks are stored in the row, as the simulator's state moves on with the next step.
    if (DiagramRow* row = rowIn(HazardStage)) row->hazards = HazardsInEx(sim);
    if (DiagramRow* row = rowIn(BranchStage)) row->branch = BranchMarkInMem(sim);
    divergedAt = DivergedCycle(sim);
    if (rowIn(4)) ++completed;
}

// The order must match the fields of RunFigures; the four share one type, so a swap would still
// compile.
RunFigures PipelineDiagram::figures() const { return {current, completed, stalls, flushed}; }

// index counts from the first kept row, as rows() does, not from the start of rowList.
DiagramCell PipelineDiagram::CellAt(size_t index, uint64_t cycle) const {
    DiagramCell cell;
    if (index >= rows().size() || cycle > current || cycle < firstKept) return cell;
    const DiagramRow& row = rows()[index];
    if (cycle < row.fetchCycle) return cell;
    if (layoutKind == LayoutKind::Simple) {
        if (cycle != row.fetchCycle) return cell;
        cell.stage = 0;
        cell.passes = cycle == current ? currentPass : PassesPerInstruction;
        return cell;
    }
    const int stage = row.stageAt(cycle);
    if (stage < 0) return cell;
    cell.stage = stage;
    // The first match wins: bubble, then flush, stall and last hazard. A row fetched in cycle 5
    // and flushed in 7 shows IF, ID, EX*, (MEM), (WB).
    if (row.bubble)
        cell.mark = CellMark::Bubble;
    else if (row.flushCycle != 0 && cycle >= row.flushCycle)
        cell.mark = cycle == row.flushCycle ? CellMark::Flushed : CellMark::Bubble;
    else if (row.heldAt(cycle))
        cell.mark = CellMark::Stall;
    else if ((cell.stage == HazardStage && row.hazards.any()) ||
             (cell.stage == BranchStage && row.branch != BranchMark::None))
        cell.mark = CellMark::Hazard;
    return cell;
}

std::pair<size_t, size_t> PipelineDiagram::RowsIn(uint64_t cycle) const {
    // Rows leave WB in the order they are listed, one a cycle, so their last cycles rise: the
    // rows still running start at the first that has not ended. A row spans at most rowSpan + 1
    // cycles, so those that have begun are among the next few; on the hazard layout a bubble
    // listed before the instruction it held can begin after it.
    const auto kept = rows();
    const LayoutKind layout = layoutKind;
    // With rows fetched in cycles 1 to 10 on the pipelined layout, cycle 6 starts at index 1
    // (fetched in 2, ending in 6) and stops after index 5 (fetched in 6), so the result is {1, 6}.
    const auto first = std::lower_bound(kept.begin(), kept.end(), cycle,
                                        [layout](const DiagramRow& r, uint64_t c) { return endOf(r, layout) < c; });
    const size_t begin = size_t(first - kept.begin());
    size_t end = begin;
    const size_t reach = std::min(kept.size(), begin + size_t(rowSpan(layoutKind)) + 2);
    for (size_t r = begin; r < reach; ++r)
        if (kept[r].firstCycle() <= cycle) end = r + 1;
    return {begin, end};
}

std::string CellText(const DiagramCell& cell, LayoutKind layout) {
    if (cell.stage < 0) return "";
    if (layout == LayoutKind::Simple) return std::to_string(cell.passes) + "/" + std::to_string(PassesPerInstruction);
    const std::string name = StageName(cell.stage);
    if (cell.mark == CellMark::Flushed) return name + "*";
    if (cell.mark == CellMark::Bubble) return "(" + name + ")";
    if (cell.mark == CellMark::Hazard) return name + "!";
    return name;
}

std::string RowText(const DiagramRow& row, const Simulator& sim) {
    if (row.bubble) return "(bubble)";
    std::string text = sim.LineAt(row.address).text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string DiagramText(const PipelineDiagram& diagram, const Simulator& sim) {
    constexpr int CellWidth = 6;
    const auto rows = diagram.rows();
    size_t textWidth = 11;  // "instruction"
    for (const DiagramRow& row : rows) textWidth = std::max(textWidth, RowText(row, sim).size());

    std::string out;
    char buffer[32];
    auto pad = [&out](size_t n) { out.append(n, ' '); };

    out += "  addr  instruction";
    pad(textWidth - 11 + 2);
    for (uint64_t c = diagram.firstCycle(); c <= diagram.cycle(); ++c) {
        std::snprintf(buffer, sizeof buffer, "%-*llu", CellWidth, static_cast<unsigned long long>(c));
        out += buffer;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += "\n";
    for (size_t r = 0; r < rows.size(); ++r) {
        std::snprintf(buffer, sizeof buffer, "%6llu  ", static_cast<unsigned long long>(rows[r].address));
        out += buffer;
        const std::string text = RowText(rows[r], sim);
        out += text;
        pad(textWidth - text.size() + 2);
        // Only the cells up to the row's last one, so a line ends where its stages do.
        const uint64_t last = std::min(diagram.cycle(), rows[r].lastCycle());
        // Cells before the row's fetch come back empty and are padded, which keeps the columns
        // aligned. On the single-cycle layout the cells after the first are empty too, and the
        // trim below removes their spaces.
        for (uint64_t c = diagram.firstCycle(); c <= last; ++c) {
            const std::string cell = CellText(diagram.CellAt(r, c), diagram.layout());
            out += cell;
            pad(CellWidth - std::min<size_t>(cell.size(), CellWidth));
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += "\n";
    }
    out += DiagramLegend(diagram.layout());
    out += "\n";
    const std::vector<std::string> marked = MarkedLines(diagram, sim);
    if (!marked.empty()) out += std::string(HazardLegend) + "\n";
    for (const std::string& line : marked) out += "  " + line + "\n";
    if (diagram.diverged() != 0) out += DivergedSentence(diagram.diverged()) + "\n";
    out += RunFiguresText(diagram.figures()) + "\n";
    return out;
}

std::vector<std::string> MarkedLines(const PipelineDiagram& diagram, const Simulator& sim) {
    std::vector<std::string> out;
    const auto rows = diagram.rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        const uint64_t last = std::min(diagram.cycle(), rows[r].lastCycle());
        // Starting at the later of the two cycles skips cells outside the window and before the
        // row began. One row can give two lines, for its EX and its MEM mark.
        for (uint64_t c = std::max(diagram.firstCycle(), rows[r].firstCycle()); c <= last; ++c) {
            const DiagramCell cell = diagram.CellAt(r, c);
            if (cell.mark == CellMark::Hazard) out.push_back(MarkedCellLine(rows[r], cell, sim));
        }
    }
    return out;
}

const char* DiagramLegend(LayoutKind layout) {
    switch (layout) {
    // The 7 is written out here, while CellText uses PassesPerInstruction; the two must agree.
    case LayoutKind::Simple: return "n/7: the instruction is in pass n of its 7 (one step is one pass)";
    case LayoutKind::Hazard:
        return "X*: discarded in this cycle by a taken branch (flush); (X): bubble; X X: held for a cycle (stall)";
    case LayoutKind::Pipelined:
    case LayoutKind::Forwarding: break;
    }
    return "X*: discarded in this cycle by a taken branch (IF/ID reset); (X): bubble";
}

namespace {
// The cycle a row is in a stage, counted from its fetch past the cycles it was held.
uint64_t cycleInStage(const DiagramRow& row, int stage) { return row.fetchCycle + row.heldInIf + row.heldInId + stage; }
}  // namespace

// The cycle is the fetch plus the holds plus the stage: fetched in 3 and held once in ID, a row is
// in EX in 3 + 1 + 2 = 6.
std::string HazardLine(const DiagramRow& row, const Simulator& sim) {
    return "  cycle " + std::to_string(cycleInStage(row, HazardStage)) + ": " + RowText(row, sim) + " " +
           HazardSentence(row.hazards);
}

std::string BranchLine(const DiagramRow& row, const Simulator& sim) {
    return "  cycle " + std::to_string(cycleInStage(row, BranchStage)) + ": " + RowText(row, sim) + " " +
           BranchMarkSentence(row.branch);
}

std::string MarkedCellLine(const DiagramRow& row, const DiagramCell& cell, const Simulator& sim) {
    if (cell.mark != CellMark::Hazard) return {};
    return (cell.stage == BranchStage ? BranchLine(row, sim) : HazardLine(row, sim)).substr(2);
}

size_t FormatRunFigures(const RunFigures& figures, char* buffer, size_t size) {
    if (size == 0) return 0;
    char cpi[32] = "\u2014";
    // Without a completion the dash stays, which also avoids dividing by zero.
    if (figures.completed > 0)
        std::snprintf(cpi, sizeof cpi, "%.2f", double(figures.cycles) / double(figures.completed));
    const int n = std::snprintf(
        buffer, size, "Cycles: %llu   Completed: %llu   CPI: %s   Stalls: %llu   Flushed: %llu",
        static_cast<unsigned long long>(figures.cycles), static_cast<unsigned long long>(figures.completed), cpi,
        static_cast<unsigned long long>(figures.stalls), static_cast<unsigned long long>(figures.flushed));
    // snprintf returns the length the full text would have, so it is cut to what fits: at most 9
    // for a size of 10.
    return n < 0 ? 0 : std::min(size_t(n), size - 1);
}

std::string RunFiguresText(const RunFigures& figures) {
    char text[160];
    return std::string(text, FormatRunFigures(figures, text, sizeof text));
}

namespace {
// 1234567 as "1,234,567".
std::string grouped(uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three; i > 0 keeps 123456 from
        // starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}
}  // namespace

std::string DroppedCyclesNote(const PipelineDiagram& diagram) {
    if (diagram.firstCycle() <= 1) return {};
    // Both ends count: cycle 3233 with 1234 as the first kept gives 3233 - 1234 + 1 = 2000.
    const uint64_t shown = diagram.cycle() - diagram.firstCycle() + 1;
    return "Cycles before " + grouped(diagram.firstCycle()) + " are not kept (the last " + grouped(shown) +
           " are shown).";
}
