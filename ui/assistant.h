#pragma once

// The assistant as a program: reads its settings file and command line
// (argv[1..argc-1]), then shows the windows or writes the screenshots, and
// returns the exit status. The windows come from the program image in use
// (image/program_windows.h); the caller installs it first.
int runAssistant(int argc, char** argv);

// Gives every window the program's icon, as rendered by the build at each of
// its sizes, and names the desktop entry the windows belong to.
void useProgramIcon();
