// Expanding a long extension program line, starting /bin/true and waiting for it, and writing the
// help forwarding page for a topic.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/DHelpTopics.h"
#include "platform/ChildProcess.h"

namespace {

void BM_ExpandLongProgramLine(benchmark::State& state)
{
    std::string line;
    // The placeholder number runs from 1 to 9 and starts again: i = 8 gives %9%, i = 9 gives %1%.
    // It stays within the nine words of arguments.
    for (int i = 0; i < state.range(0); ++i)
        line += "--option=%" + std::to_string(i % 9 + 1) + "% ";
    const std::string arguments = "one two three four five six seven eight nine";
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string expanded = CDebrixApp::ExpandExtensionLine(line, arguments);
        bytes += expanded.size();
        benchmark::DoNotOptimize(expanded.data());
    }
    // Counts the expanded text summed over all iterations, so the rate is for output bytes, not
    // for the length of the input line.
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ExpandLongProgramLine)->Arg(10)->Arg(10000);

void BM_RunProgramAndWait(benchmark::State& state)
{
    for (auto _ : state) {
        // A new object for each iteration, so both the start and the wait are timed every time.
        platform::ChildProcess child;
        std::string error;
        if (!child.Start("/bin/true", error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        child.Wait({});
    }
}
BENCHMARK(BM_RunProgramAndWait)->Unit(benchmark::kMillisecond);

void BM_WriteHelpForwardingPage(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("help-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // The inner block closes the stream, so the template is complete on disk before the first
        // page is made. The stream writes both %s marks unchanged.
        std::ofstream out(folder / "template.htm");
        out << "<html><head><meta http-equiv=\"refresh\" content=\"0; url=%s\"></head>\n<body>%s</body></html>\n";
    }
    // The trailing slash is needed because the cache path is made by plain joining: help +
    // "cache/".
    const std::string help = folder.string() + "/";
    for (auto _ : state) {
        const std::string page = debrix_help::PageFor(146, help, help + "cache/", [](const std::string&) {});
        benchmark::DoNotOptimize(page.data());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteHelpForwardingPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
