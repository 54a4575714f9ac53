/*
 * Changes the stored words and counts each change, so readers can detect one without comparing
 * contents.
 */
#include "model/Memory.h"

#include <utility>

Memory::Memory(double x, double y, double width, double height, std::string name, ComponentKind kind, double labelX,
               double labelY)
    : Component(x, y, width, height, std::move(name), kind, false, false, labelX, labelY) {}

void Memory::draw(const DrawContext& dc) { drawPlainBody(dc); }

void Memory::Write(uint64_t address, uint64_t value) {
    // Counted before stamping, so the first write is stamped 1 and WrittenBetween(address, 0, 1)
    // finds it.
    ++changes;
    if (address < DenseKeys) {
        dense[address] = value;
        writtenAt[address] = changes;
    } else
        sparse[address] = value;
}

void Memory::Clear() {
    ++changes;
    dense.fill(0);
    sparse.clear();
}
