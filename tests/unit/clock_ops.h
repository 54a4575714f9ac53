// The clock's operations on single components, for the model tests: the
// reference clock's own (sim/ReferenceClock.h), which the engine must equal.
#pragma once

#include "sim/ReferenceClock.h"

namespace clockops {
using reference_clock::evaluate;
using reference_clock::inputsValid;
using reference_clock::latchInputs;
using reference_clock::portsValid;
}  // namespace clockops
