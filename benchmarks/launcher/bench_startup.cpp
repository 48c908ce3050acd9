// Start-up of the single-file edition. Unpacking is timed in process on the
// shipped payload's module; the time
// from starting voxa-assistant.run to its exit after rendering its windows
// (--screenshot) is set against starting voxa-assistant directly: the
// counter "ratio" is the single file's median time over the direct one's.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "launcher/launcher.h"
#include "launcher/payload.h"

// The spawned programs get this process's own environment, copied in runToExit, plus the two
// variables added there.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// One scratch directory per process, named by the pid and created on the first call. Its tmp
// subdirectory is both the unpack root and the children's TMPDIR; main removes the whole directory
// at the end.
fs::path workDirectory() {
    static fs::path path = [] {
        fs::path p = fs::temp_directory_path() / ("voxa-bench-" + std::to_string(getpid()));
        fs::create_directories(p / "tmp");
        return p;
    }();
    return path;
}

// Reads the whole file named by VOXA_ASSISTANT_MODULE. A file that cannot be opened yields an
// empty vector, not an error.
std::vector<uint8_t> moduleBytes() {
    std::ifstream in(VOXA_ASSISTANT_MODULE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The carrier file is built once, outside the timed loop: 4096 zero bytes, then the payload
// holding the module under the name krnln.fnr, then a trailer made from the payload's size. Only
// unpackRuntime is timed.
void BM_UnpackRuntime(benchmark::State& state) {
    std::vector<uint8_t> module = moduleBytes();
    std::vector<PayloadEntry> entries{{"krnln.fnr", module}};
    std::vector<uint8_t> inflated = packPayloadEntries(entries);
    PayloadHeader header;
    std::vector<uint8_t> payload = writePayload(header, "", inflated);
    std::vector<uint8_t> file(4096, 0);
    file.insert(file.end(), payload.begin(), payload.end());
    std::vector<uint8_t> trailer = payloadTrailer(uint32_t(payload.size()));
    file.insert(file.end(), trailer.begin(), trailer.end());
    fs::path carrier = workDirectory() / "carrier";
    std::ofstream(carrier, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

    std::string root = (workDirectory() / "tmp").string() + "/";
    for (auto _ : state) {
        UnpackedRuntime unpacked;
        // A non-empty returned string is the error, and the round is reported as skipped with that
        // text.
        std::string error = unpackRuntime(carrier.string(), root, unpacked);
        if (!error.empty())
            state.SkipWithError(error.c_str());
    }
    // Size in mebibytes: a 5,242,880-byte module shows 5.
    state.counters["module_MB"] = double(module.size()) / (1 << 20);
}
BENCHMARK(BM_UnpackRuntime)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs the program until it exits; false when it fails.
bool runToExit(const char* program) {
    // The screenshot directory is passed as the argument after --screenshot.
    std::string shots = (workDirectory() / "shots").string();
    std::string tmp = "TMPDIR=" + (workDirectory() / "tmp").string();
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    // The offscreen platform lets the child render without a display. These are appended after the
    // copied variables.
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back(tmp);
    // envp points into the strings of env, so env must outlive the spawn.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = program;
    std::string option = "--screenshot";
    char* argv[] = {name.data(), option.data(), shots.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The children's stdout and stderr go to /dev/null.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn uses the path as given, with no PATH search; a nonzero rc means the spawn itself
    // failed.
    int rc = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    // Only a normal exit with status 0 counts as success; a signal or a nonzero code is a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Wall time from spawn to reaped exit. -1 marks a failed run, so callers can tell it apart from a
// time.
double millisecondsToRun(const char* program) {
    auto start = std::chrono::steady_clock::now();
    if (!runToExit(program))
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // For an even count this is the higher of the two middle values. The vector must not be empty.
    return values[values.size() / 2];
}

// The two programs start in turn, so that the machine's other load falls on
// both alike; the medians are compared.
void BM_StartUp(benchmark::State& state) {
    std::vector<double> direct, single;
    for (auto _ : state) {
        double a = millisecondsToRun(VOXA_ASSISTANT);
        double b = millisecondsToRun(VOXA_ASSISTANT_RUN);
        if (a < 0 || b < 0) {
            // Returning at once leaves the counters unset, so no partial medians are reported.
            state.SkipWithError("a program did not start and end cleanly");
            return;
        }
        direct.push_back(a);
        single.push_back(b);
    }
    state.counters["direct_ms"] = median(direct);
    state.counters["single_file_ms"] = median(single);
    // A ratio above 1 means the single file starts more slowly; for example, 330 ms over 300 ms
    // gives 1.1.
    state.counters["ratio"] = median(single) / median(direct);
}
// 31 iterations, an odd count, so each median is the single middle sample, index 15.
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(31);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after every benchmark has finished with the scratch directory.
    fs::remove_all(workDirectory());
    return 0;
}
