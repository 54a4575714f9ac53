#include "sim/Simulator.h"

#include <stdexcept>
#include <utility>

#include "asm/Sizes.h"
#include "model/DrawContext.h"
#include "model/Node.h"
#include "model/PC.h"
#include "sim/layouts/Netlist.h"

namespace {
constexpr uint64_t EmptySlot = Simulator::NoAddress;
constexpr Rgba White{255, 255, 255, 255};

bool isJunction(const Component& c) { return c.kind == ComponentKind::Node; }

}  // namespace

Simulator::Simulator() : Simulator(std::make_unique<ViewState>()) {}

// The delegated constructor stores the view state's address; moving the unique_ptr afterwards
// leaves the object where it is, so viewState stays valid.
Simulator::Simulator(std::unique_ptr<ViewState> own) : Simulator(*own) { ownView = std::move(own); }

Simulator::Simulator(ViewState& view)
    : viewState(&view), scanner(std::make_unique<Scanner>()), programStore(std::make_unique<Program>(*scanner)) {
    kinds.fill(Mnemonic::None);
    slotAddress.fill(EmptySlot);
}

Simulator::~Simulator() = default;

void Simulator::BuildLayout() {
    BuiltLayout built = buildNetlist(netlistFor(layoutKind), nextComponentId);
    nextComponentId += int(built.components.size());
    if (!built.pc || !built.branchGate || !built.instructionMemory || !built.registers || !built.dataMemory)
        throw std::logic_error("netlist: a component the simulator addresses is missing");
    for (auto& c : built.components) {
        c->setDiagnostics(&diagnostics);
        registry.push_back(std::move(c));
    }
    pcRef = built.pc;
    branchGateRef = built.branchGate;
    ifIdRef = built.ifId;
    idExRef = built.idEx;
    exMemRef = built.exMem;
    memWbRef = built.memWb;
    memories = {built.instructionMemory, built.registers, built.dataMemory};
    const std::array<const Component*, 4> carriers{ifIdRef, idExRef, exMemRef, memWbRef};
    for (size_t i = 0; i < carriers.size(); ++i) {
        carriedAddress[i] = carriers[i] ? carriers[i]->port(PipelineRegister::AddressOut) : nullptr;
        carriedState[i] = carriers[i] ? carriers[i]->port(PipelineRegister::CarriedOut) : nullptr;
    }
    PrepareClock();
    RefreshColours();
    pcRef->setPendingActive(true);
    pcRef->commitActivity();
}

void Simulator::PrepareClock() {
    everyComponent.clear();
    clocked.clear();
    for (auto& c : registry) {
        everyComponent.push_back(c.get());
        if (!isJunction(*c)) clocked.push_back(c.get());
    }
    // The reference clock works on the components' own values: the engine never binds them.
    referenceRunning = referenceWanted;
    if (referenceRunning)
        reference.prepare(everyComponent, layoutKind, pcRef);
    else
        engine.prepare(everyComponent, layoutKind, pcRef);
    pcOutput = pcRef ? pcRef->port(PC::Output) : nullptr;
}

void Simulator::SetLayout(LayoutKind kind) {
    registry.clear();
    everyComponent.clear();
    clocked.clear();
    pcRef = branchGateRef = ifIdRef = idExRef = exMemRef = memWbRef = nullptr;
    carriedAddress = carriedState = {};
    memories = {};
    stages.setRotation(0);
    stageSlot = stages.slotOfStage;
    layoutKind = kind;
    BuildLayout();
    LoadProgram();
    for (uint64_t i = 0; i < DataWords; ++i) memories[2]->Write(i, uint32_t(programStore->DataAt(i)));
    kinds.fill(Mnemonic::None);
    slotAddress.fill(EmptySlot);
    const uint64_t a = pcOutput->value();
    kinds[0] = programStore->KindAt(a);
    slotAddress[size_t(slotOfStage(0))] = a;
    slotFlush.fill(Flush::None);
    slotBubble.fill(false);
    carriedBefore.fill(PipelineRegister::Carried::Empty);
    stageAddress.fill(NoAddress);
    stageAddress[0] = a;
    carriedBefore[0] = PipelineRegister::Carried::Valid;
    stalled = false;
    stepCount = 0;
    writesBefore = writesAfter = {};
    ++resets;
    order.Reset(*this);
    if (layoutKind != LayoutKind::Simple) {
        for (Component* c : everyComponent) {
            c->setPendingActive(true);
            c->commitActivity();
        }
    }
    // Here rather than in the next redraw, which allocates nothing.
    if (viewState->showValues) valueLabels.Prepare(*this);
    if (clockObserver) clockObserver->ClockMoved(*this);
}

void Simulator::ResetLayout() { SetLayout(layoutKind); }

void Simulator::LoadProgram() {
    if (!parsed || !memories[0]) return;
    for (uint64_t address = 0; address <= LastInstructionAddress; address += 4)
        memories[0]->Write(address, programStore->WordAt(address));
}

