// Base of every drawn part of the datapath: boxes, multiplexers, gates,
// units, registers and junction dots.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/Bound.h"
#include "model/Diagnostics.h"
#include "model/Link.h"
#include "model/Types.h"
#include "view/Colour.h"

struct DrawContext;
class Painter;
class Program;

// What a pop-up asks of a component: where the mouse is and how values are shown.
struct PopupQuery {
    int mouseX = 0;  // world units
    NumberFormat format = NumberFormat::Decimal;
    // The program whose kinds split instruction words into fields; none shows whole words.
    const Program* fields = nullptr;
};

// A rectangle of the drawing in world units.
struct WorldRect {
    int left = 0, bottom = 0, right = 0, top = 0;
    friend bool operator==(const WorldRect&, const WorldRect&) = default;
};

class InvalidInputException : public std::exception {
public:
    const char* what() const noexcept override { return "Invalid Input: ComponentID: "; }
};

// Which inputs must be valid before a component activates at the end of its
// evaluate: bit i stands for input port i.
using ReadyPorts = uint32_t;
inline constexpr ReadyPorts EveryInput = ~ReadyPorts(0);
inline constexpr ReadyPorts NeverReady = 0;  // only the simulator activates it
constexpr ReadyPorts portBit(int index) { return ReadyPorts(1) << index; }

// Where a port sits on its part's box (fractions of it) and how it is drawn, every field by
// name: createInputPort(ALU::Control, {.fx = 0.5, .fy = 0.167, .side = PortSide::Bottom, .name = "Control"}).
struct PortPlace {
    double fx = 0, fy = 0;
    PortSide side = PortSide::Left;
    std::string name{};
    bool isControl = false;
    bool isPcPath = false;
    bool showLabel = false;
    double labelDx = 0, labelDy = 0;
    // The bits of the wire an input takes; outputs take none.
    int lowBit = 0, bitCount = 32;
};

class Component {
public:
    Component(double x, double y, double width, double height, std::string name, ComponentKind kind, bool isControl,
              bool isPcPath, double labelX, double labelY);
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Which inputs must be valid before the part activates; a class that activates itself says which.
    static constexpr ReadyPorts Ready = NeverReady;

    // The clock itself (evaluation, latching, commit) runs in the clock engine
    // on its arrays; the virtual operations are those the program calls.
    virtual void reset();
    // Body colour from the drawer's colour table (the component body entry unless a class says otherwise).
    virtual void applyColour(const ColourTable& colours);
    virtual void draw(const DrawContext& dc) = 0;
    virtual void drawInputArrows(const DrawContext& dc);
    virtual int boxWidth() const;
    virtual int boxHeight() const;
    // Junctions show their driver's activity.
    virtual bool isActive() const;
    virtual bool isControl() const;
    virtual bool isPcPath() const;

    void setPendingActive(bool flag);
    void commitActivity() { active = pendingActive; }
    void setFade(float level) { fadeLevel = level; }
    InputLink* createInputPort(int index, PortPlace place);
    OutputLink* createOutputPort(int index, PortPlace place);
    // Ports from UnseenBase on carry what the datapath keeps beside its wires (the
    // instruction a pipeline register holds, a clear nobody draws): the clock latches
    // them like every port, but nothing is drawn, listed or shown for them, and
    // portCount() does not reach them.
    static constexpr int UnseenBase = 64;
    InputLink* createUnseenInput(int index, int bitCount = 64);
    OutputLink* createUnseenOutput(int index);
    // The port with that index, or nullptr.
    const Link* port(int index) const {
        if (index >= 0 && size_t(index) < ports.size()) return ports[size_t(index)].get();
        const size_t u = size_t(index - UnseenBase);
        return index >= UnseenBase && u < unseen.size() ? unseen[u].get() : nullptr;
    }
    Link* port(int index) { return const_cast<Link*>(std::as_const(*this).port(index)); }
    int portCount() const { return int(ports.size()); }
    // Past the last port, the unseen ones included: what the clock binds.
    int portSpan() const { return unseen.empty() ? portCount() : UnseenBase + int(unseen.size()); }
    // Every connected input takes the value of the output it is wired to.
    void pullInputs();
    void connect(int outIndex, Component& other, int inIndex);
    // An input that reads an output without being one of its wires: the output
    // lists no target for it, so no wire is drawn or listed.
    void tap(int outIndex, Component& other, int inIndex);
    void addWaypoint(int index, double x, double y);
    void setActiveFor(int index, int key, bool flag);
    void setPortValue(int index, uint64_t value);
    void setDefaultValid(int index, bool flag);
    void setBitRange(int index, int lowBit, int bitCount);
    void setPortControl(int index, bool flag);
    std::string describe(NumberFormat format) const;

