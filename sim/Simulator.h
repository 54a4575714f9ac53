// The one object that holds a running datapath: the registry of the current
// layout's components, the program store and the clock.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "asm/Program.h"
#include "asm/Scanner.h"
#include "model/Component.h"
#include "model/Diagnostics.h"
#include "model/Memory.h"
#include "model/PipelineRegister.h"
#include "model/Types.h"
#include "settings/Settings.h"
#include "sim/Breakpoints.h"
#include "sim/ClockEngine.h"
#include "sim/ProgramOrder.h"
#include "sim/ReferenceClock.h"
#include "sim/WireValues.h"
#include "view/Painter.h"
#include "view/StageRing.h"
#include "view/ViewState.h"

class Simulator;

// Told at the end of every Step and every rebuild (SetLayout, ResetLayout), so a
// follower sees each step as it is taken, those a replay takes included.
class ClockObserver {
public:
    virtual void ClockMoved(const Simulator& sim) = 0;

protected:
    ~ClockObserver() = default;
};

class Simulator {
public:
    // Draws with a view state of its own (tests, tools).
    Simulator();
    // With the view state of whoever draws; it must outlive the simulator.
    explicit Simulator(ViewState& view);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Which clock runs the steps: the fast engine, or the reference clock that defines
    // it (sim/ReferenceClock.h), for comparison. Takes effect at the next SetLayout.
    void UseReferenceClock(bool on) { referenceWanted = on; }
    bool usesReferenceClock() const { return referenceRunning; }

    void BuildLayout();
    // The one way a run starts, whoever asks: the layout built anew, the program's words
    // in the instruction memory, its initial data in the data memory, the clock at zero,
    // then the observer told.
    void SetLayout(LayoutKind kind);
    // SetLayout on the current layout: Reset, and every restart.
    void ResetLayout();
    void Step();
    // Back to the state before the last step: the run restarted and every step since the
    // last restart but one taken again (the clock is deterministic, so this is exact).
    // False, and nothing done, when no step was taken since then.
    bool StepBack();
    // A run of the same program and layout at the same step takes over another's state as
    // it stands, what was edited by hand between steps included (the registers, the data,
    // the PC): every memory, port value and activity, and where each instruction is in the
    // ring. False, and nothing changed, when the runs do not match.
    bool TakeStateOf(const Simulator& live);
    // The datapath, and with the view's Show Values the values on its bold wires.
    void Draw(Painter& painter) const;
    // The parts and wires alone.
    void DrawParts(Painter& painter) const;
    // Where Draw last put the values on the wires.
    const WireValueLabels& wireValues() const { return valueLabels; }

    const Component* ComponentAt(int x, int y) const;
    Component* ComponentAt(int x, int y);
    const Link* PortAt(int x, int y) const;
    Link* PortAt(int x, int y);
    void RefreshColours();
    void SelectInstruction(uint64_t address, bool enabled);
    // The address last given to SelectInstruction, or none: the highlight forgets it
    // once the instruction leaves the pipeline, the captions still name it.
    std::optional<uint64_t> selectedInstruction() const { return selectedAddress; }
    // One observer, or none; it must outlive the simulator or be unset first.
    void SetClockObserver(ClockObserver* observer) { clockObserver = observer; }
    // Where "File Error" and the components' invalid-input reports go; none until set.
    void SetDiagnostics(DiagnosticSink sink);
    Rgba InstructionColour(uint64_t address) const;
    std::string ProgramText() const;

    std::string ErrorMessage(int n) const;
    const LineRecord& LineAt(uint64_t address) const;
    int64_t InitialData(uint64_t index) const;
    void SetInitialData(uint64_t index, int64_t value);
    // 0 instruction memory, 1 registers, 2 data memory.
    const Memory* MemoryAt(int key) const;
    Memory* MemoryAt(int key);
    std::string InstructionFieldsText(uint64_t address) const;
    // Whether the last Step wrote the register (key 1) or data word (key 2) at the address,
    // whatever the value; false before the first step after a reset.
    bool WrittenInLastStep(int key, uint64_t address) const;
    // The marked instructions; assembling a program clears them.
    Breakpoints& breakpoints() { return marks; }
    const Breakpoints& breakpoints() const { return marks; }

    enum class Load : uint8_t { Unreadable, Errors, Ready };
    // The Parse button, the same for every front end: the editor's text assembled with the
    // data words (missing ones read 0) as its initial data, whatever the data memory holds,
    // the marks dropped; then the run restarts (ResetLayout) with them. Errors when the
    // text has any; the front end decides what to show then.
    Load Parse(const std::string& text, std::span<const int64_t> data);
    // False when the file could not be written; reason then says why.
    bool SaveDefinition(const std::string& path, std::string* reason = nullptr) const;
    // Loading a program, the same for every front end and ending as Parse does: the text
    // of a definition file (instruction lines, the Data label, the initial data) replaces
    // the program and is assembled as it stands, its marks dropped; then the run restarts.
    Load LoadProgramText(std::string text);
    // A file's bytes through LoadProgramText. Unreadable, with "File Error" reported and
    // reason saying why, and nothing changed, when the file cannot be read, is not a
    // regular file or holds more than MaxSourceBytes.
    Load LoadProgramFile(const std::string& path, std::string* reason = nullptr);
    // The text SaveDefinition writes.
    std::string DefinitionText() const;