void Simulator::Step() {
    if (!pcRef) return;
    for (size_t k = 0; k < memories.size(); ++k) writesBefore[k] = memories[k]->changeCount();
    const bool pipelined = layoutKind != LayoutKind::Simple;
    // The registers act on the fourth of five passes, so at the end of a step the
    // parts two or more components behind them still show the previous cycle.
    // Students read these values in the pop-ups, so the logic settles (ClockEngine::settle);
    // on the hazard layout the register file's write-back lands there too.
    if (referenceRunning) {
        reference.step();
        if (pipelined) changingRounds = reference.settle();
    } else {
        engine.step();
        if (pipelined) changingRounds = engine.settle();
    }
    ReadStages();
    ++stepCount;
    for (size_t k = 0; k < memories.size(); ++k) writesAfter[k] = memories[k]->changeCount();
    order.Advance(*this);
    if (clockObserver) clockObserver->ClockMoved(*this);
}

void Simulator::ReadStages() {
    using Carried = PipelineRegister::Carried;
    const uint64_t fetched = pcOutput->value();
    const bool singleCycle = layoutKind == LayoutKind::Simple;
    // What each register carries now: the state of ID .. WB at [1] .. [4].
    std::array<Carried, 5> now{Carried::Valid};
    if (!singleCycle)
        for (size_t r = 0; r < 4; ++r)
            now[r + 1] = carriedState[r] ? Carried(carriedState[r]->storedValue()) : Carried::Empty;
    // A bubble in ID/EX is one the stall of this step put there: IF and ID held.
    const bool stall = now[2] == Carried::Bubble;
    std::array<uint8_t, 5>& slot = stageSlot;
    const int highlighted = stages.highlightStage;
    const uint8_t highlightedSlot = stages.hasHighlight() ? slot[size_t(highlighted)] : 0;
    // The colour ring turns with the instructions: each keeps its slot, the freed one
    // goes to the fetched instruction, or with a stall to the bubble.
    const std::array<uint8_t, 5> was = slot;
    if (stall)
        slot = {was[0], was[1], was[4], was[2], was[3]};
    else
        slot = {was[4], was[0], was[1], was[2], was[3]};
    stalled = stall;
    if (singleCycle) {
        // The one instruction is at the PC; the ring keeps those before it for the lists.
        for (int s = 4; s > 0; --s) kinds[size_t(s)] = kinds[size_t(s - 1)];
        kinds[0] = programStore->KindAt(fetched);
        const uint8_t freed = was[4];
        slotAddress[freed] = fetched;
        slotFlush[freed] = Flush::None;
        slotBubble[freed] = false;
        return;
    }
    // From WB down, so each stage still finds what the one before it held.
    for (size_t s = 4; s > 0; --s) {
        const Carried c = now[s];
        const bool none = c == Carried::Empty || c == Carried::Bubble;
        const uint64_t address = none ? NoAddress : uint64_t(carriedAddress[s - 1]->storedValue());
        const size_t i = slot[s];
        slotAddress[i] = address;
        slotBubble[i] = c == Carried::Bubble;
        const Carried before = carriedBefore[s - 1];
        // The kind moves on with the instruction; asked again only when it came from elsewhere.
        const bool cameOn = address == stageAddress[s - 1] && (before == Carried::Valid || before == Carried::Cleared);
        kinds[s] = c == Carried::Empty                             ? Mnemonic::None
                   : c == Carried::Bubble || c == Carried::Flushed ? Mnemonic::NOP
                   : cameOn                                        ? kinds[s - 1]
                                                                   : programStore->KindAt(address);
        // Discarded in this step when it came from a stage where it was not yet.
        const bool discarded = c == Carried::Cleared || c == Carried::Flushed;
        const bool wasDiscarded = before == Carried::Cleared || before == Carried::Flushed;
        slotFlush[i] = !discarded ? Flush::None : wasDiscarded ? Flush::Earlier : Flush::ThisStep;
        stageAddress[s] = address;
        carriedBefore[s] = c;
    }
    if (!stall) {
        kinds[0] = programStore->KindAt(fetched);
        slotAddress[slot[0]] = fetched;
        stageAddress[0] = fetched;
    }
    slotFlush[slot[0]] = Flush::None;
    slotBubble[slot[0]] = false;
    carriedBefore[0] = Carried::Valid;
    stages.slotOfStage = stageSlot;
    if (highlighted == -1) return;
    stages.highlightStage = -1;
    if (highlighted == 4) return;
    for (int s = 0; s < 5; ++s)
        if (slot[size_t(s)] == highlightedSlot) stages.highlightStage = s;
}

void Simulator::Draw(Painter& painter) const {
    DrawParts(painter);
    if (!viewState->showValues) return;
    valueLabels.Place(*this);
    valueLabels.Draw(*this, painter);
}

