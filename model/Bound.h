// A field whose storage can move into a running simulator's flat arrays.
// A component on its own keeps the value inline; once a simulator binds it,
// reads and writes go to the simulator's slot, so the clock engine and every
// reader of the component see one and the same value without copying.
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

    // The value moves to slot and stays there until the next bind. The slot must
    // outlive the field or be replaced by another bind first. A simulator writes
    // its slots directly, so writeCount, when given, counts the writes made
    // through the field: those from outside the clock.
    void bindTo(T* slot, uint64_t* writeCount = nullptr) {
        *slot = *at;
        at = slot;
        writes = writeCount;
    }
    const T* slot() const { return at; }

private:
    T* at;
    T own;
    uint64_t* writes = nullptr;
};
