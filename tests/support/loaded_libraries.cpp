/*
 * Reads this process's memory map line by line; any line containing the name counts, as a plain
 * substring match.
 */
#include "tests/support/loaded_libraries.h"

#include <fstream>

bool libraryLoaded(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos)
            return true;
    return false;
}
