// A field of the clock state: a port's value, a component's activity or fade.
// It has one owner at a time, and ownership passes once. A component needs its
// values before its wiring is complete (constructors, port settings), and a
// model test runs a part with no clock at all, so until a clock takes it the
// value lives in the field itself. The engine's slots follow from the finished
// wiring (inputs fed by one output share one latched slot), so preparing a
// clock moves the value into the engine's flat arrays; from then on the
// field's own slot is never read or written again and the clock, the window
// and the runner see that one value without copying. Ownership never moves
// back or on to a second clock, which could split what the first one joined.
#pragma once

#include <cstdint>

template <class T>
class Bound {
public:
    explicit Bound(T value = T()) : at(&own), own(value) {}
    Bound(const Bound&) = delete;
    Bound& operator=(const Bound& other) { return *this = T(other); }
    Bound& operator=(T value) {
        *at = value;
        if (writes) ++*writes;
        return *this;
    }
    operator T() const { return *at; }

    // The value moves to slot, for good (callers check owned() first). The slot
    // must outlive the field. A clock writes its slots directly, so writeCount,
    // when given, counts the writes made through the field: those from outside the clock.
    void bindTo(T* slot, uint64_t* writeCount = nullptr) {
        *slot = own;
        at = slot;
        writes = writeCount;
    }
    // Whether a clock owns the value.
    bool owned() const { return at != &own; }

private:
    T* at;
    T own;
    uint64_t* writes = nullptr;
};