    // Read access for the window, the command-line runner and the tests.
    const ViewState& view() const { return *viewState; }
    ViewState& view() { return *viewState; }
    LayoutKind layout() const { return layoutKind; }
    bool assembled() const { return parsed; }
    // Every component in registry order, junctions included.
    std::span<const Component* const> components() const { return everyComponent; }
    std::span<Component* const> components() { return everyComponent; }
    const StageKinds& stageKinds() const { return kinds; }
    // By ring slot; a bubble's slot holds NoAddress.
    const std::array<uint64_t, 5>& slotAddresses() const { return slotAddress; }
    static constexpr uint64_t NoAddress = ~uint64_t(0);
    // The slot of the instruction in a stage (0 IF .. 4 WB); the fetched one's is the ring index.
    int slotOfStage(int stage) const { return stageSlot[size_t(stage)]; }
    int ringIndex() const { return slotOfStage(0); }
    // The hazard layout: whether the last Step held IF and ID (a load-use stall), and which
    // slots hold a bubble the stall inserted.
    bool stalledInLastStep() const { return stalled; }
    const std::array<bool, 5>& slotBubbles() const { return slotBubble; }
    // The colour ring and the highlighted stage, as the clock and SelectInstruction leave them.
    const StageRing& stageRing() const { return stages; }
    // Rounds of the last step's settling that changed a value (pipelined layouts).
    int settleRounds() const { return changingRounds; }
    // Kept beside the ring without touching it: what a taken branch discarded, per ring
    // slot (ThisStep only for the last Step's victims): the IF/ID reset's one instruction,
    // or the hazard layout's flush of IF/ID, ID/EX and EX/MEM.
    enum class Flush : uint8_t { None, ThisStep, Earlier };
    const std::array<Flush, 5>& slotFlushes() const { return slotFlush; }
    // Steps since the last SetLayout, and how many SetLayouts there have been, so
    // observers can tell a step from a rebuild.
    uint64_t stepsSinceReset() const { return stepCount; }
    uint64_t resetCount() const { return resets; }
    const Component* pc() const { return pcRef; }
    Component* pc() { return pcRef; }
    const Component* branchGate() const { return branchGateRef; }
    Component* branchGate() { return branchGateRef; }
    const Component* ifId() const { return ifIdRef; }
    Component* ifId() { return ifIdRef; }
    const Component* idEx() const { return idExRef; }
    Component* idEx() { return idExRef; }
    const Component* exMem() const { return exMemRef; }
    Component* exMem() { return exMemRef; }
    const Component* memWb() const { return memWbRef; }
    Component* memWb() { return memWbRef; }
    Program& program() { return *programStore; }
    const Program& program() const { return *programStore; }
    // The program's own run beside the pipelined layouts', for the marks (sim/Hazards.h).
    const ProgramOrder& programOrder() const { return order; }

private:
    explicit Simulator(std::unique_ptr<ViewState> own);
    std::unique_ptr<ViewState> ownView;
    ViewState* viewState;
    // Declared before the registry: the components point at the sink, and their
    // fields into the engine's arrays, until the components are gone.
    DiagnosticSink diagnostics;
    ClockEngine engine;
    ReferenceClock reference;
    bool referenceWanted = false, referenceRunning = false;
    std::vector<std::unique_ptr<Component>> registry;
    std::array<Memory*, 3> memories{};
    Component* ifIdRef = nullptr;
    Component* idExRef = nullptr;
    Component* exMemRef = nullptr;
    Component* memWbRef = nullptr;
    Component* pcRef = nullptr;
    Component* branchGateRef = nullptr;
    LayoutKind layoutKind = LayoutKind::Simple;
    std::unique_ptr<Scanner> scanner;
    std::unique_ptr<Program> programStore;
    bool parsed = false;
    StageKinds kinds{};
    std::array<uint64_t, 5> slotAddress{};
    std::array<uint8_t, 5> stageSlot{0, 4, 3, 2, 1};  // the ring, on every layout; `stages` shows it when pipelined
    StageRing stages;
    std::array<Flush, 5> slotFlush{};
    std::array<bool, 5> slotBubble{};
    bool stalled = false;
    // IF/ID, ID/EX, EX/MEM, MEM/WB: the ports on which they carry the instruction in ID .. WB.
    std::array<const Link*, 4> carriedAddress{}, carriedState{};
    // What each stage held before the last step (IF: an instruction).
    std::array<PipelineRegister::Carried, 5> carriedBefore{};
    std::array<uint64_t, 5> stageAddress{};  // by stage, after the last step
    // After the clock edge: the stages from the PC and what the registers carry, and the colour ring with them.
    void ReadStages();
    uint64_t stepCount = 0;
    uint64_t resets = 0;
    // Each memory's change count before and after the last Step.
    std::array<uint64_t, 3> writesBefore{}, writesAfter{};
    Breakpoints marks;
    ProgramOrder order;
    std::optional<uint64_t> selectedAddress;
    ClockObserver* clockObserver = nullptr;
    // Placed anew at every drawing; const drawing only moves them.
    mutable WireValueLabels valueLabels;

    void LoadProgram();
    // The text without the word Data, then the data words as the data section.
    bool AssembleProgram(const std::string& text, std::span<const int64_t> data);
    // What Parse and LoadProgramText share once the program is assembled.
    Load StartProgram(bool assembledWithoutErrors);
    // Ids go on counting across rebuilds, so a report names one part of this simulator only.
    int nextComponentId = 0;
    // Fixed after each build.
    void PrepareClock();
    std::vector<Component*> everyComponent;  // registry order, junctions included
    std::vector<Component*> clocked;         // registry order, junctions left out
    const Link* pcOutput = nullptr;
    int changingRounds = 0;
};