void Simulator::DrawParts(Painter& painter) const {
    const ViewState& view = *viewState;
    // The labels fill their boxes edge to edge already; larger, they run into each other.
    // They grow with the zoom; the captions, the pop-ups and the diagram take the text size.
    painter.setTextScale(1.0);
    const DrawContext dc{
        painter, view, kinds, view.options.showControlLines, view.options.showPcLines, layoutKind == LayoutKind::Simple,
        stages};
    const Colour& background = view.colours[ColourKey::Background];
    const std::array<PaintVertex, 4> everywhere{
        {{-1000, -1000, background}, {2000, -1000, background}, {-1000, 2000, background}, {2000, 2000, background}}};
    painter.shape(PaintShape::TriangleStrip, everywhere);
    for (Component* c : everyComponent) {
        if ((!dc.showControl && c->isControl()) || (!dc.showPcLines && c->isPcPath())) continue;
        c->drawInputArrows(dc);
        c->drawOutputWires(dc);
        c->draw(dc);
    }
}

const Component* Simulator::ComponentAt(int x, int y) const {
    for (const Component* c : everyComponent) {
        const int left = int(c->x), bottom = int(c->y);
        // The comparisons are strict, so the edge of a box is outside it: with left 10 and width
        // 20, x hits from 11 to 29. Where boxes overlap, the first in registry order wins.
        if (left < x && x < left + c->boxWidth() && bottom < y && y < bottom + c->boxHeight()) return c;
    }
    return nullptr;
}

Component* Simulator::ComponentAt(int x, int y) {
    // Without as_const this would call itself instead of the const overload.
    return const_cast<Component*>(std::as_const(*this).ComponentAt(x, y));
}

const Link* Simulator::PortAt(int x, int y) const {
    for (const Component* c : clocked) {
        for (int i = 0; const Link* p = c->port(i); ++i) {
            if (p->isOutput() && !p->isConnected()) continue;
            if (p->hits(x, y)) return p;
        }
    }
    return nullptr;
}

Link* Simulator::PortAt(int x, int y) { return const_cast<Link*>(std::as_const(*this).PortAt(x, y)); }

void Simulator::RefreshColours() {
    for (Component* c : clocked) c->applyColour(viewState->colours);
}

void Simulator::SelectInstruction(uint64_t address, bool enabled) {
    stages.highlightStage = -1;
    selectedAddress.reset();
    if (!enabled) return;
    selectedAddress = address;
    // An address can be in flight twice, as in a short loop; the highest matching slot number then
    // wins, whatever its stage.
    for (int i = 0; i < 5; ++i)
        if (slotAddress[i] == address)
            for (int s = 0; s < 5; ++s)
                if (slotOfStage(s) == i) stages.highlightStage = s;
}

Rgba Simulator::InstructionColour(uint64_t address) const {
    if (layoutKind == LayoutKind::Simple) {
        if (pcOutput && pcOutput->value() == address) return viewState->colours.asRgb(ColourKey::Stage1);
        return White;
    }
    // The colour belongs to the slot, not the stage, so an instruction keeps it from IF to WB:
    // slot 2 gives the key two after Stage1. If two slots hold the address, the lower number
    // decides.
    for (int i = 0; i < 5; ++i)
        if (slotAddress[i] == address) return viewState->colours.asRgb(ColourKey(int(ColourKey::Stage1) + i));
    return White;
}

std::string Simulator::ProgramText() const {
    std::string text;
    for (uint64_t address = 0; address <= LastInstructionAddress; address += 4)
        text += programStore->LineAt(address).text;
    return text;
}

std::string Simulator::ErrorMessage(int n) const { return programStore->ErrorMessage(n); }
const LineRecord& Simulator::LineAt(uint64_t address) const { return programStore->LineAt(address); }
int64_t Simulator::InitialData(uint64_t index) const { return programStore->DataAt(index); }
// Goes to the program store alone; the running data memory takes the value at the next SetLayout.
void Simulator::SetInitialData(uint64_t index, int64_t value) { programStore->SetDataAt(index, value); }

const Memory* Simulator::MemoryAt(int key) const {
    if (key < 0 || key >= int(memories.size())) return nullptr;
    return memories[size_t(key)];
}

Memory* Simulator::MemoryAt(int key) { return const_cast<Memory*>(std::as_const(*this).MemoryAt(key)); }

bool Simulator::WrittenInLastStep(int key, uint64_t address) const {
    const Memory* memory = MemoryAt(key);
    // Writes from outside between steps (the initial data) fall outside the bounds.
    return memory && stepCount > 0 &&
           memory->WrittenBetween(address, writesBefore[size_t(key)], writesAfter[size_t(key)]);
}

std::string Simulator::InstructionFieldsText(uint64_t address) const {
    const uint64_t word = memories[0] ? memories[0]->Read(address) : 0;
    // The leading :: is needed, since inside this member the plain name finds the member itself
    // and not the free function.
    return ::InstructionFieldsText(word, programStore->KindAt(address), viewState->options.numberFormat);
}
