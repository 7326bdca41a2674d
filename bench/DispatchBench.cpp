// Plays command files on a headless frame with the dummy target and reports lines per second: a
// 100,000-line file of ECHO, REM and RADIX lines, and files of cheap commands (REM, VALUE 1+2,
// DUMP 0 10) from 10,000 to 10,000,000 lines, whose rate should not fall as the file grows. The
// Data pane keeps its line limit; every line it is given goes through the runner's text sink.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

constexpr int kLineCount = 100000;

std::string WriteCommandFile()
{
    // The process id in the name keeps two runs at the same time from writing to one file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("dispatch-bench-" + std::to_string(::getpid()) + ".dbr")).string();
    std::ofstream out(path, std::ios::trunc);
    for (int i = 0; i < kLineCount; ++i) {
        switch (i % 3) {
        case 0: out << "ECHO line " << i << " of the benchmark\n"; break;
        case 1: out << "REM a comment with %1% in it\n"; break;
        // The lines that get here have i = 2, 5, 8 and so on, so i % 2 alternates them: RADIX 10.
        // at 2, RADIX 16 at 5.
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
        // Each iteration builds its own ui, app and frame, so their construction is timed along
        // with the play. The two counters live outside the loop and add up over all iterations.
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
    // kIsRate divides the total by the elapsed time: 5 iterations count as 500,000 lines.
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLineCount,
                                                   benchmark::Counter::kIsRate);
    // Checked once after the loop, so a single failed line in any iteration marks the whole
    // benchmark as failed.
    if (errors != 0)
        state.SkipWithError("a line of the benchmark file failed");
    std::filesystem::remove(path);
    // The current store is the local profile, so it is cleared before that object goes out of
    // scope.
    GrProfileStore::SetCurrent(nullptr);
}
BENCHMARK(BM_PlayCommandFile)->Unit(benchmark::kMillisecond);

std::string WriteCheapCommandFile(long lineCount)
{
    // The line count is part of the name, so each benchmark argument has a file of its own.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("dispatch-cheap-" + std::to_string(::getpid()) + "-" + std::to_string(lineCount) + ".dbr"))
                                 .string();
    std::ofstream out(path, std::ios::trunc | std::ios::binary);
    static const char* const kLines[] = {"REM a cheap line\n", "VALUE 1+2\n", "DUMP 0 10\n"};
    // The three lines take turns, so 10,000 lines hold 3,334 REM, 3,333 VALUE and 3,333 DUMP
    // lines.
    for (long i = 0; i < lineCount; ++i)
        out << kLines[i % 3];
    return path;
}

void BM_PlayCheapCommands(benchmark::State& state)
{
    GrMemoryProfileStore profile;
    GrProfileStore::SetCurrent(&profile);
    const long lineCount = state.range(0);
    const std::string path = WriteCheapCommandFile(lineCount);
    size_t bytesOut = 0;
    size_t errors = 0;
    for (auto _ : state) {
        HeadlessFrameUi ui([&](const std::string& text) { bytesOut += text.size(); },
                           [&](const std::string&) { ++errors; });
        CLibraryApp app;
        app.BuildTargetModel();
        // The interface is created before the frame exists, and a failure reported here counts as
        // an error like a failed line.
        app.CreateChosenInterface([&](const std::string&) { ++errors; });
        CMainFrame frame(ui, app, platform::TheSystemClock());
        ui.WatchStore(frame.DataText());
        ui.WatchStore(frame.OutputText());
        // The frame is attached and the target opened before the file plays. Shutdown comes last
        // in the iteration, while frame, app and ui are all still alive.
        app.AttachFrame(frame);
        app.OpenAndSynchronise(frame, true);
        frame.PlayFile(path, {}, true);
        ui.FlushPanes();
        app.Shutdown();
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(lineCount),
                                                   benchmark::Counter::kIsRate);
    // bytesOut covers all iterations, so it is divided by all lines played: 400,000 bytes from 2
    // iterations of 10,000 lines give 20 per line.
    state.counters["bytes out/line"] = static_cast<double>(bytesOut) / static_cast<double>(state.iterations() * lineCount);
    if (errors != 0)
        state.SkipWithError("a line of the benchmark file failed");
    std::filesystem::remove(path);
    GrProfileStore::SetCurrent(nullptr);
}
// Each size is ten times the one before, so a cost per line that grew with the file length would
// cut lines/s about tenfold at each step.
BENCHMARK(BM_PlayCheapCommands)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
