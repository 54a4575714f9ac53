// Instructions the user marked so that Play and Run to end stop where one is
// fetched. By instruction address, so the marks outlive a reset or a step back;
// a newly assembled program starts with none.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "asm/Sizes.h"

class Breakpoints {
public:
    // False for an address no instruction is loaded at (unaligned or past the instruction memory).
    bool Has(uint64_t address) const { return Valid(address) && marks.test(size_t(address / 4)); }
    // Addresses no instruction is loaded at are left alone.
    void Set(uint64_t address, bool marked) {
        if (Valid(address)) marks.set(size_t(address / 4), marked);
    }
    // Whether the address is marked afterwards.
    bool Toggle(uint64_t address) {
        Set(address, !Has(address));
        return Has(address);
    }
    void Clear() { marks.reset(); }
    size_t Count() const { return marks.count(); }

private:
    static bool Valid(uint64_t address) { return address % 4 == 0 && address <= LastInstructionAddress; }
    std::bitset<InstructionWords> marks;
};
