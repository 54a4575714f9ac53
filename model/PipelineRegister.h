// Base of the four pipeline registers: a tall box that copies its inputs to
// its outputs once per five-pass clock step.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/Component.h"
#include "model/Countdown.h"
#include "model/PartSetup.h"
#include "model/PortAccess.h"
#include "model/Schedule.h"

class PipelineRegister : public Component, public Countdown {
public:
    // One port of a register's port set, at its height in the plain drawing and
    // in the forwarding drawing (PartOption::ForwardingPlaces); a negative height
    // leaves the port out of that drawing.
    struct PortRow {
        int index;
        bool output;
        double yPipelined;
        double yForwarding;
        bool control = false;
        bool pcPath = false;
    };

    PipelineRegister(double x, double y, double width, double height, std::string name, ComponentKind kind,
                     double labelX, double labelY);

    // What the register carries beside its fields, latched with them: the address of
    // the instruction and what became of it. Empty: nothing has reached it since the
    // build. Bubble: a stall put no instruction in. Cleared: a clear zeroed the fields,
    // the instruction's address stays. Flushed: the instruction went on as a NOP.
    enum class Carried : uint8_t { Empty, Valid, Bubble, Cleared, Flushed };
    // Unseen ports (Component::UnseenBase): the carried instruction from the register
    // before (IF/ID: the PC's output), and the inputs that stall and flush it. ClearIn
    // zeroes the fields at once after any pass in which it holds 1, as an asynchronous
    // clear does, and not only when the register latches.
    enum TagPort {
        AddressIn = UnseenBase,
        CarriedIn,
        AddressOut,
        CarriedOut,
        StallIn,
        FlushIn,
        ClearIn,
    };
    static constexpr uint64_t NoAddress = ~uint64_t(0);
    uint64_t carriedAddress() const { return portValue(AddressOut); }
    Carried carried() const { return Carried(portValue(CarriedOut)); }
    // ClearIn, when something drives it; else -1.
    int clearPort() const;
    // What ClearIn does: every field 0, the instruction marked cleared.
    template <class Ports>
    void clearFields(const Ports& p) const;

    void reset() override;
    void applyColour(const ColourTable& colours) override;
    void draw(const DrawContext& dc) override;

    // Pop-up text: inputs when the mouse is on the left half, outputs otherwise.
    std::string PipelinePopupText(int mouseX, NumberFormat format) const;
    std::string popupText(const PopupQuery& query) const override;
    // The half under the mouse.
    WorldRect popupArea(int mouseX) const override;
    // The value alone: the register's ports have no names worth showing.
    std::string portPopupText(const Link& port, const PopupQuery& query) const override;

    // Pipeline registers never activate themselves: the pipelined step keeps everything active.
    static constexpr ReadyPorts Ready = NeverReady;

protected:
    // Creates the ports the setup places; a single-cycle clock's registers get
    // none. Rows must be in index order.
    void createPorts(const PartSetup& setup, std::span<const PortRow> rows);
    // Counts one evaluation; true on the pass that latches.
    bool latchesNow() { return tick() == PipelinedSchedule.pipelineRegisterLatchAt; }
    // At the latch: the instruction the register takes in, from the inputs above, or
    // flushed (flush set, or FlushIn), or a bubble (StallIn).
    template <class Ports>
    void takeInstruction(const Ports& p, bool flush = false) const;
};

// Inlined: a call costs about as much as what it does, on every latch.
template <class Ports>
[[gnu::always_inline]] inline void PipelineRegister::takeInstruction(const Ports& p, bool flush) const {
    if (flush || p.in(FlushIn) != 0) {
        p.set(AddressOut, p.in(AddressIn));
        p.set(CarriedOut, uint64_t(Carried::Flushed));
    } else if (p.in(StallIn) != 0) {
        p.set(AddressOut, NoAddress);
        p.set(CarriedOut, uint64_t(Carried::Bubble));
    } else {
        p.set(AddressOut, p.in(AddressIn));
        p.set(CarriedOut, p.in(CarriedIn));
    }
}

template <class Ports>
void PipelineRegister::clearFields(const Ports& p) const {
    for (int i = 0; i < portCount(); ++i)
        if (const Link* f = port(i); f && f->isOutput()) p.set(i, 0);
    p.set(CarriedOut, uint64_t(Carried::Cleared));
}
