// Storage shared by the instruction memory, the register file and the data memory.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "model/Component.h"

class Memory : public Component {
public:
    Memory(double x, double y, double width, double height, std::string name, ComponentKind kind, double labelX,
           double labelY);

    void draw(const DrawContext& dc) override;

    // Any 64-bit key is a valid address; absent ones read 0.
    uint64_t Read(uint64_t address) const {
        if (address < DenseKeys) return dense[address];
        auto it = sparse.find(address);
        return it == sparse.end() ? 0 : it->second;
    }
    void Write(uint64_t address, uint64_t value);
    void Clear();
    // Counts every Write and Clear, so a reader can tell the contents may have changed.
    uint64_t changeCount() const { return changes; }
    // Whether one of the writes counted after changeCount() was `after`, up to `upTo`, went to the
    // address; the low addresses only (the lists show those), other addresses answer false.
    bool WrittenBetween(uint64_t address, uint64_t after, uint64_t upTo) const {
        if (address >= DenseKeys) return false;
        return writtenAt[address] > after && writtenAt[address] <= upTo;
    }
    // Every address that holds a nonzero value, ascending, handed to visit(address, value) one by
    // one, copying nothing (a traced run reads them after every step).
    template <class Visit>
    void ForEachNonZero(Visit&& visit) const {
        for (uint64_t a = 0; a < DenseKeys; ++a)
            if (dense[a] != 0) visit(a, dense[a]);
        for (const auto& [a, v] : sparse)
            if (v != 0) visit(a, v);
    }

private:
    // Programs, registers and the data list all live in the low addresses;
    // keeping those in an array spares the clock pass the tree walk.
    static constexpr uint64_t DenseKeys = 512;
    std::array<uint64_t, DenseKeys> dense{};
    // The change count of each low address's last write: a stamp is cheaper than a copy to compare.
    std::array<uint64_t, DenseKeys> writtenAt{};
    std::map<uint64_t, uint64_t> sparse;
    uint64_t changes = 0;
};
