#pragma once

#include <string>

// Modules that lie beside the program and load on first use, so that the
// libraries behind them stay out of the program's start-up.

// A function exported by the module at `relativePath` under the program's
// folder ("sound/voxa-sound.so"); null when the module or the symbol cannot be
// had. A loaded module stays loaded until the program ends.
void* programModuleSymbol(const std::string& relativePath, const char* symbol);
