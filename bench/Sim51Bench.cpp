// Simulated 8051 speed on an sdcc-built CRC-32 program (front51/tests/data/crc32.c, 50 rounds over 2 KB):
// the CPU alone, the CPU driven by the worker thread in batches under the lock, the wait of a
// user-interface read while the worker runs, and the s51 simulator on the same program for comparison.
// items_per_second is simulated instructions per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "Sim51TestSupport.h"
#include "front51/DSim51Simulator.h"

namespace {

using namespace sim51test;

// `finish` is the code address of the program's end, or -1 while unknown. It may be cast to
// unsigned only after `ok` has been checked.
struct BenchProgram {
    std::map<unsigned, std::uint8_t> image;
    long finish = -1;
    bool ok = false;
};

// Reads the program on the first call and hands the same object to every later caller. A failed
// read is kept too, so each benchmark tests `ok` first and skips itself.
const BenchProgram& Program()
{
    static const BenchProgram program = [] {
        BenchProgram p;
        const std::string path = SIM51_BENCH_PROGRAM;
        p.ok = !path.empty() && ReadIntelHex(path, p.image);
        if (p.ok)
            p.finish = MapSymbol(path, "_finish");
        p.ok = p.ok && p.finish >= 0;
        return p;
    }();
    return program;
}

// Loads the program; with `stopAtFinish` a breakpoint byte ends it, else it spins in finish() for ever.
void Load(DSim51Simulator& simulator, bool stopAtFinish)
{
    for (const auto& [address, value] : Program().image)
        simulator.Core().WriteMemory(DSim51Cpu::kPageCode, address, &value, 1);
    // This must follow the copying of the image, which would otherwise overwrite the breakpoint
    // byte at `finish`.
    if (stopAtFinish) {
        const unsigned char breakpoint = DSim51Cpu::kBreakpointOpcode;
        simulator.Core().WriteMemory(DSim51Cpu::kPageCode, static_cast<unsigned>(Program().finish), &breakpoint, 1);
    }
}

// Counts the instructions from a freshly opened simulator to the breakpoint, once per process.
// BM_S51_Crc32 uses the number as the work of one s51 run.
std::uint64_t InstructionsOfOneRun()
{
    static const std::uint64_t count = [] {
        RecordingClient client(1 << 20);
        DSim51Simulator simulator(client);
        simulator.Open(DSim51Settings{});
        Load(simulator, true);
        return simulator.Core().WithLock([&] {
            // A batch may end for another reason than the breakpoint, such as its limit of
            // 1,048,576 instructions; the loop then starts the next one.
            while (simulator.Cpu().ExecuteBatch(1 << 20) != DSimBatchEnd::Breakpoint) {
            }
            return simulator.Cpu().Instructions();
        });
    }();
    return count;
}

void BM_Sim51Cpu_Crc32(benchmark::State& state)
{
    if (!Program().ok) {
        state.SkipWithError("no benchmark program (sdcc was not found at configure time)");
        return;
    }
    RecordingClient client(1 << 20);
    DSim51Simulator simulator(client);
    simulator.Open(DSim51Settings{});
    Load(simulator, true);
    DSim51Cpu& cpu = simulator.Cpu();
    std::uint64_t total = 0;
    for (auto _ : state) {
        // The lock is taken once for the whole run, so the result holds no locking cost between
        // batches.
        simulator.Core().WithLock([&] {
            cpu.ResetCpu();
            // Only the difference from this value is added up, so the total is right whether or
            // not the reset clears the counter.
            const std::uint64_t start = cpu.Instructions();
            while (cpu.ExecuteBatch(1 << 20) != DSimBatchEnd::Breakpoint) {
            }
            total += cpu.Instructions() - start;
        });
        client.DrainTTY();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(total));
    state.counters["instructions_per_run"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Sim51Cpu_Crc32)->Unit(benchmark::kMillisecond);

void BM_Sim51Worker_Crc32(benchmark::State& state)
{
    if (!Program().ok) {
        state.SkipWithError("no benchmark program (sdcc was not found at configure time)");
        return;
    }
    RecordingClient client(1 << 20);
    DSim51Simulator simulator(client);
    simulator.Open(DSim51Settings{});
    Load(simulator, true);
    client.SetRunning(true);
    std::uint64_t total = 0;
    for (auto _ : state) {
        // The last run ended at the breakpoint, so each iteration starts the program again from
        // reset. The counter is read after that and before Run, while the program stands still.
        simulator.Core().Reset();
        const std::uint64_t start = simulator.Core().WithLock([&] { return simulator.Cpu().Instructions(); });
        simulator.Core().Run();
        // Sleeping leaves the processor and the lock to the worker. The end of a run may be
        // noticed 200 microseconds late or a little more, which counts as run time.
        while (simulator.Core().IsExecuting())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        total += simulator.Core().WithLock([&] { return simulator.Cpu().Instructions(); }) - start;
        client.DrainTTY();
    }
    client.SetRunning(false);
    state.SetItemsProcessed(static_cast<std::int64_t>(total));
}
// The instructions run on the worker thread while this one sleeps; processor time of this thread
// alone would make the rate far too high.
BENCHMARK(BM_Sim51Worker_Crc32)->Unit(benchmark::kMillisecond)->UseRealTime();

// How long a user-interface read waits for the lock while the worker runs the program.
void BM_Sim51UiReadWhileRunning(benchmark::State& state)
{
    if (!Program().ok) {
        state.SkipWithError("no benchmark program (sdcc was not found at configure time)");
        return;
    }
    RecordingClient client(1 << 20);
    DSim51Simulator simulator(client);
    simulator.Open(DSim51Settings{});
    // Without the breakpoint the program never ends by itself, so the worker stays busy for all
    // reads until Stop below.
    Load(simulator, false);
    client.SetRunning(true);
    simulator.Core().Run();
    std::vector<double> waitsUs;
    // Reserving the space up front keeps reallocations out of the loop.
    waitsUs.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        unsigned char byte = 0;
        // The measured time covers the read itself as well as the wait for the lock.
        simulator.Core().ReadMemory(DSim51Cpu::kPageData, 0x30, &byte, 1);
        const std::chrono::duration<double, std::micro> waited = std::chrono::steady_clock::now() - start;
        waitsUs.push_back(waited.count());
        benchmark::DoNotOptimize(byte);
        // Give the worker room to run a while between reads, as a user interface would.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    simulator.Core().Stop();
    client.SetRunning(false);
    // The figures below index into sorted waits. With 20,000 samples the median is element 10,000
    // and the 99.9th percentile is element 19,980, which leaves 19 samples above it.
    std::sort(waitsUs.begin(), waitsUs.end());
    state.counters["median_wait_us"] = waitsUs[waitsUs.size() / 2];
    state.counters["p999_wait_us"] = waitsUs[waitsUs.size() * 999 / 1000];
    state.counters["longest_wait_us"] = waitsUs.back();
    // Counts the waits strictly longer than 1000 microseconds; upper_bound relies on the sorting
    // above.
    state.counters["waits_over_1ms"] =
        static_cast<double>(waitsUs.end() - std::upper_bound(waitsUs.begin(), waitsUs.end(), 1000.0));
}
// The reported time per iteration includes the sleep of 50 microseconds, so the counters carry the
// result.
BENCHMARK(BM_Sim51UiReadWhileRunning)->Iterations(20000)->UseRealTime();

void BM_S51_Crc32(benchmark::State& state)
{
    if (!Program().ok || !ToolExists("s51")) {
        state.SkipWithError("s51 or the benchmark program is missing");
        return;
    }
    std::ostringstream script;
    // The step count is only an upper limit: the breakpoint at `finish`, written in decimal, is
    // meant to end the run first.
    script << "break " << Program().finish << "\nstep 1000000000\n";
    // Taken before the loop so that the counting run is not timed.
    const std::uint64_t perRun = InstructionsOfOneRun();
    std::uint64_t total = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunS51(script.str(), SIM51_BENCH_PROGRAM));
        total += perRun;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(total));
}
// s51 works outside this thread, so only wall time covers it.
BENCHMARK(BM_S51_Crc32)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
