// Sizes of the datapath's memories as the program, the lists and the files see them.
#pragma once

#include <cstdint>

// Instruction words the instruction memory is loaded with, at byte addresses 0, 4, ...
inline constexpr uint64_t InstructionWords = 128;
inline constexpr uint64_t LastInstructionAddress = 4 * (InstructionWords - 1);  // 508
// Data words shown in the data list and kept in definition files.
inline constexpr uint64_t DataWords = 512;