    // The pop-up over the body: its text (describe unless a class knows better) and the
    // area in which it stays open (the whole box unless a class shows parts of itself).
    virtual std::string popupText(const PopupQuery& query) const;
    virtual WorldRect popupArea(int mouseX) const;
    // The pop-up over one of its ports: the port's name and value.
    virtual std::string portPopupText(const Link& port, const PopupQuery& query) const;
    // Value of port index (0 when there is no such port).
    uint64_t portValue(int index) const {
        const Link* p = port(index);
        return p ? p->value() : 0;
    }

    // Drawing routines shared by every class.
    void drawOutputWires(const DrawContext& dc) const;
    void enterLocalFrame(Painter& painter) const;
    void fillBody(const DrawContext& dc) const;
    void drawOutline(const DrawContext& dc) const;
    void drawLabels(const DrawContext& dc) const;
    // The plain rectangular body: saved state, local frame, body, outline, labels.
    void drawPlainBody(const DrawContext& dc) const;

    // Reports a control value outside the range a class understands: one line to the sink,
    // which belongs to whoever owns the component and must outlive it (none: no line).
    void reportInvalidInput(const InvalidInputException& e) const;
    void setDiagnostics(const DiagnosticSink* sink) { diagnostics = sink; }
    // How many reports this component has made: a part that reported must evaluate
    // again on the same inputs, to report again.
    uint32_t invalidReportCount() const { return invalidReports; }

    int typeCode() const { return typeCodeOf(kind); }
    const Colour& colour() const { return bodyColour; }
    // How bright the wires leaving the component are drawn: dimmed once latched while active.
    float fade() const { return fadeLevel; }
    bool isPendingActive() const { return pendingActive; }
    // The pipeline stage the component belongs to; set once by the layout builder.
    int stage() const { return stageIndex; }
    void setStage(int stage) { stageIndex = stage; }

    // The clock changes activity and fade: preparing a clock moves them, once,
    // into its flat arrays (model/Bound.h, sim/ClockEngine.h); writes counts
    // the changes made through the component, from outside the clock.
    bool clockOwned() const { return active.owned(); }
    void bindClockState(bool* activeSlot, bool* pendingSlot, float* fadeSlot, uint64_t* writes) {
        active.bindTo(activeSlot, writes);
        pendingActive.bindTo(pendingSlot, writes);
        fadeLevel.bindTo(fadeSlot, writes);
    }

    // What a component is and where it sits never changes after construction.
    const std::string name;
    const ComponentKind kind;
    const double x, y;
    const double labelX, labelY;
    const double width, height;
    // Given once by the simulator that builds the part (0 for a part on its own).
    int id = 0;
    const bool controlFlag;
    const bool pcPathFlag;

protected:
    void setColour(const Colour& c) { bodyColour = c; }
    void renamePort(int index, std::string name);
    void setPortSigned16(int index, bool flag);

private:
    mutable uint32_t invalidReports = 0;
    const DiagnosticSink* diagnostics = nullptr;
    Bound<float> fadeLevel{1.0f};
    Colour bodyColour;
    std::vector<std::unique_ptr<Link>> ports;   // indexed by port index
    std::vector<std::unique_ptr<Link>> unseen;  // indexed by port index - UnseenBase
    int stageIndex = 0;
    Bound<bool> pendingActive{false};
    Bound<bool> active{false};
};
