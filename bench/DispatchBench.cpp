// Plays a 100,000-line command file (ECHO, REM and RADIX lines) on a headless frame and reports
// lines per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "debugger/app/CDebrixApp.h"
#include "debugger/app/CMainFrame.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

constexpr int kLineCount = 100000;

std::string WriteCommandFile()
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("dispatch-bench-" + std::to_string(::getpid()) + ".dbr")).string();
    std::ofstream out(path, std::ios::trunc);
    for (int i = 0; i < kLineCount; ++i) {
        switch (i % 3) {
        case 0: out << "ECHO line " << i << " of the benchmark\n"; break;
        case 1: out << "REM a comment with %1% in it\n"; break;
        default: out << (i % 2 ? "RADIX 16\n" : "RADIX 10.\n"); break;
        }
    }
    return path;
}

void BM_PlayCommandFile(benchmark::State& state)
{
    GrMemoryProfileStore profile;
    GrProfileStore::SetCurrent(&profile);
    const std::string path = WriteCommandFile();
    size_t bytesOut = 0;
    size_t errors = 0;
    for (auto _ : state) {
        HeadlessFrameUi ui([&](const std::string& text) { bytesOut += text.size(); },
                           [&](const std::string&) { ++errors; });
        CLibraryApp app;
        app.BuildTargetModel();
        CMainFrame frame(ui, app, platform::TheSystemClock());
        ui.WatchStore(frame.DataText());
        frame.InterpretCommand(("PLAY \"" + path + "\"").c_str());
        ui.FlushPanes();
    }
    state.SetItemsProcessed(state.iterations() * kLineCount);
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLineCount,
                                                   benchmark::Counter::kIsRate);
    if (errors != 0)
        state.SkipWithError("a line of the benchmark file failed");
    std::filesystem::remove(path);
    GrProfileStore::SetCurrent(nullptr);
}
BENCHMARK(BM_PlayCommandFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
