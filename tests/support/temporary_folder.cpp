/*
 * Names the folder from the prefix, the process id and an atomic counter, clears any leftover of
 * that name, and creates it. Errors are ignored.
 */
#include "tests/support/temporary_folder.h"

#include <atomic>
#include <system_error>
#include <unistd.h>

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    static std::atomic<int> counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    std::filesystem::create_directories(path_, error);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}
