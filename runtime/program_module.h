#pragma once

#include <string>

#include "text/program_layout.h"

// The program's own files (text/program_layout.h): modules that load on first
// use, so that the libraries behind them stay out of the program's start-up,
// and data such as the prompt sound. Each is used only when it and every
// folder from it up to the folder it lies under are private
// (text/private_files.h): a file another user could have planted would run
// or play inside the player's process. Otherwise the feature it serves stays
// off, with one line on standard error.

// A path that reaches the program's file, once that very file has passed the
// checks: the file is opened once and stays open until the program ends, and
// the path names the open descriptor ("/proc/self/fd/N"), so whatever is
// later moved into the file's place is never what is read. Empty when the
// file is missing or refused.
std::string programFilePath(const ProgramFileLocation& file);
std::string programFilePath(ProgramFile file);

// A function exported by the program's module `module`; null when the module
// or the symbol cannot be had. A loaded module stays loaded until the program
// ends.
void* programModuleSymbol(ProgramFile module, const char* symbol);
