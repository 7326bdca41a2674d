// Loads a 64 KB Intel hex image into the dummy target and reports the time; beside it, srec_cat
// converting the same file to binary, when srec_cat is installed, timed by the CPU time of the
// srec_cat process itself.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/loaders/HexWriters.h"
#include "debugger/loaders/DProgramFile.h"
#include "debugger/loaders/ProgramFiles.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

constexpr int kImageBytes = 65536;
constexpr int kRecordBytes = 16;

std::string TempPath(const std::string& name)
{
    // The process id keeps the files of two runs apart.
    return (std::filesystem::temp_directory_path() / ("loaders-bench-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

// 4096 data records of 16 bytes and an end record.
std::string WriteImage()
{
    const std::string path = TempPath("image.hex");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    uint8_t record[kRecordBytes];
    // The fixed seed gives the same image on every run, so the loader and srec_cat convert
    // identical bytes.
    uint32_t seed = 12345;
    // The last address is 65520, which fits the 16-bit address field of a data record, so no
    // extended address record is needed.
    for (int address = 0; address < kImageBytes; address += kRecordBytes) {
        for (uint8_t& byte : record) {
            // The unsigned product wraps at 32 bits by definition. The byte comes from bits 16 to
            // 23 because the low bits of such a generator repeat after short periods.
            seed = seed * 1103515245 + 12345;
            byte = static_cast<uint8_t>(seed >> 16);
        }
        out << IntelDataRecord(static_cast<uint32_t>(address), record, kRecordBytes);
    }
    out << ":00000001FF\r\n";
    return path;
}

// Holds everything a load needs, in an order that matters: the profile store is set first, then
// the model is built, the comm opened and handed to the model, and the frame made last. It is a
// pointer so that it can be created after the model and destroyed before it.
struct BenchTarget {
    GrMemoryProfileStore profile;
    HeadlessFrameUi ui{[](const std::string&) {}, [](const std::string&) {}};
    CLibraryApp app;
    DFakeComm comm{4};
    std::unique_ptr<CMainFrame> frame;

    BenchTarget()
    {
        GrProfileStore::SetCurrent(&profile);
        auto regs = std::make_unique<DTargetRegs>(4);
        regs->Initialize();
        auto info = std::make_unique<DTargetInfo>();
        info->SetProcessorType(4);
        DModel::Build(std::move(info), std::make_unique<DDataInfo>(false, "SP", false), std::move(regs));
        comm.Open(ui);
        DTargetInfo status;
        comm.GetTargetStatus(status);
        // The model is given the address of a member, so it must be killed before this object's
        // members are destroyed.
        DModel::SetCommInterface(&comm);
        frame = std::make_unique<CMainFrame>(ui, app, platform::TheSystemClock());
    }
    ~BenchTarget()
    {
        // Takes things down in reverse: the frame while the model still exists, then the model,
        // then the pointer to the profile member.
        frame.reset();
        DModel::Kill();
        GrProfileStore::SetCurrent(nullptr);
    }
};

void BM_LoadIntelHex64K(benchmark::State& state)
{
    const std::string path = WriteImage();
    BenchTarget target;
    for (auto _ : state) {
        // Opened anew for each load, so every iteration reads from the start of the file and the
        // open is part of the time.
        std::FILE* file = std::fopen(path.c_str(), "rb");
        DProgramFile programFile(file, path);
        const int rc = LoadTargetFile(programFile, MappedAddress(MappedAddress::DumbPage(), 0), false, *target.frame);
        // Closed before the result is tested, so a failed load does not leave the file open.
        std::fclose(file);
        if (rc != 0) {
            state.SkipWithError("the image did not load");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kImageBytes);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadIntelHex64K)->Unit(benchmark::kMillisecond);

// srec_cat runs as a child process; its time is the CPU time the child used, measured by wait4, so
// the rate compares with the loader's above.
void BM_SrecCatIntelHex64KToBinary(benchmark::State& state)
{
    // Tested before any file is written, so skipping leaves nothing to remove.
    if (!ProgramInPath("srec_cat")) {
        state.SkipWithError("srec_cat (package srecord) is not installed");
        return;
    }
    const std::string path = WriteImage();
    const std::string out = TempPath("image.bin");
    double childCpuSeconds = 0;
    for (auto _ : state) {
        const ChildRun run = RunChild({"srec_cat", path, "-intel", "-o", out, "-binary"});
        if (!run.ok) {
            state.SkipWithError("srec_cat failed");
            break;
        }
        state.SetIterationTime(run.cpuSeconds);
        childCpuSeconds += run.cpuSeconds;
    }
    state.SetBytesProcessed(state.iterations() * kImageBytes);
    // When the first run fails the sum is still zero and the counter is left out. Otherwise 3 runs
    // using 0.03 s together give 3 * 65536 / 0.03 = 6,553,600 bytes per second.
    if (childCpuSeconds > 0)
        state.counters["srec_cat_bytes_per_cpu_second"] =
            static_cast<double>(state.iterations()) * kImageBytes / childCpuSeconds;
    std::filesystem::remove(path);
    std::filesystem::remove(out);
}
BENCHMARK(BM_SrecCatIntelHex64KToBinary)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
