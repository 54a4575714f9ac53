// The pass counter of a state element that acts only on some passes of its
// cycle (the PC, the pipeline registers, the register file's and the data
// memory's writes; model/Schedule.h has the numbers). On
// every other pass an evaluation does nothing but count, so the clock counts
// those passes itself instead of evaluating (sim/ClockEngine.cpp).
#pragma once

#include <cstdint>

class Countdown {
public:
    // actsAt: bit v set when the element acts on the pass that counts down to v.
    Countdown(int period, uint32_t actsAt) : period(period), actsAt(actsAt), count(period) {}

    // Passes left in the current cycle, and the cycle's length.
    int counter() const { return count; }
    int cycle() const { return period; }
    // Bit k set when the (k+1)-th evaluation from now acts.
    uint32_t actingEvaluations(int evaluations) const {
        uint32_t acting = 0;
        for (int k = 0, v = count; k < evaluations; ++k) {
            --v;
            if (actsAt >> v & 1) acting |= uint32_t(1) << k;
            if (v == 0) v = period;
        }
        return acting;
    }
    // The counter after the given evaluations from now, each only counting.
    int counterAfter(int evaluations) const {
        const int after = count - evaluations % period;
        return after > 0 ? after : after + period;
    }
    // The clock counts the passes an element sits out itself and puts the
    // counter where those evaluations would have left it.
    void resumeAt(int counter) { count = counter; }

protected:
    // Counts one evaluation; returns the count it acts on (0 to period - 1).
    int tick() {
        const int v = --count;
        if (count == 0) count = period;
        return v;
    }
    void restartCount() { count = period; }
    // Whether the count tick() returned is one it acts on.
    bool actsOn(int v) const { return actsAt >> v & 1; }

private:
    const int period;
    const uint32_t actsAt;
    int count;
};
