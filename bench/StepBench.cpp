// Run control on the simulated 8051 as the headless runner drives it: a source-level STEP over a line of
// 1,025 instructions (each instruction is one run of the worker thread and one stop message), and a GO
// that ends at a breakpoint 1,025 instructions on; each followed by WAITFORSTOP, which returns when the
// stop has been handled. Reported as the time per command pair.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/core/MappedAddress.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DTargetRegs.h"
#include "front51/DSim51Cpu.h"
#include "front51/Debrix51App.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

// 0000 MOV R7,#0; 0002 NOP; NOP; NOP; 0005 DJNZ R7,0002; 0007 SJMP 0007. From 0000 to 0007:
// 1 + 256 x 4 = 1,025 instructions.
constexpr uint8_t kLoop[] = {0x7F, 0x00, 0x00, 0x00, 0x00, 0xDF, 0xFB, 0x80, 0xFE};
constexpr int kInstructionsPerLine = 1025;

// The simulated 8051 behind a headless frame, with the loop in code memory and two source lines:
// line 1 at 0000, line 2 at 0007.
class SteppingSession {
public:
    SteppingSession()
        : m_ui([](const std::string&) {}, [this](const std::string&) { ++errors; })
    {
        GrProfileStore::SetCurrent(&m_profile);
        const std::string folder = std::filesystem::temp_directory_path() / ("step-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        m_source = folder + "/loop.c";
        FILE* source = std::fopen(m_source.c_str(), "w");
        std::fputs("loop();\nend();\n", source);
        std::fclose(source);

        ready = m_app.BuildTargetModel() == 0 &&
                m_app.CreateChosenInterface([this](const std::string&) { ++errors; }) == 0;
        if (!ready)
            return;
        m_frame = std::make_unique<CMainFrame>(m_ui, m_app, platform::TheSystemClock());
        m_app.AttachFrame(*m_frame);
        ready = m_app.OpenAndSynchronise(*m_frame, true) == 0 &&
                DModel::TargetComm().WriteMemory(MappedAddress(DSim51Cpu::kPageCode, 0), kLoop, sizeof kLoop) == 0;
        // The source pane shows the program once a run has stopped in it: from then on a STEP runs to
        // the start of the next source line.
        for (const std::string& line :
             {"FILE \"" + m_source + "\"", std::string("LINE 1 C:0"), std::string("LINE 2 C:7"), std::string("ENDFILE"),
              std::string("FILE loop"), std::string("FUNC loop C:0"), std::string("ENDF C:8"), std::string("ENDFILE"),
              std::string("MODE 2"), std::string("B C:7"), std::string("R PC 0"), std::string("GO"),
              std::string("WFS 5"), std::string("B -")})
            ready = ready && m_frame->InterpretCommand(line.c_str()) == 0;
        ready = ready && m_frame->IsSourceMode();
    }
    ~SteppingSession()
    {
        if (m_frame)
            m_app.Shutdown();
        m_frame.reset();
        std::filesystem::remove_all(std::filesystem::path(m_source).parent_path());
        GrProfileStore::SetCurrent(nullptr);
    }
    int Run(const char* line) { return m_frame->InterpretCommand(line); }
    uint32_t PC() const
    {
        MappedAddress exe;
        DModel::Registers().GetExeAddress(exe);
        return exe.Address();
    }

    bool ready = false;
    int errors = 0;

private:
    GrMemoryProfileStore m_profile;
    HeadlessFrameUi m_ui;
    CDebrix51App m_app;
    std::unique_ptr<CMainFrame> m_frame;
    std::string m_source;
};

void BM_SourceStepOverALongLine(benchmark::State& state)
{
    SteppingSession session;
    if (!session.ready) {
        state.SkipWithError("the simulated 8051 could not be set up");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        session.Run("REGISTER PC 0");
        state.ResumeTiming();
        session.Run("STEP");
        session.Run("WAITFORSTOP 10");
        if (session.PC() != 7)
            state.SkipWithError("the step did not end at the next line");
    }
    if (session.errors != 0)
        state.SkipWithError("a command failed");
    state.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kInstructionsPerLine, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SourceStepOverALongLine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GoToABreakpoint(benchmark::State& state)
{
    SteppingSession session;
    if (!session.ready || session.Run("BREAKPOINT C:7") != 0) {
        state.SkipWithError("the simulated 8051 could not be set up");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        session.Run("REGISTER PC 0");
        state.ResumeTiming();
        session.Run("GO");
        session.Run("WAITFORSTOP 10");
        if (session.PC() != 7)
            state.SkipWithError("the run did not stop at the breakpoint");
    }
    if (session.errors != 0)
        state.SkipWithError("a command failed");
}
BENCHMARK(BM_GoToABreakpoint)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
