#pragma once

#include <cstdint>
#include <string>

// The single-file edition's start: unpack the runtime's files from the payload
// appended to the program's own file, load the kernel module and hand its
// runtime entry the program image.

// The kernel module's one export: given the interface number the launcher
// speaks, the address of the runtime entry, or 0 when it refuses.
constexpr char kKernelExportName[] = "GetNewSock";
constexpr int32_t kKernelInterfaceNumber = 1000;
using GetNewSockFunction = uintptr_t (*)(int32_t);
// Called once with the address of the program image's first byte.
using RuntimeEntryFunction = void (*)(const void*);

struct UnpackedRuntime {
    UnpackedRuntime() = default;
    ~UnpackedRuntime();
    UnpackedRuntime(const UnpackedRuntime&) = delete;
    UnpackedRuntime& operator=(const UnpackedRuntime&) = delete;

    std::string directory;  // ends in '/'
    std::string modulePath; // the kernel module inside it
    // The kernel module, opened through the checked directory's descriptor:
    // the very file just written, whatever has since moved into its path.
    int moduleFd = -1;
    // A path that opens that very file ("/proc/self/fd/N").
    std::string moduleLoadPath() const;
};

// Reads the payload appended to `ownFile`, writes its files into the unpack
// directory under `temporaryRoot` (which ends in '/'; empty when there is
// none) and finds the kernel module among them. The directory's name carries
// the user's id ("E_N1A3-1000"), so that users sharing a temporary directory
// never share it. A module that cannot be written is a failure: an older one
// left in the directory is never loaded. Returns the failure's message, empty
// on success.
std::string unpackRuntime(const std::string& ownFile, const std::string& temporaryRoot,
                          UnpackedRuntime& unpacked);

// Loads the kernel module at `modulePath`, asks it for the runtime entry and calls the entry
// once with `programImage`. Returns the failure's message, empty once the
// entry has returned.
std::string startRuntime(const std::string& modulePath, const void* programImage);

// The whole start from /proc/self/exe and the user's temporary directory. A
// failure is written to standard error as "Error: " and its message. Returns
// the exit status: 0 after the runtime entry returns, 1 after a failure.
int runLauncher(const void* programImage);
