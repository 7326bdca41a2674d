// LOAD of an Intel hex image (16-byte records) through the serial plug-in to the test monitor on a
// pseudo-terminal paced like a serial line, and the share of the line's rate the load reaches: data
// bytes per second against baud / 10. Arguments: baud rate, the monitor's buffer size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/loaders/HexWriters.h"
#include "debugger/loaders/DProgramFile.h"
#include "debugger/loaders/ProgramFiles.h"
#include "debugger/target/DModel.h"
#include "debugger/core/DTargetInfo.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"
#include "plugins/serial/DSerialComm.h"
#include "plugins/serial/tests/TestMonitor.h"

namespace {

using serial_test::Bytes;
using serial_test::TestMonitor;

// The size is a multiple of kRecordBytes, so the image splits into 128 full records. WriteImage
// passes the full record length each time, and a size that is no multiple of 16 would make its
// last record read past the image.
constexpr int kImageBytes = 2048;
constexpr int kImageStart = 0x1000;
constexpr int kRecordBytes = 16;

// Fills `image` with repeatable bytes and writes the same bytes as a hex file. The caller keeps
// `image` to compare with the monitor's memory. The process id in the name keeps benchmarks
// running at the same time apart.
std::string WriteImage(Bytes& image)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("serial-bench-" + std::to_string(::getpid()) + ".hex")).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    image.resize(kImageBytes);
    uint32_t seed = 4711;
    for (uint8_t& byte : image) {
        // Unsigned arithmetic wraps at 32 bits, and the fixed seed gives the same image on every
        // run. The byte comes from bits 16 to 23 because the lowest bits of such a generator
        // repeat after a few steps.
        seed = seed * 1103515245 + 12345;
        byte = static_cast<uint8_t>(seed >> 16);
    }
    // Offset 16 becomes the record at 0x1010; the last offset, 2032, becomes the one at 0x17F0.
    for (int offset = 0; offset < kImageBytes; offset += kRecordBytes)
        out << IntelDataRecord(static_cast<uint32_t>(kImageStart + offset), image.data() + offset, kRecordBytes);
    out << ":00000001FF\r\n";
    return path;
}

void BM_LoadIntelHexOverSerial(benchmark::State& state)
{
    const int baud = static_cast<int>(state.range(0));
    const int bufferSize = static_cast<int>(state.range(1));
    platform::testing::PtyPair line;
    // Leaving here needs no cleanup: the profile store and the target model are set up further
    // down.
    if (!line.IsOpen()) {
        state.SkipWithError("no pseudo-terminal available");
        return;
    }
    TestMonitor monitor(line);
    // The buffer size is narrowed to one byte, so a benchmark argument above 255 would wrap: 256
    // would be reported as 0.
    monitor.status = TestMonitor::StatusRecord(kProcessor8051, static_cast<uint8_t>(bufferSize), 0x70,
                                               {0, 0, 0, 0}, {0xA5}, "Paced Monitor");
    monitor.SetLineRate(baud);
    monitor.Start();

    // The store is a local object that the global current pointer refers to, so the pointer is set
    // back to null before the function ends.
    GrMemoryProfileStore profile;
    GrProfileStore::SetCurrent(&profile);
    profile.WriteString("Target\\DComSerial", "Port", line.SlaveName());
    profile.WriteInteger("Target\\DComSerial", "Baud Rate", baud);
    profile.WriteInteger("Target\\DComSerial", "Timeout msec", 1000);
    HeadlessFrameUi ui{[](const std::string&) {}, [](const std::string&) {}};
    CLibraryApp app;
    auto regs = std::make_unique<DTargetRegs>(kProcessor8051);
    regs->Initialize();
    auto info = std::make_unique<DTargetInfo>();
    info->SetProcessorType(kProcessor8051);
    DModel::Build(std::move(info), std::make_unique<DDataInfo>(false, "SP", false), std::move(regs));
    {
        // The inner scope ends the plug-in's life before DModel::Kill. Both outcomes of the open
        // reach comm.Close().
        DSerialComm comm(kProcessor8051);
        DTargetInfo status;
        if (comm.Open(ui) != 0 || comm.GetTargetStatus(status) != 0) {
            state.SkipWithError("the monitor does not answer");
        } else {
            DModel::SetCommInterface(&comm);
            auto frame = std::make_unique<CMainFrame>(ui, app, platform::TheSystemClock());
            Bytes image;
            const std::string path = WriteImage(image);
            for (auto _ : state) {
                {
                    // Clearing makes the comparison below prove this load and not the one before
                    // it. The braces give the lock back before the load starts.
                    std::lock_guard lock(monitor.Lock());
                    std::fill(monitor.memory.begin(), monitor.memory.end(), 0);
                }
                std::FILE* file = std::fopen(path.c_str(), "rb");
                DProgramFile programFile(file, path);
                const int rc = LoadTargetFile(programFile, MappedAddress(MappedAddress::DumbPage(), 0), false, *frame);
                std::fclose(file);
                if (rc != 0) {
                    state.SkipWithError("the image did not load");
                    break;
                }
                std::lock_guard lock(monitor.Lock());
                if (!std::equal(image.begin(), image.end(), monitor.memory.begin() + kImageStart)) {
                    state.SkipWithError("the monitor's memory differs from the image");
                    break;
                }
            }
            state.SetBytesProcessed(state.iterations() * kImageBytes);
            // The library multiplies this value by the iterations and divides by the elapsed time.
            // A byte takes ten bits on the line, so 9600 baud carries 960 bytes per second and
            // 2048 bytes need about 2.13 s; a load that takes 4.27 s therefore reports about 0.5.
            state.counters["share_of_line_rate"] = benchmark::Counter(
                static_cast<double>(kImageBytes) / (baud / 10.0), benchmark::Counter::kIsIterationInvariantRate);
            // Requests of one load, the status request of the start left out.
            state.counters["requests_per_load"] =
                static_cast<double>(monitor.RequestCount() - 1) / static_cast<double>(state.iterations());
            // The frame goes first, while the model still has its interface; then the model lets
            // go of `comm`, which is closed last.
            frame.reset();
            DModel::SetCommInterface(nullptr);
        }
        comm.Close();
    }
    DModel::Kill();
    GrProfileStore::SetCurrent(nullptr);
    monitor.Stop();
}
// The load mostly waits for the paced line, so the rates must rest on wall time and not on
// processor time. Two iterations are enough because one load at 9600 baud takes seconds.
BENCHMARK(BM_LoadIntelHexOverSerial)
    ->Args({9600, 64})
    ->Args({9600, 16})
    ->Args({57600, 64})
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
