// The line table of a large program: entering its lines, finding the line of an address (what every
// stop and every source-pane refresh asks), and reading one file's lines in order (what showing a
// file does).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "debugger/symbols/DSourceManager.h"

namespace {

constexpr int kFiles = 20;

// Lines of `kFiles` files interleaved, 4 bytes of code each, as a debug file lists them.
void FillLines(DSourceManager& sources, int lineCount)
{
    for (int file = 0; file < kFiles; ++file)
        sources.BeginFile(("module" + std::to_string(file) + ".c").c_str(), false, MappedAddress());
    for (int i = 0; i < lineCount; ++i) {
        sources.SetCurrentFile(i % kFiles);
        sources.AddLine(i / kFiles + 1, MappedAddress(0, static_cast<uint32_t>(i) * 4));
    }
}

void BM_AddLinesInAddressOrder(benchmark::State& state)
{
    const int lineCount = static_cast<int>(state.range(0));
    for (auto _ : state) {
        DSourceManager sources;
        FillLines(sources, lineCount);
        benchmark::DoNotOptimize(sources.LineCount());
    }
    state.SetItemsProcessed(state.iterations() * lineCount);
}
BENCHMARK(BM_AddLinesInAddressOrder)->Arg(1000)->Arg(16000);

void BM_FindLineOfRandomAddress(benchmark::State& state)
{
    const int lineCount = static_cast<int>(state.range(0));
    DSourceManager sources;
    FillLines(sources, lineCount);
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> pick(0, static_cast<uint32_t>(lineCount) * 4 - 1);
    std::vector<MappedAddress> addresses;
    for (int i = 0; i < 1024; ++i)
        addresses.emplace_back(0, pick(random));
    size_t next = 0;
    LineNumberRecord line;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sources.FindLine(addresses[next], line));
        next = (next + 1) % addresses.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindLineOfRandomAddress)->Arg(1000)->Arg(16000);

void BM_ReadOneFilesLinesInOrder(benchmark::State& state)
{
    const int lineCount = static_cast<int>(state.range(0));
    DSourceManager sources;
    FillLines(sources, lineCount);
    int read = 0;
    for (auto _ : state) {
        MappedAddress address;
        for (int n = sources.FindNextLine(3, 0, address); n > 0; n = sources.FindNextLine(3, n, address))
            ++read;
    }
    state.SetItemsProcessed(read);
}
BENCHMARK(BM_ReadOneFilesLinesInOrder)->Arg(1000)->Arg(16000);

}  // namespace

BENCHMARK_MAIN();
