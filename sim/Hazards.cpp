/*
 * Fetches the hazard marks that the simulator's program order holds and puts them into words. The
 * comparison with the program's run is not made here: the formatters work only on the plain data
 * handed to them. Those taking a buffer write into the caller's memory, and the std::string
 * versions wrap them with a local buffer.
 */
#include "sim/Hazards.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "asm/Isa.h"
#include "sim/Simulator.h"

namespace {

// Returns either a literal or buffer itself, so callers must use the returned pointer: buffer
// stays untouched for the fixed texts, and a result that points into it lasts only as long as it
// does.
const char* reasonText(const RegisterHazard& h, char* buffer, size_t size) {
    switch (h.reason) {
    case HazardReason::LoadUse: return "load-use hazard";
    case HazardReason::NoRegisterWrite:
        std::snprintf(buffer, size, "forwarded from %s, which writes no register", MnemonicText(h.from));
        return buffer;
    case HazardReason::FollowsWrongValue:
        // Register 0 never counts as a hazard, which leaves 0 free to mean an unknown cause.
        if (h.cause == 0) return "follows from an earlier wrong value";
        std::snprintf(buffer, size, "follows from an earlier wrong value of $%d", h.cause);
        return buffer;
    case HazardReason::FollowsAfterBranch: return "follows from the instruction that ran after a taken branch";
    case HazardReason::NotWrittenBack: break;
    }
    return "data hazard: read before the write-back";
}

}  // namespace

const char* HazardReasonText(const RegisterHazard& hazard, char* buffer, size_t size) {
    return reasonText(hazard, buffer, size);
}

StageHazards HazardsInEx(const Simulator& sim) { return sim.programOrder().inEx(); }

BranchMark BranchMarkInMem(const Simulator& sim) { return sim.programOrder().inMem(); }

uint64_t DivergedCycle(const Simulator& sim) { return sim.programOrder().divergedCycle(); }

size_t FormatHazards(const StageHazards& hazards, char* buffer, size_t size) {
    if (size == 0) return 0;
    buffer[0] = '\0';
    int n = 0;
    // Two scratch buffers, because with two marks both reasons must stay readable until the final
    // snprintf.
    char first[80], second[80];
    // A control mark comes without register marks, so it is tested first. With no mark at all, n
    // stays 0 and the text stays empty.
    if (hazards.afterTakenBranch) {
        if (hazards.branchLandsOnIt)
            n = std::snprintf(buffer, size, "ran once more than in the program: the taken BEQ at %llu branches to it",
                              static_cast<unsigned long long>(hazards.branch));
        else
            n = std::snprintf(buffer, size, "ran although the taken BEQ at %llu jumped over it",
                              static_cast<unsigned long long>(hazards.branch));
    } else if (hazards.count == 1) {
        const RegisterHazard& h = hazards.uses[0];
        // The casts print register values as signed: 0xFFFFFFFF appears as -1.
        n = std::snprintf(buffer, size, "uses $%d = %d, but the program meant %d (%s)", h.reg, int32_t(h.used),
                          int32_t(h.meant), reasonText(h, first, sizeof first));
    } else if (hazards.count == 2) {
        const RegisterHazard& a = hazards.uses[0];
        const RegisterHazard& b = hazards.uses[1];
        const char* whyA = reasonText(a, first, sizeof first);
        const char* whyB = reasonText(b, second, sizeof second);
        // Compares characters, not pointers, since equal reasons built in first and second have
        // different addresses. A shared reason is printed once at the end, different ones each
        // after its own value.
        if (std::string_view(whyA) == whyB)
            n = std::snprintf(buffer, size, "uses $%d = %d and $%d = %d, but the program meant %d and %d (%s)", a.reg,
                              int32_t(a.used), b.reg, int32_t(b.used), int32_t(a.meant), int32_t(b.meant), whyA);
        else
            n = std::snprintf(buffer, size, "uses $%d = %d (%s) and $%d = %d (%s), but the program meant %d and %d",
                              a.reg, int32_t(a.used), whyA, b.reg, int32_t(b.used), whyB, int32_t(a.meant),
                              int32_t(b.meant));
    }
    // snprintf reports the length the full text needs: for 50 characters and a size of 10 this
    // returns 9, which is what buffer holds.
    return n < 0 ? 0 : std::min(size_t(n), size - 1);
}

std::string HazardSentence(const StageHazards& hazards) {
    char buffer[320];
    return std::string(buffer, FormatHazards(hazards, buffer, sizeof buffer));
}

const char* BranchMarkSentence(BranchMark mark) {
    switch (mark) {
    case BranchMark::Differs: return "branches the other way than in the program (its operands were wrong)";
    case BranchMark::TakenLetThrough: return "branches, although the program does not run it";
    case BranchMark::None: break;
    }
    return "";
}

size_t FormatDiverged(uint64_t cycle, char* buffer, size_t size) {
    if (size == 0) return 0;
    const int n = std::snprintf(
        buffer, size, "From cycle %llu on the run no longer follows the program: nothing after that is marked.",
        static_cast<unsigned long long>(cycle));
    return n < 0 ? 0 : std::min(size_t(n), size - 1);
}

std::string DivergedSentence(uint64_t cycle) {
    char buffer[128];
    return std::string(buffer, FormatDiverged(cycle, buffer, sizeof buffer));
}

const char* HazardReasonKey(HazardReason reason) {
    switch (reason) {
    case HazardReason::LoadUse: return "load-use";
    case HazardReason::NoRegisterWrite: return "no-register-write";
    case HazardReason::FollowsWrongValue: return "follows-wrong-value";
    case HazardReason::FollowsAfterBranch: return "follows-after-taken-branch";
    case HazardReason::NotWrittenBack: break;
    }
    // NotWrittenBack breaks out to here, as would a value outside the enum, so the result is never
    // null.
    return "not-written-back";
}
