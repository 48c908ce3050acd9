#pragma once

#include <cstdio>

// A property a target holds its reader to. When it fails, the target names
// it on standard error and stops with a trap: libFuzzer keeps the input as a
// crash, and the corpus replay in the suite fails.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: %s does not hold\n", __FILE__, __LINE__, #condition);     \
            __builtin_trap();                                                                      \
        }                                                                                          \
    } while (false)
