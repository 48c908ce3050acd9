// Start-up of the single-file edition. Unpacking is timed in process on a
// payload the size of the shipped one; when the assistant is built, the time
// from starting voxa-assistant.run to its exit after rendering its windows
// (--screenshot) is set against starting voxa-assistant directly.

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "launcher/launcher.h"
#include "launcher/payload.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path workDirectory() {
    static fs::path path = [] {
        fs::path p = fs::temp_directory_path() / ("voxa-bench-" + std::to_string(getpid()));
        fs::create_directories(p / "tmp");
        return p;
    }();
    return path;
}

std::vector<uint8_t> moduleBytes() {
#ifdef VOXA_ASSISTANT_MODULE
    std::ifstream in(VOXA_ASSISTANT_MODULE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
#else
    // Machine code compresses about 3:1; so does this.
    std::vector<uint8_t> bytes(8 << 20);
    std::mt19937 random(7);
    for (auto& b : bytes)
        b = uint8_t(random() % 24);
    return bytes;
#endif
}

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
        std::string error = unpackRuntime(carrier.string(), root, unpacked);
        if (!error.empty())
            state.SkipWithError(error.c_str());
    }
    state.counters["module_MB"] = double(module.size()) / (1 << 20);
}
BENCHMARK(BM_UnpackRuntime)->Unit(benchmark::kMillisecond)->UseRealTime();

#if defined(VOXA_ASSISTANT) && defined(VOXA_ASSISTANT_RUN)

// Runs the program until it exits; false when it fails.
bool runToExit(const char* program) {
    std::string shots = (workDirectory() / "shots").string();
    std::string tmp = "TMPDIR=" + (workDirectory() / "tmp").string();
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back(tmp);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = program;
    std::string option = "--screenshot";
    char* argv[] = {name.data(), option.data(), shots.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void startProgram(benchmark::State& state, const char* program) {
    for (auto _ : state) {
        if (!runToExit(program)) {
            state.SkipWithError("the program did not start and end cleanly");
            break;
        }
    }
}

void BM_StartDirect(benchmark::State& state) {
    startProgram(state, VOXA_ASSISTANT);
}
void BM_StartSingleFile(benchmark::State& state) {
    startProgram(state, VOXA_ASSISTANT_RUN);
}
BENCHMARK(BM_StartDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_StartSingleFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

#endif

// Prints the single file's start-up time as a multiple of the direct one.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_name.function_name == "BM_StartDirect")
                direct_ = run.GetAdjustedRealTime();
            if (run.run_name.function_name == "BM_StartSingleFile")
                single_ = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (direct_ > 0 && single_ > 0)
            std::printf("single file / direct start-up: %.2f (target at most 1.20)\n",
                        single_ / direct_);
        else
            std::printf("start-up ratio: not measured (voxa-assistant is not built)\n");
    }

private:
    double direct_ = 0;
    double single_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fs::remove_all(workDirectory());
    return 0;
}
