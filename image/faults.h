#pragma once

#include <functional>

// Run-time fault codes, as the runtime reports them.
enum class Fault {
    IndexAboveCount = 1,
    OpenValueNotNumber = 2,
    IndexBelowOne = 4,
    OpenValueNotText = 5,
    DllStackChanged = 6,
    ChoiceOutOfRange = 9,
    NegativeArraySize = 10,
};

// Reports a fault and returns: a bad index that came from a reply or a cell is
// refused, never a crash. The runtime installs the handler that tells the
// player; without one the fault is written to standard error.
void reportFault(Fault fault);

using FaultHandler = std::function<void(Fault)>;
void setFaultHandler(FaultHandler handler);
