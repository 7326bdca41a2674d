// What the source pane costs on a slow serial board: the 8051 debugger, headless, with the serial
// plug-in talking to the test monitor on a pseudo-terminal paced at a baud rate. Two operations, each
// with the pane in disassembly (no line information) at its default height:
//   a stop: ISTEP, whose stop puts the PC outside the lines the pane holds, so the pane disassembles
//   a new window there;
//   a LOAD of a 4 KB Intel hex image through the command, after which the pane shows the new program
//   at the PC.
// Reported beside the time: the requests the monitor received per operation. Arguments: baud rate,
// the monitor's buffer size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/DTargetInfo.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/loaders/HexWriters.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DTargetRegs.h"
#include "front51/Debrix51App.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"
#include "plugins/serial/DSerialComm.h"
#include "plugins/serial/tests/TestMonitor.h"

namespace {

using serial_test::Bytes;
using serial_test::TestMonitor;

constexpr int kImageBytes = 4096;
constexpr uint32_t kImageStart = 0x1000;
constexpr int kRecordBytes = 16;
// Where the register block keeps the PC (least significant byte first).
constexpr size_t kPcOffset = 16;
// The PCs of the stops, far enough apart that no stop finds the PC among the lines the last one made.
constexpr uint32_t kStopPcs[] = {0x1100, 0x1900};

// 4 KB of 8051 code that looks like a program: random bytes, so instructions of every length.
Bytes MakeImage()
{
    Bytes image(kImageBytes);
    uint32_t seed = 4711;
    for (uint8_t& byte : image) {
        seed = seed * 1103515245 + 12345;
        byte = static_cast<uint8_t>(seed >> 16);
    }
    return image;
}

std::string WriteHexFile(const std::filesystem::path& folder, const Bytes& image)
{
    const std::string path = (folder / "image.hex").string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int offset = 0; offset < kImageBytes; offset += kRecordBytes)
        out << IntelDataRecord(kImageStart + static_cast<uint32_t>(offset), image.data() + offset, kRecordBytes);
    out << ":00000001FF\r\n";
    return path;
}

// The 8051 debugger over the serial plug-in and the paced test monitor.
class SerialBoard {
public:
    SerialBoard(int baud, int bufferSize) : m_monitor(m_line)
    {
        m_folder = std::filesystem::temp_directory_path() / ("source-pane-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        if (!m_line.IsOpen()) {
            m_error = "no pseudo-terminal available";
            return;
        }
        m_monitor.status = TestMonitor::StatusRecord(kProcessor8051, static_cast<uint8_t>(bufferSize), 0x70,
                                                     {0, 0, 0, 0}, {0xA5}, "Paced Monitor");
        m_monitor.SetLineRate(baud);
        m_monitor.Start();
        GrProfileStore::SetCurrent(&m_profile);
        m_profile.WriteString("Target\\DComSerial", "Port", m_line.SlaveName());
        m_profile.WriteInteger("Target\\DComSerial", "Baud Rate", baud);
        m_profile.WriteInteger("Target\\DComSerial", "Timeout msec", 2000);
        if (m_app.MakeTargetModel() != 0) {
            m_error = "no 8051 target model";
            return;
        }
        m_comm = std::make_unique<DSerialComm>(kProcessor8051);
        DTargetInfo status;
        if (m_comm->Open(m_ui) != 0 || m_comm->GetTargetStatus(status) != 0) {
            m_error = "the monitor does not answer";
            return;
        }
        DModel::SetCommInterface(m_comm.get());
        m_frame = std::make_unique<CMainFrame>(m_ui, m_services, platform::TheSystemClock());
        m_app.AddTargetCommands(m_frame->CommandTable());
        m_image = MakeImage();
        m_hexPath = WriteHexFile(m_folder, m_image);
    }
    ~SerialBoard()
    {
        m_frame.reset();
        if (m_comm) {
            DModel::SetCommInterface(nullptr);
            m_comm->Close();
            m_comm.reset();
        }
        DModel::Kill();
        GrProfileStore::SetCurrent(nullptr);
        m_monitor.Stop();
        std::filesystem::remove_all(m_folder);
    }

