/*
 * Keeps one process-wide handler in a function-local static; each reported fault goes to it, or
 * its number goes to standard error.
 */
#include "image/faults.h"

#include <cstdio>
#include <utility>

namespace {

FaultHandler& installedHandler() {
    static FaultHandler handler;
    return handler;
}

} // namespace

void setFaultHandler(FaultHandler handler) {
    installedHandler() = std::move(handler);
}

void reportFault(Fault fault) {
    if (installedHandler())
        installedHandler()(fault);
    else
        std::fprintf(stderr, "run-time fault %d\n", static_cast<int>(fault));
}
