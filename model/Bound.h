// A field whose storage can move into a running simulator's flat arrays.
// A component on its own keeps the value inline; once a simulator binds it,
// reads and writes go to the simulator's slot, so the clock engine and every
// reader of the component see one and the same value without copying.
#pragma once

template <class T>
class Bound {
public:
    explicit Bound(T value = T()) : at(&own), own(value) {}
    Bound(const Bound&) = delete;
    Bound& operator=(const Bound& other) {
        *at = T(other);
        return *this;
    }
    Bound& operator=(T value) {
        *at = value;
        return *this;
    }
    operator T() const { return *at; }

    // The value moves to slot and stays there until the next bind. The slot must
    // outlive the field or be replaced by another bind first.
    void bindTo(T* slot) {
        *slot = *at;
        at = slot;
    }
    const T* slot() const { return at; }

private:
    T* at;
    T own;
};
