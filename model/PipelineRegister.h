// Base of the four pipeline registers: a tall box that copies its inputs to
// its outputs once per five-pass clock step.
#pragma once

#include <span>
#include <string>

#include "model/Component.h"
#include "model/Countdown.h"
#include "model/Schedule.h"

class PipelineRegister : public Component, public Countdown {
public:
    // One port of a register's port set; a negative height leaves the port
    // out of that layout.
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
    // Creates the ports for the layout kind; the single-cycle layout's
    // registers get none. Rows must be in index order.
    void createPorts(LayoutKind layout, std::span<const PortRow> rows);
    // Counts one evaluation; true on the pass that latches.
    bool latchesNow() { return tick() == PipelinedSchedule.pipelineRegisterLatchAt; }
};
