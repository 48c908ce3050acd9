#pragma once

#include <string>

// Whether a library whose path contains `name` is mapped into this process:
// the tests of what loads only on first use.
bool libraryLoaded(const std::string& name);