    // Why the board is not usable, or the last error box.
    const std::string& Error() const { return m_error; }
    TestMonitor& Monitor() { return m_monitor; }
    CMainFrame& Frame() { return *m_frame; }

    // LOAD of the image; true when the monitor's memory holds it afterwards.
    bool Load()
    {
        if (m_frame->InterpretCommand(("LOAD \"" + m_hexPath + "\"").c_str()) != 0)
            return false;
        std::lock_guard lock(m_monitor.Lock());
        return std::equal(m_image.begin(), m_image.end(), m_monitor.memory.begin() + kImageStart);
    }
    void ClearMemory()
    {
        std::lock_guard lock(m_monitor.Lock());
        std::fill(m_monitor.memory.begin(), m_monitor.memory.end(), 0);
    }
    // The PC the monitor reports at the next stop.
    void SetStopPc(uint32_t pc)
    {
        std::lock_guard lock(m_monitor.Lock());
        m_monitor.registers[kPcOffset] = static_cast<uint8_t>(pc);
        m_monitor.registers[kPcOffset + 1] = static_cast<uint8_t>(pc >> 8);
    }
    // One instruction step to its stop, the stop's messages run; true when the debugger's PC is `pc`.
    bool StepTo(uint32_t pc)
    {
        SetStopPc(pc);
        if (m_frame->InterpretCommand("ISTEP") != 0 || m_frame->InterpretCommand("WAITFORSTOP") != 0)
            return false;
        while (m_ui.PumpPosted() > 0) {
        }
        MappedAddress at;
        DModel::Registers().GetExeAddress(at);
        return at.Address() == pc;
    }

private:
    platform::testing::PtyPair m_line;
    TestMonitor m_monitor;
    std::filesystem::path m_folder;
    GrMemoryProfileStore m_profile;
    HeadlessFrameUi m_ui{[](const std::string&) {}, [this](const std::string& text) { m_error = text; }};
    CDebrix51App m_app;
    CLibraryApp m_services;
    std::unique_ptr<DSerialComm> m_comm;
    std::unique_ptr<CMainFrame> m_frame;
    Bytes m_image;
    std::string m_hexPath;
    std::string m_error;
};

void BM_SourcePaneStopOverSerial(benchmark::State& state)
{
    SerialBoard board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!board.Error().empty()) {
        state.SkipWithError(board.Error().c_str());
        return;
    }
    if (!board.Load() || !board.StepTo(kStopPcs[1])) {
        state.SkipWithError(("the program did not load or the step did not stop: " + board.Error()).c_str());
        return;
    }
    const int requestsBefore = board.Monitor().RequestCount();
    size_t stop = 0;
    for (auto _ : state) {
        if (!board.StepTo(kStopPcs[stop++ % 2])) {
            state.SkipWithError(("the step did not stop at its PC: " + board.Error()).c_str());
            break;
        }
    }
    state.counters["requests_per_stop"] = static_cast<double>(board.Monitor().RequestCount() - requestsBefore) /
                                          static_cast<double>(state.iterations());
}
BENCHMARK(BM_SourcePaneStopOverSerial)
    ->Args({9600, 64})
    ->Args({9600, 16})
    ->Iterations(6)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_SourcePaneLoadOverSerial(benchmark::State& state)
{
    SerialBoard board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!board.Error().empty()) {
        state.SkipWithError(board.Error().c_str());
        return;
    }
    // The PC lies in the image: the pane shows the new program there after each load.
    board.SetStopPc(kStopPcs[0]);
    if (!board.StepTo(kStopPcs[0])) {
        state.SkipWithError(("the step did not stop: " + board.Error()).c_str());
        return;
    }
    int requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.ClearMemory();
        const int before = board.Monitor().RequestCount();
        state.ResumeTiming();
        if (!board.Load()) {
            state.SkipWithError(("the image did not load: " + board.Error()).c_str());
            break;
        }
        requests += board.Monitor().RequestCount() - before;
    }
    state.SetBytesProcessed(state.iterations() * kImageBytes);
    state.counters["requests_per_load"] = static_cast<double>(requests) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SourcePaneLoadOverSerial)
    ->Args({9600, 64})
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
