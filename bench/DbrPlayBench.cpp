// Plays a command file of 1,000,000 cheap lines (VALUE 1+2, REM x, DUMP 0 10 in turn) with the
// dbrplay program, standard output to a file, and reports the program's own CPU time ("cpu s"; the
// goal is under 1 s) and the bytes it wrote.
#include "ChildProcess.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr long kLineCount = 1'000'000;

std::string WriteCommandFile(const std::filesystem::path& folder)
{
    const std::string path = (folder / "cheap.dbr").string();
    std::ofstream out(path, std::ios::trunc | std::ios::binary);
    static const char* const kLines[] = {"VALUE 1+2\n", "REM x\n", "DUMP 0 10\n"};
    for (long i = 0; i < kLineCount; ++i)
        out << kLines[i % 3];
    return path;
}

void BM_DbrPlayCheapCommandsToAFile(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dbrplay-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string commands = WriteCommandFile(folder);
    const std::string output = (folder / "out.txt").string();
    double cpuSeconds = 0;
    for (auto _ : state) {
        const ChildRun run = RunChild({DEBRIX_BIN_DIR "/dbrplay", commands}, output);
        if (!run.ok) {
            state.SkipWithError("dbrplay failed");
            break;
        }
        state.SetIterationTime(run.cpuSeconds);
        cpuSeconds += run.cpuSeconds;
    }
    if (cpuSeconds > 0) {
        state.counters["cpu s"] = cpuSeconds / static_cast<double>(state.iterations());
        state.counters["lines/s"] = static_cast<double>(kLineCount) * static_cast<double>(state.iterations()) / cpuSeconds;
        std::error_code error;
        state.counters["bytes out"] = static_cast<double>(std::filesystem::file_size(output, error));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DbrPlayCheapCommandsToAFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
